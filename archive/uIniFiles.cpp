#include "archive/uIniFiles.h"
#include "util/uErrors.h"

// Lines are read the way the platform's in-memory INI file reads them: each line is
// trimmed; blank lines and lines starting with ";" are skipped; "[name]" opens a section
// (name trimmed); "key=value" splits at the first "=" with both sides trimmed. Lines before
// the first section and lines without "=" carry nothing. A repeated section header
// continues the section of that name; of repeated keys the first one answers lookups.

namespace {

// The platform's Trim: blanks and control characters at both ends.
QString trimCtl(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b).toString();
}

const TMemIniFile::Keys& noKeys() {
    static const TMemIniFile::Keys empty;
    return empty;
}

} // namespace

void TMemIniFile::SetStrings(const QStringList& lines) {
    Items.clear();
    Index.clear();
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = trimCtl(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = trimCtl(QStringView(line).mid(1, line.size() - 2));
            const QString folded = name.toCaseFolded();
            auto it = Index.constFind(folded);
            if (it == Index.cend()) {
                it = Index.insert(folded, qsizetype(Items.size()));
                Items.push_back(Section{name, {}, {}});
            }
            current = &Items[size_t(it.value())];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        QString key = trimCtl(QStringView(line).left(eq));
        const QString folded = key.toCaseFolded();
        if (!current->First.contains(folded))
            current->First.insert(folded, qsizetype(current->Values.size()));
        current->Values.emplace_back(std::move(key), trimCtl(QStringView(line).mid(eq + 1)));
    }
}

const TMemIniFile::Section* TMemIniFile::find(const QString& section) const {
    auto it = Index.constFind(section.toCaseFolded());
    return it == Index.cend() ? nullptr : &Items[size_t(it.value())];
}

const std::pair<QString, QString>* TMemIniFile::findKey(const QString& section,
                                                        const QString& key) const {
    const Section* s = find(section);
    if (!s)
        return nullptr;
    auto it = s->First.constFind(key.toCaseFolded());
    return it == s->First.cend() ? nullptr : &s->Values[size_t(it.value())];
}

QStringList TMemIniFile::Sections() const {
    QStringList out;
    out.reserve(qsizetype(Items.size()));
    for (const Section& s : Items)
        out << s.Name;
    return out;
}

bool TMemIniFile::SectionExists(const QString& section) const {
    return find(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
    return findKey(section, key) != nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
    const auto* kv = findKey(section, key);
    return kv ? kv->second : def;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    int v = 0;
    return TryStrToInt(ReadString(section, key, QString()), v) ? v : def;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
    QStringList out;
    if (const Section* s = find(section))
        for (const auto& kv : s->Values)
            out << kv.first;
    return out;
}

TMemIniFile::Keys TMemIniFile::SectionLookups(const QString& section) const {
    Keys out;
    if (const Section* s = find(section)) {
        out.reserve(s->Values.size());
        for (const auto& [key, value] : s->Values) {
            const qsizetype first = s->First.value(key.toCaseFolded());
            out.emplace_back(key, s->Values[size_t(first)].second);
        }
    }
    return out;
}

const TMemIniFile::Keys& TMemIniFile::SectionValues(const QString& section) const {
    const Section* s = find(section);
    return s ? s->Values : noKeys();
}
