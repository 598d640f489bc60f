#pragma once
// An in-memory INI reader: sections and keys kept in file order, looked up without
// regard to case; a key's value is the text after the first "=". It never writes to disk.

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TMemIniFile {
public:
    using Keys = std::vector<std::pair<QString, QString>>; // name, value in file order

    TMemIniFile() = default;
    explicit TMemIniFile(const QStringList& lines) { SetStrings(lines); }
    void SetStrings(const QStringList& lines);

    QStringList Sections() const; // file order
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QStringList ReadSection(const QString& section) const; // key names, file order
    const Keys& SectionValues(const QString& section) const;
    // Each line of a section in file order: its key as written and the value a lookup of
    // that key answers (for a repeated key, its first line's).
    Keys SectionLookups(const QString& section) const;

private:
    struct Section {
        QString Name;
        Keys Values;
        QHash<QString, qsizetype> First; // folded key name -> index of its first line
    };
    const Section* find(const QString& section) const;
    const std::pair<QString, QString>* findKey(const QString& section, const QString& key) const;
    std::vector<Section> Items;
    QHash<QString, qsizetype> Index; // folded section name -> position in Items
};
