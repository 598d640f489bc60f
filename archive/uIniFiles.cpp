#include "archive/uIniFiles.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <functional>
#include <unordered_map>

// Lines are read the way the platform's in-memory INI file reads them: each line is
// trimmed; blank lines and lines starting with ";" are skipped; "[name]" opens a section
// (name trimmed); "key=value" splits at the first "=" with both sides trimmed. Lines before
// the first section and lines without "=" carry nothing. A repeated section header
// continues the section of that name; of repeated keys the first one answers lookups.

namespace {

// The platform's Trim: blanks and control characters at both ends.
QStringView trimCtl(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

const TMemIniFile::Keys& noKeys() {
    static const TMemIniFile::Keys empty;
    return empty;
}

// Lines a section is searched through one by one before it gets a table of its keys.
constexpr size_t kShortSection = 16;

struct ViewHash {
    using is_transparent = void;
    size_t operator()(QStringView v) const noexcept { return qHash(v); }
};

} // namespace

// While a text is read: the section its lines go to, and the key names met so far, each
// kept once with its folded form, so that the thousands of sections of a large window share
// the few names they use instead of a copy each.
struct TMemIniFile::Reading {
    qsizetype Current = -1;
    int Line = 0; // of the line being read
    std::unordered_map<QString, QString, ViewHash, std::equal_to<>> Names;
};

void TMemIniFile::SetStrings(const QStringList& lines) {
    Items.clear();
    Index.clear();
    Reading r;
    for (const QString& raw : lines)
        addLine(raw, r);
}

void TMemIniFile::SetText(QStringView text) {
    Items.clear();
    Index.clear();
    // Room for every section from the start: a quick count of the lines that open with "["
    // (a few more or fewer when blanks lead a header or a value starts a line with one).
    const qsizetype n = text.size();
    qsizetype headers = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (text[i] == u'[' && (i == 0 || text[i - 1] == u'\n' || text[i - 1] == u'\r'))
            ++headers;
    Items.reserve(size_t(headers));
    Index.reserve(headers);
    Reading r;
    ForEachLine(text, [&](QStringView line) { addLine(line, r); });
}

void TMemIniFile::addLine(QStringView raw, Reading& r) {
    ++r.Line;
    const QStringView line = trimCtl(raw);
    if (line.isEmpty() || line.startsWith(u';'))
        return;
    if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
        QString name = trimCtl(line.mid(1, line.size() - 2)).toString();
        const QString folded = name.toCaseFolded();
        auto it = Index.constFind(folded);
        if (it == Index.cend()) {
            it = Index.insert(folded, qsizetype(Items.size()));
            Items.push_back(Section{std::move(name), r.Line, {}, {}, {}, {}});
        }
        r.Current = it.value();
        return;
    }
    if (r.Current < 0)
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    const QStringView keyView = trimCtl(line.left(eq));
    auto name = r.Names.find(keyView);
    if (name == r.Names.end()) {
        QString key = keyView.toString();
        QString folded = key.toCaseFolded();
        name = r.Names.emplace(std::move(key), std::move(folded)).first;
    }
    const QString& folded = name->second;
    Section& s = Items[size_t(r.Current)];
    const qsizetype at = qsizetype(s.Values.size());
    // Of repeated names the first line stays.
    if (s.Values.size() == kShortSection)
        for (qsizetype i = 0; i < at; ++i)
            if (!s.First.contains(s.Folded[size_t(i)]))
                s.First.insert(s.Folded[size_t(i)], i);
    if (s.Values.size() >= kShortSection && !s.First.contains(folded))
        s.First.insert(folded, at);
    s.Values.emplace_back(name->first, trimCtl(line.mid(eq + 1)).toString());
    s.Lines.push_back(r.Line);
    s.Folded.push_back(folded);
}

const TMemIniFile::Section* TMemIniFile::find(const QString& section) const {
    auto it = Index.constFind(section.toCaseFolded());
    return it == Index.cend() ? nullptr : &Items[size_t(it.value())];
}

qsizetype TMemIniFile::firstLine(const Section& s, const QString& folded) {
    if (s.Values.size() > kShortSection) {
        const auto it = s.First.constFind(folded);
        return it == s.First.cend() ? -1 : it.value();
    }
    for (size_t i = 0; i < s.Folded.size(); ++i)
        if (s.Folded[i] == folded)
            return qsizetype(i);
    return -1;
}

const std::pair<QString, QString>* TMemIniFile::findKeyIn(const Section& s, const QString& key) {
    const qsizetype at = firstLine(s, key.toCaseFolded());
    return at < 0 ? nullptr : &s.Values[size_t(at)];
}

const std::pair<QString, QString>* TMemIniFile::findKey(const QString& section,
                                                        const QString& key) const {
    const Section* s = find(section);
    return s ? findKeyIn(*s, key) : nullptr;
}

QString TMemIniFile::ReadStringAt(qsizetype at, const QString& key, const QString& def) const {
    const auto* kv = findKeyIn(Items[size_t(at)], key);
    return kv ? kv->second : def;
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
        for (size_t i = 0; i < s->Values.size(); ++i) {
            const qsizetype first = firstLine(*s, s->Folded[i]);
            out.emplace_back(s->Values[i].first, s->Values[size_t(first)].second);
        }
    }
    return out;
}

const TMemIniFile::Keys& TMemIniFile::SectionValues(const QString& section) const {
    const Section* s = find(section);
    return s ? s->Values : noKeys();
}

int TMemIniFile::SectionLine(const QString& section) const {
    const Section* s = find(section);
    return s ? s->Line : 0;
}

int TMemIniFile::KeyLine(const QString& section, const QString& key) const {
    const Section* s = find(section);
    if (!s)
        return 0;
    const qsizetype at = firstLine(*s, key.toCaseFolded());
    return at < 0 ? 0 : s->Lines[size_t(at)];
}

std::vector<int> TMemIniFile::KeyLines(const QString& section) const {
    const Section* s = find(section);
    return s ? s->Lines : std::vector<int>();
}
