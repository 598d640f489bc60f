/*
 * Stores values in a QSettings object that each TSettings creates in its constructor and deletes
 * in its destructor. Every access turns key and name into one slash-separated path through
 * settingsKey, so different spellings of a key reach the same value. The override path is a
 * process-wide static read only during construction, so it must be set before the object that
 * should use it is made.
 */
#include "util/uSettings.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

QString& storeOverride() {
    static QString path;
    return path;
}

// "\Software\\Orlenta/" + "ViewFlash" -> "Software/Orlenta/ViewFlash".
QString settingsKey(const QString& key, const QString& name) {
    // An empty name leaves only an empty last part, which is dropped, so ValueNames can pass {} to
    // get the path of the key itself.
    QStringList parts;
    const QString joined = key + QLatin1Char('/') + name;
    for (const QString& p : joined.split(QRegularExpression(QStringLiteral("[\\\\/]"))))
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char('/'));
}

} // namespace

struct TSettings::Impl {
    QSettings store;
    Impl()
        : store(QSettings::UserScope, QStringLiteral("CoursePlayer"),
                QStringLiteral("courseplayer")) {}
    explicit Impl(const QString& file) : store(file, QSettings::IniFormat) {}
};

TSettings::TSettings() : d(storeOverride().isEmpty() ? new Impl : new Impl(storeOverride())) {}

TSettings::~TSettings() {
    delete d;
}

QString TSettings::ReadString(const QString& key, const QString& name, const QString& def) const {
    const QVariant v = d->store.value(settingsKey(key, name));
    // Only a missing value gives the default; a stored empty string is returned as it is.
    return v.isValid() ? v.toString() : def;
}

int TSettings::ReadInteger(const QString& key, const QString& name, int def) const {
    const QVariant v = d->store.value(settingsKey(key, name));
    if (!v.isValid())
        return def;
    bool ok = false;
    // Goes through text because an INI file hands numbers back as strings. " 12 " gives 12, while
    // "0x10", "1.5" or a number too large for int gives def.
    const int n = v.toString().trimmed().toInt(&ok, 10);
    return ok ? n : def;
}

void TSettings::WriteString(const QString& key, const QString& name, const QString& value) {
    d->store.setValue(settingsKey(key, name), value);
}

void TSettings::WriteInteger(const QString& key, const QString& name, int value) {
    d->store.setValue(settingsKey(key, name), value);
}

bool TSettings::ValueExists(const QString& key, const QString& name) const {
    return d->store.contains(settingsKey(key, name));
}

void TSettings::DeleteValue(const QString& key, const QString& name) {
    // QSettings also removes whatever lies below the path, so an empty name removes the whole key.
    d->store.remove(settingsKey(key, name));
}

QStringList TSettings::ValueNames(const QString& key) const {
    const QString group = settingsKey(key, {});
    // An empty key lists the names at the root. Otherwise beginGroup must be paired with endGroup,
    // or every later path on this store would be taken relative to the group.
    if (!group.isEmpty())
        d->store.beginGroup(group);
    QStringList names = d->store.childKeys();
    if (!group.isEmpty())
        d->store.endGroup();
    return names;
}

void TSettings::Flush() {
    d->store.sync();
}

void TSettings::SetStoreOverride(const QString& nativePath) {
    storeOverride() = nativePath;
}

QString TSettings::StoreOverride() {
    return storeOverride();
}
