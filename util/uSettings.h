#pragma once
// Registry-like settings of the current user, kept by QSettings (on Windows the registry
// itself, elsewhere a file under the user's configuration folder), organisation
// "CoursePlayer", application "courseplayer".
//
// A key is a registry-like path ("Software\Orlenta", "archive"): "\" and "/" both separate
// its parts, and leading or doubled separators are ignored. A value lives under a key by
// name. Reads never fail: a missing or malformed value gives the caller's default.
// User-interface thread only.

#include <QString>
#include <QStringList>

class TSettings {
public:
    TSettings();
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    QString ReadString(const QString& key, const QString& name, const QString& def = {}) const;
    // A decimal integer; `def` when the value is missing or not a whole number.
    int ReadInteger(const QString& key, const QString& name, int def) const;
    void WriteString(const QString& key, const QString& name, const QString& value);
    void WriteInteger(const QString& key, const QString& name, int value);
    bool ValueExists(const QString& key, const QString& name) const;
    void DeleteValue(const QString& key, const QString& name);
    // Value names directly under `key`.
    QStringList ValueNames(const QString& key) const;
    // Writes pending changes to the store now (they are written on destruction anyway).
    void Flush();

    // Points every TSettings made afterwards at the INI file `nativePath` instead of the
    // user's store (tests, tools run in a sandbox); "" restores the user's store.
    static void SetStoreOverride(const QString& nativePath);
    static QString StoreOverride();

private:
    struct Impl;
    Impl* d;
};
