// Xapian names a member "slots", which must come before Qt makes that word a keyword.
#include <xapian.h>

#include "tutor/uCourseIndex.h"

#include "archive/gPackArchive.h"
#include "archive/gPackPaths.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uTextEncoding.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <deque>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#endif

namespace courseindex {

namespace {

// Raised whenever what the index stores or how it is read changes: an older index is
// then rebuilt rather than misread.
constexpr char kFormat[] = "course-index 1";
constexpr int kBatch = 32;          // pages asked of the file access at once
constexpr int kTitleWeight = 5;     // a word of the title counts as five of the text
constexpr int kSnippetLength = 220; // characters of a result's snippet
constexpr int kMaxWords = 32;       // spellings passed on for highlighting
// The slot numbers are part of the stored format: indexPage fills them and Search and readsWhole
// read them back. Changing them calls for a new kFormat, or an index already on disk would give
// the wrong text as page name or title.
constexpr Xapian::valueno kValueName = 0;
constexpr Xapian::valueno kValueTitle = 1;

// --- text extraction ---------------------------------------------------------------------

bool isNameChar(QChar c) {
    // "-", "_" and ":" belong to the name, so "o:p" is read as one tag and not as "o". ExtractPage
    // also uses this test to find where a script's closing tag ends.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// mid() clips at the end of the text, so a remainder shorter than `what` compares as different and
// needs no length check by the caller.
bool startsWithAt(const QString& s, qsizetype i, QLatin1StringView what) {
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Tags after which the text goes on in a new block.
bool isBlockTag(QStringView tag) {
    // The lookup is by exact spelling, so the tag must come in lower case, as ExtractPage passes
    // it. The set is built on the first call; a function's static is initialised once even when
    // several index workers get here together.
    static const QSet<QString> blocks = {
        u"p"_qs,        u"div"_qs,        u"br"_qs,      u"li"_qs,        u"tr"_qs,
        u"table"_qs,    u"ul"_qs,         u"ol"_qs,      u"hr"_qs,        u"h1"_qs,
        u"h2"_qs,       u"h3"_qs,         u"h4"_qs,      u"h5"_qs,        u"h6"_qs,
        u"pre"_qs,      u"blockquote"_qs, u"dd"_qs,      u"dt"_qs,        u"dl"_qs,
        u"center"_qs,   u"form"_qs,       u"caption"_qs, u"body"_qs,      u"section"_qs,
        u"article"_qs,  u"header"_qs,     u"footer"_qs,  u"nav"_qs,       u"address"_qs,
        u"fieldset"_qs, u"legend"_qs,     u"figure"_qs,  u"figcaption"_qs};
    return blocks.contains(tag.toString());
}

bool isCellTag(QStringView tag) {
    return tag == u"td" || tag == u"th" || tag == u"option" || tag == u"img";
}

// `name` is what stands between "&" and ";". "#1071" and "#x42F" both give "Я". An unknown name
// gives "", and so does "shy", which is known but has no text; decodeEntities tells the two apart.
QString decodeEntity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X'))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogate halves and codes past the end of Unicode name no character. They count
        // as unknown, so the reference stays in the text as it was written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    // Names are matched with their case, as HTML defines them. A soft hyphen becomes nothing, so a
    // word with hyphenation hints inside is indexed as one word.
    static const QHash<QString, QString> named = {
        {u"nbsp"_qs, u" "_qs},  {u"amp"_qs, u"&"_qs},    {u"lt"_qs, u"<"_qs},
        {u"gt"_qs, u">"_qs},    {u"quot"_qs, u"\""_qs},  {u"apos"_qs, u"'"_qs},
        {u"laquo"_qs, u"«"_qs}, {u"raquo"_qs, u"»"_qs},  {u"mdash"_qs, u"—"_qs},
        {u"ndash"_qs, u"–"_qs}, {u"hellip"_qs, u"…"_qs}, {u"copy"_qs, u"©"_qs},
        {u"reg"_qs, u"®"_qs},   {u"deg"_qs, u"°"_qs},    {u"shy"_qs, QString()},
        {u"bdquo"_qs, u"„"_qs}, {u"ldquo"_qs, u"“"_qs},  {u"rdquo"_qs, u"”"_qs},
        {u"lsquo"_qs, u"‘"_qs}, {u"rsquo"_qs, u"’"_qs},  {u"middot"_qs, u"·"_qs},
        {u"times"_qs, u"×"_qs}, {u"minus"_qs, u"−"_qs},  {u"sup2"_qs, u"²"_qs},
        {u"sup3"_qs, u"³"_qs},  {u"frac12"_qs, u"½"_qs}, {u"plusmn"_qs, u"±"_qs},
        {u"sect"_qs, u"§"_qs},  {u"para"_qs, u"¶"_qs},   {u"bull"_qs, u"•"_qs}};
    const auto it = named.find(name.toString());
    return it == named.end() ? QString() : it.value();
}

// Plain text collected with whitespace folded: runs of blanks become one space, a block
// boundary one line break.
class TTextSink {
public:
    void Char(QChar c) {
        if (c.isSpace() || c == QChar(0xA0)) {
            Space();
            return;
        }
        // A blank or break is written just before the next visible character, so neither can begin
        // or end Out. A pending break outranks a pending space: "a", Break, Space, "b" gives "a",
        // one line break, "b".
        if (PendingBreak && !Out.isEmpty())
            Out += u'\n';
        else if (PendingSpace && !Out.isEmpty())
            Out += u' ';
        PendingBreak = PendingSpace = false;
        Out += c;
    }
    void Text(const QString& s) {
        for (QChar c : s)
            Char(c);
    }
    void Space() { PendingSpace = true; }
    void Break() { PendingBreak = true; }
    QString Out;

private:
    bool PendingSpace = false;
    bool PendingBreak = false;
};

// The value of attribute `want` in a tag's attribute text, "" when absent.
QString attributeValue(QStringView attrs, QLatin1StringView want) {
    // Walks the attributes from left to right and returns the first one of the wanted name,
    // compared without case. An attribute without a value gives "", the same as an absent one.
    // Entities are left in the result for the caller to decode.
    qsizetype i = 0;
    const qsizetype n = attrs.size();
    while (i < n) {
        while (i < n && (attrs[i].isSpace() || attrs[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !attrs[i].isSpace() && attrs[i] != u'=' && attrs[i] != u'/')
            ++i;
        const QStringView name = attrs.mid(nameStart, i - nameStart);
        while (i < n && attrs[i].isSpace())
            ++i;
        QStringView value;
        if (i < n && attrs[i] == u'=') {
            ++i;
            while (i < n && attrs[i].isSpace())
                ++i;
            if (i < n && (attrs[i] == u'"' || attrs[i] == u'\'')) {
                const QChar q = attrs[i++];
                const qsizetype vs = i;
                while (i < n && attrs[i] != q)
                    ++i;
                value = attrs.mid(vs, i - vs);
                if (i < n)
                    ++i;
            } else {
                // An unquoted value runs to the next blank. A "/" ends a name but not a value, so
                // href=part/page.htm is read whole.
                const qsizetype vs = i;
                while (i < n && !attrs[i].isSpace())
                    ++i;
                value = attrs.mid(vs, i - vs);
            }
        }
        if (name.compare(want, Qt::CaseInsensitive) == 0)
            return value.trimmed().toString();
        if (name.isEmpty() && i < n)
            ++i;
    }
    return {};
}

// Decodes the entities of an attribute value or a run of text.
QString decodeEntities(QStringView s) {
    // One pass from left to right: decoded text is not looked at again, so "&amp;lt;" gives "&lt;"
    // and not "<".
    if (!s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            const qsizetype semi = s.indexOf(u';', i + 1);
            // The ";" must follow within 12 characters and with at least one character between.
            // Otherwise the "&" is ordinary text, as in "R&D"; an unknown name, as in "A & B; C",
            // leaves the "&" in place as well.
            if (semi > i + 1 && semi - i <= 12) {
                const QStringView name = s.mid(i + 1, semi - i - 1);
                const QString v = decodeEntity(name);
                if (!v.isEmpty() || name == u"shy") {
                    out += v;
                    i = semi;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// --- stemming ----------------------------------------------------------------------------

// Russian for words with Cyrillic letters ("ё" folded into "е", as readers write both),
// English for Latin ones; anything else is kept as it is.
class TMixedStem : public Xapian::StemImplementation {
public:
    std::string operator()(const std::string& word) override {
        // The word is UTF-8. The bytes D0 and D1 begin the letters of the Russian alphabet and
        // cannot occur inside another character, so one of them is enough to choose Russian, even
        // in a word that also has Latin letters. Other non-ASCII words are returned unchanged.
        bool cyrillic = false;
        bool ascii = true;
        for (unsigned char c : word) {
            if (c == 0xD0 || c == 0xD1)
                cyrillic = true;
            if (c >= 0x80)
                ascii = false;
        }
        if (cyrillic) {
            std::string w = word;
            for (size_t i = 0; i + 1 < w.size(); ++i) {
                if (static_cast<unsigned char>(w[i]) == 0xD1 &&
                    static_cast<unsigned char>(w[i + 1]) == 0x91) { // ё
                    // Both letters take two bytes (D1 91 and D0 B5), so the word is changed in
                    // place without moving the rest.
                    w[i] = char(0xD0);
                    w[i + 1] = char(0xB5); // е
                }
            }
            return Russian(w);
        }
        return ascii ? English(word) : word;
    }
    std::string get_description() const override { return "course russian+english"; }

private:
    Xapian::Stem Russian{"russian"};
    Xapian::Stem English{"english"};
};

Xapian::Stem courseStemmer() {
    // The Stem takes over the new object and frees it with its last copy. Each call makes a
    // separate stemmer, which gives each shard its own; a stemmer keeps working state and must not
    // be used by two threads at once.
    return Xapian::Stem(new TMixedStem);
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

QString foldedKey(const QString& name) {
    return AnsiLowerCase(name);
}

// The closing backslash stays on: "c:\book\a.htm" gives "c:\book\". A name without a backslash
// gives "".
QString folderOf(const QString& name) {
    const qsizetype i = name.lastIndexOf(u'\\');
    return i < 0 ? QString() : name.left(i + 1);
}

bool isPageName(const QString& name) {
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// A link as written in a page to the absolute name of the page it opens; "" for links
// to anything but a course page (addresses, commands, anchors of the same page, files).
QString resolveLink(const QString& link, const QString& pageFolder) {
    QString t = link.trimmed();
    if (t.isEmpty() || t.startsWith(u'$') || t.startsWith(u'#'))
        return {};
    if (t.contains(QLatin1String("://")) ||
        t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return {};
    // The anchor and the query must go before the name is tested: "ch1/a.htm?x=1#top" is cut to
    // "ch1/a.htm" and then becomes "ch1\a.htm". With the tail left on, isPageName would refuse the
    // link.
    for (const QChar stop : {u'#', u'?'}) {
        const qsizetype i = t.indexOf(stop);
        if (i >= 0)
            t.truncate(i);
    }
    t.replace(u'/', u'\\');
    if (!isPageName(t))
        return {};
    return ExpandRelativePath(t, pageFolder);
}

// Words of a text as the index splits them (letters and digits, marks inside).
template <class Fn> void forEachWord(const QString& text, Fn&& fn) {
    // `fn` gets a view into `text`, valid while that string lives. Combining marks continue a word
    // but cannot start one, so a letter with a separate accent does not split it.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && !text[i].isLetterOrNumber())
            ++i;
        const qsizetype start = i;
        while (i < n && (text[i].isLetterOrNumber() || text[i].isMark()))
            ++i;
        if (i > start)
            fn(QStringView(text).mid(start, i - start));
    }
}

QString escapeHtml(const QString& s) {
    return s.toHtmlEscaped();
}

// A loose file's line in the index's list: native path, size, time.
QString fileLine(const RFetched& f) {
    // BuildIndex joins these lines with line breaks into the "files" metadata, and fileLineCurrent
    // splits them at the tabs again; the order of the fields must stay the same in both.
    return f.Native + u'\t' + QString::number(f.Size) + u'\t' + QString::number(f.Time);
}

bool fileLineCurrent(const QString& line) {
    // A line that does not have exactly three fields, such as one whose path holds a tab, counts
    // as out of date. The cost is a rebuild, not an index trusted by mistake.
    const QStringList parts = line.split(u'\t');
    if (parts.size() != 3)
        return false;
    const QFileInfo fi(parts[0]);
    return fi.isFile() && fi.size() == parts[1].toLongLong() &&
           fi.lastModified().toMSecsSinceEpoch() == parts[2].toLongLong();
}

void removeFolder(const QString& path) {
    // An empty path means the current directory to QDir, so without this test an unset name would
    // delete the working folder.
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

} // namespace

// --- pages ------------------------------------------------------------------------------

RPageText ExtractPage(const QString& html) {
    // One scan over the page. textStart marks where the text not yet handed on begins; at each
    // piece of markup flushText passes that run to the sinks, and the scan goes on behind the
    // markup. Markup that is not closed swallows the rest of the page instead of failing.
    RPageText page;
    TTextSink body;
    TTextSink title;
    TTextSink heading;
    bool inTitle = false;
    bool haveTitle = false;
    int headingDepth = 0; // inside the first heading
    bool haveHeading = false;
    bool inHead = false;
    const qsizetype n = html.size();
    qsizetype i = 0;
    qsizetype textStart = 0;
    auto flushText = [&](qsizetype end) {
        if (end <= textStart)
            return;
        // Entities are decoded after the tags have been split off, so "&lt;b&gt;" ends up as the
        // visible text "<b>" and is not taken for a tag. Title text stays out of the body, heading
        // text goes to both, and other text of the head is dropped.
        const QString text = decodeEntities(QStringView(html).mid(textStart, end - textStart));
        if (inTitle)
            title.Text(text);
        else if (!inHead) {
            body.Text(text);
            if (headingDepth > 0)
                heading.Text(text);
        }
    };
    while (i < n) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        // Not markup unless a name, "/", "!" or "?" follows.
        const QChar next = i + 1 < n ? html[i + 1] : QChar();
        if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?')) {
            // textStart is not moved, so in "a < b" the sign stays within the run of text around
            // it.
            ++i;
            continue;
        }
        flushText(i);
        if (startsWithAt(html, i, QLatin1StringView("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            textStart = i;
            continue;
        }
        if (next == u'!' || next == u'?') {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            textStart = i;
            continue;
        }
        const bool closing = next == u'/';
        qsizetype j = i + (closing ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && isNameChar(html[j]))
            ++j;
        const QString tag = html.mid(nameStart, j - nameStart).toLower();
        // The tag ends at the first ">" outside quotes.
        qsizetype k = j;
        QChar quote;
        while (k < n) {
            const QChar c = html[k];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                // A quote opens a quoted value just after "=" or a blank. The apostrophe in
                // title=it's is thereby an ordinary character and does not hide the ">" that ends
                // the tag.
                if (k > j && (html[k - 1] == u'=' || html[k - 1].isSpace()))
                    quote = c;
            } else if (c == u'>') {
                break;
            }
            ++k;
        }
        const QStringView attrs = QStringView(html).mid(j, k - j);
        i = k < n ? k + 1 : n;
        textStart = i;
        if (tag.isEmpty())
            continue;
        // The content of these elements is not text and may hold "<" of its own, so the scan jumps
        // straight to the closing tag. Without one, the rest of the page is skipped.
        if (!closing && (tag == u"script" || tag == u"style" || tag == u"template")) {
            const QString end = u"</"_qs + tag;
            qsizetype e = i;
            while (true) {
                e = html.indexOf(end, e, Qt::CaseInsensitive);
                // The name must end right there: for "script", "</scripts" is passed over and the
                // search goes on behind it.
                if (e < 0 || e + end.size() >= n || !isNameChar(html[e + end.size()]))
                    break;
                e += end.size();
            }
            if (e < 0) {
                i = textStart = n;
                continue;
            }
            const qsizetype gt = html.indexOf(u'>', e);
            i = textStart = gt < 0 ? n : gt + 1;
            continue;
        }
        if (tag == u"head") {
            inHead = !closing;
            continue;
        }
        if (tag == u"title") {
            // A title that closes empty leaves haveTitle false, so a later one can still supply
            // the text. Once there is a title, the text of a further title element outside the
            // head is body text.
            inTitle = !closing && !haveTitle;
            if (closing)
                haveTitle = haveTitle || !title.Out.isEmpty();
            continue;
        }
        // Ends the head also where its closing tag was left out; otherwise the whole body would be
        // dropped as head text.
        if (tag == u"body" && !closing)
            inHead = false;
        const bool isHeading =
            tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6';
        // The depth counts headings of all six levels together. A heading that closes without text
        // is passed over: an empty h1 followed by an h2 "Реки" gives "Реки". After the first
        // heading with text no more are collected.
        if (isHeading && !haveHeading) {
            if (!closing)
                ++headingDepth;
            else if (headingDepth > 0 && --headingDepth == 0)
                haveHeading = !heading.Out.isEmpty();
        }
        // Opening and closing tags both separate. Within the heading a break becomes a space,
        // since the heading may serve as the title and should stay on one line.
        if (isBlockTag(tag)) {
            body.Break();
            if (headingDepth > 0)
                heading.Space();
        } else if (isCellTag(tag)) {
            body.Space();
        }
        if (!closing) {
            QString link;
            if (tag == u"a" || tag == u"area")
                link = attributeValue(attrs, QLatin1StringView("href"));
            else if (tag == u"frame" || tag == u"iframe")
                link = attributeValue(attrs, QLatin1StringView("src"));
            // Links are kept as written, repeats included, with entities decoded so that "&amp;"
            // in an address reads "&". Resolving and sorting out is left to indexPage and
            // BuildIndex.
            if (!link.isEmpty())
                page.Links.append(decodeEntities(link));
            if (tag == u"img") {
                // A picture's text stands for it when it cannot be seen.
                const QString alt = attributeValue(attrs, QLatin1StringView("alt"));
                if (!alt.isEmpty() && !inHead) {
                    body.Text(decodeEntities(alt));
                    // isCellTag has already put a blank before the picture's text; this one keeps
                    // it apart from the word that follows.
                    body.Space();
                }
            }
        }
    }
    flushText(n);
    page.Text = body.Out;
    page.Title = title.Out.trimmed();
    if (page.Title.isEmpty())
        page.Title = heading.Out.trimmed();
    return page;
}

// Found stays false for an empty name, one that `inside` refuses, one that does not exist, and a
// loose file that cannot be read; BuildIndex skips such pages. The archive is asked before the
// disk.
RFetched FetchPage(const QString& name, const std::function<bool(const QString&)>& inside) {
    RFetched f;
    f.Name = name;
    if (name.isEmpty() || (inside && !inside(name)) || !PackFileExists(name))
        return f;
    const int entry = FindPackEntry(AnsiLowerCase(StripArchiveFolder(name)));
    if (entry >= 0) {
        ExtractPackEntry(entry, f.Bytes);
        // Native, Size and Time are left unset for archive pages. Changes to them are noticed
        // through ArchiveStamp, which covers the archive as a whole, and not through a line per
        // file.
        f.FromArchive = true;
        f.Found = true;
        return f;
    }
    f.Native = hostfs::resolveFile(name);
    if (f.Native.isEmpty() || !hostfs::readNativeFile(f.Native, f.Bytes))
        return f;
    const QFileInfo fi(f.Native);
    // Size and time go into the index's list of loose files; the time is in milliseconds since the
    // epoch, the unit fileLineCurrent compares in.
    f.Size = fi.size();
    f.Time = fi.lastModified().toMSecsSinceEpoch();
    f.Found = true;
    return f;
}

QStringList ArchivePages() {
    QStringList pages;
    if (!DatPack().Mounted)
        return pages;
    const QString folder = DatPack().ArchiveFolder;
    QSet<QString> seen;
    for (const TData& d : PackDirectory()) {
        const QString name = cp1251::decode(d.Name);
        if (!isPageName(name) || seen.contains(name))
            continue;
        // A name that occurs twice in the directory is listed once. The comparison here is by
        // exact spelling; spellings that differ in case are brought together later by enqueue in
        // BuildIndex.
        seen.insert(name);
        pages.append(folder + name);
    }
    return pages;
}

QString ArchiveStamp() {
    // Without an archive the stamp just names the course folder. Changed pages are then found
    // through the list of loose files stored in the index.
    if (!DatPack().Mounted)
        return u"folder\t"_qs + AppDir();
    const QString path = DatPack().ArchivePath;
    const QString native = hostfs::resolveFile(path);
    const QFileInfo fi(native);
    QString stamp = u"archive\t"_qs + path + u'\t' + QString::number(fi.size()) + u'\t' +
                    QString::number(fi.lastModified().toMSecsSinceEpoch());
#ifdef Q_OS_UNIX
    // The inode and the change time tell apart an archive that was replaced by another of the same
    // size and modification time. If stat fails, the stamp keeps its shorter form.
    struct stat st {};
    if (::stat(QFile::encodeName(native).constData(), &st) == 0)
        stamp += u'\t' + QString::number(qulonglong(st.st_ino)) + u'\t' +
                 QString::number(qlonglong(st.st_mtim.tv_nsec)) + u'\t' +
                 QString::number(qlonglong(st.st_ctim.tv_sec)) + u'.' +
                 QString::number(qlonglong(st.st_ctim.tv_nsec));
#endif
    return stamp;
}

QString DefaultIndexFolder() {
    // The course's path is lower-cased and hashed into 40 hexadecimal digits, which serve as the
    // folder name. Courses in different places get separate indexes, and one path spelled in
    // different case gets the same index.
    const QString course = DatPack().Mounted ? DatPack().ArchivePath : AppDir();
    const QByteArray id =
        QCryptographicHash::hash(AnsiLowerCase(course).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/search/"_qs +
           QString::fromLatin1(id);
}

// --- building ---------------------------------------------------------------------------

namespace {

// One shard of the index: a database written by one thread from the pages handed to it.
struct TShard {
    explicit TShard(const std::string& path)
        : Db(path, Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS) {
        Gen.set_stemmer(courseStemmer());
        // STEM_SOME stores a word both as it stands, with its position, and as "Z" plus its stem.
        // Search must parse with the same strategy and stemmer, or its terms would not meet those
        // stored here.
        Gen.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
    }
    Xapian::WritableDatabase Db;
    Xapian::TermGenerator Gen;
};

// What a worker gives back for a page: its links (resolved) and its text's size.
struct TIndexed {
    // A page whose indexing failed is still given back, with Added false and no links, so the
    // count of pages in work comes out right.
    QStringList Links;
    qint64 TextBytes = 0;
    QString File; // a loose file's line for the index's list
    bool Added = false;
};

// Runs on a worker thread and touches that worker's shard alone. The links are resolved against
// the page's own folder here, but which of them to read is decided by BuildIndex.
TIndexed indexPage(TShard& shard, const RFetched& f, const RBuildInput& input) {
    TIndexed out;
    const QString text =
        input.Decode ? input.Decode(f.Bytes) : coursetext::Decode(f.Bytes, coursetext::TKind::Html);
    const RPageText page = ExtractPage(text);
    const QString pageFolder = folderOf(f.Name);
    for (const QString& link : page.Links) {
        const QString target = resolveLink(link, pageFolder);
        if (!target.isEmpty())
            out.Links.append(target);
    }
    const std::string titleText = utf8(page.Title);
    const std::string bodyText = utf8(page.Text);
    Xapian::Document doc;
    shard.Gen.set_document(doc);
    // The weight is added for each occurrence: a word once in the title and twice in the text
    // counts 5 + 2 = 7.
    shard.Gen.index_text(titleText, kTitleWeight);
    // Leaves a gap in the word positions, so a phrase cannot match across the end of the title and
    // the start of the text.
    shard.Gen.increase_termpos();
    shard.Gen.index_text(bodyText);
    // The plain text is stored with the document because Search cuts snippets from it and looks in
    // it for the spellings to highlight; the page itself is not read again.
    doc.set_data(bodyText);
    doc.add_value(kValueName, utf8(f.Name));
    doc.add_value(kValueTitle, titleText);
    shard.Db.add_document(doc);
    out.Added = true;
    out.TextBytes = qint64(titleText.size() + bodyText.size());
    if (!f.FromArchive)
        out.File = fileLine(f);
    return out;
}

// Half-built and replaced indexes that a player ended meanwhile (killed, power cut) left
// beside `folder`: "<name>.new-<pid>-…" and "<name>.old-<pid>" of a process that is gone.
void removeLeftovers(const QString& folder) {
    const QFileInfo fi(folder);
    const QDir parent = fi.dir();
    const QString name = fi.fileName();
    for (const QString& entry : parent.entryList({name + u".new-*"_qs, name + u".old-*"_qs},
                                                 QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Both endings are five characters long. "abc.new-1234-7f" leaves "1234-7f", and the part
        // before the first "-" is the process number 1234. A name without a number gives 0 and
        // counts as left over.
        const QString rest = entry.mid(name.size() + 5); // after ".new-" or ".old-"
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong();
        bool gone = pid <= 0;
#ifdef Q_OS_UNIX
        // Signal 0 sends nothing and merely asks whether the process exists. ESRCH alone means it
        // is gone; a process that may not be signalled gives another error, and its folder stays.
        gone = gone || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
#endif
        if (gone)
            removeFolder(parent.filePath(entry));
    }
}

std::string shardPath(const QString& folder, int i) {
    return utf8(folder + u"/s"_qs + QString::number(i));
}

int shardCount() {
    // Half the cores, at most four: the player stays quick while a large course is read.
    const int cores = int(std::thread::hardware_concurrency());
    // The number of cores may be reported as 0, which gives one shard. 2 cores give 1, 6 give 3,
    // 16 give 4.
    return std::clamp(cores / 2, 1, 4);
}

} // namespace

// Reads the course breadth-first from the archive's pages and the seeds. `fetch`, `progress` and
// `cancelled` are called on the calling thread; the workers extract text and write the shards.
// Everything is built in a folder beside `folder`, so an error or a cancel before the final
// exchange leaves the existing index as it was.
RBuildResult BuildIndex(const QString& folder, const RBuildInput& input, const TFetcher& fetch,
                        const std::function<void(int, int)>& progress,
                        const std::function<bool()>& cancelled) {
    RBuildResult result;
    // The process number lets removeLeftovers tell whether the builder still runs; the address of
    // `result` keeps two builds within one process apart.
    const QString work = folder + u".new-"_qs +
                         QString::number(QCoreApplication::applicationPid()) + u'-' +
                         QString::number(quintptr(&result), 16);
    removeFolder(work);
    removeLeftovers(folder);
    if (!QDir().mkpath(work)) {
        result.Error = u"Не удалось создать папку индекса: "_qs + work;
        return result;
    }
    const int shards = shardCount();

    // Pages go to the workers as they are read; their links come back to be read next.
    std::mutex m;
    std::condition_variable cv;
    std::deque<RFetched> todo;
    std::vector<TIndexed> done;
    int inFlight = 0;
    bool stop = false;
    QString failure;
    // Atomic because the workers read it without holding m. The text in `failure` is written under
    // m and read after the workers have been joined.
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    std::vector<std::unique_ptr<TShard>> dbs;
    dbs.resize(size_t(shards));
    try {
        // All shards are opened before the first thread starts, so a failure here has no threads
        // to stop.
        for (int i = 0; i < shards; ++i)
            dbs[size_t(i)] = std::make_unique<TShard>(shardPath(work, i));
    } catch (const Xapian::Error& e) {
        dbs.clear();
        removeFolder(work);
        result.Error = u"Не удалось построить индекс: "_qs + fromUtf8(e.get_description());
        return result;
    }
    for (int i = 0; i < shards; ++i) {
        // The worker holds a plain pointer into `dbs`; the workers must therefore be joined before
        // `dbs` is cleared.
        workers.emplace_back([&, shard = dbs[size_t(i)].get()] {
            while (true) {
                std::unique_lock<std::mutex> lock(m);
                cv.wait(lock, [&] { return stop || !todo.empty(); });
                if (todo.empty())
                    return;
                RFetched f = std::move(todo.front());
                todo.pop_front();
                lock.unlock();
                TIndexed got;
                try {
                    // After a failure in one shard the remaining pages are still taken and counted
                    // but not indexed, so the main loop can run to its end.
                    if (!failed)
                        got = indexPage(*shard, f, input);
                } catch (const Xapian::Error& e) {
                    lock.lock();
                    failure = fromUtf8(e.get_description());
                    failed = true;
                    lock.unlock();
                }
                lock.lock();
                done.push_back(std::move(got));
                --inFlight;
                // Workers waiting for pages and the building thread waiting for results share one
                // condition variable. Waking a single waiter might reach the wrong one.
                cv.notify_all();
            }
        });
    }
    auto finishWorkers = [&] {
        {
            std::lock_guard<std::mutex> lock(m);
            // Set under m, so a worker that has just tested the condition and is about to sleep
            // cannot miss the change.
            stop = true;
        }
        cv.notify_all();
        for (std::thread& t : workers)
            t.join();
        workers.clear();
    };

    QStringList queue;
    QSet<QString> known;
    QStringList excluded;
    for (const QString& e : input.Excluded)
        excluded.append(foldedKey(e));
    auto enqueue = [&](const QString& name) {
        if (name.isEmpty() || !isPageName(name))
            return;
        // Names are compared in folded case, while the queue keeps the spelling first met, and
        // that one is fetched and stored.
        const QString key = foldedKey(name);
        if (known.contains(key))
            return;
        for (const QString& e : excluded) {
            // An excluded entry ending in "\" shuts out the whole folder below it: "c:\book\old\"
            // covers "C:\Book\Old\a.htm". Any other entry must equal the page's full name.
            if (e.endsWith(u'\\') ? key.startsWith(e) : key == e)
                return;
        }
        known.insert(key);
        queue.append(name);
    };
    for (const QString& p : input.ArchivePages)
        enqueue(p);
    for (const QString& p : input.Seeds)
        enqueue(p);
    QStringList files;
    qsizetype next = 0;
    bool cancel = false;
    // Called on the building thread alone, so the queue, the known names and the totals need no
    // lock. The links of finished pages enter the queue here, which is how the course is followed
    // from page to page.
    auto collect = [&](std::vector<TIndexed>& got) {
        for (TIndexed& t : got) {
            for (const QString& link : t.Links)
                enqueue(link);
            if (t.Added) {
                result.TextBytes += t.TextBytes;
                ++result.Pages;
            }
            if (!t.File.isEmpty())
                files.append(t.File);
        }
        got.clear();
    };
    while (true) {
        // Tested before each batch. A fetch that comes back empty because the job was cancelled is
        // followed by this test, so an incomplete index is not taken for a finished one.
        if (cancelled && cancelled()) {
            cancel = true;
            break;
        }
        std::vector<TIndexed> got;
        {
            std::unique_lock<std::mutex> lock(m);
            // Read on while the workers have little to do; else wait for their links.
            if (next >= queue.size() || todo.size() >= size_t(4 * kBatch)) {
                // The build is over when all known pages have been fetched, no worker has one left
                // and no result waits. Testing the queue alone would stop too early, as a page in
                // work may still bring new links.
                if (inFlight == 0 && done.empty() && next >= queue.size())
                    break;
                cv.wait(lock, [&] { return !done.empty() || inFlight == 0; });
            }
            // The results are swapped out under the lock and gone through after it, so the workers
            // are not held up meanwhile.
            got.swap(done);
        }
        collect(got);
        if (next < queue.size()) {
            const QStringList batch = queue.mid(next, kBatch);
            next += batch.size();
            // Called without m, because reading may take long and may wait for another thread.
            // Pages not found count as done for `progress` but not in result.Pages.
            std::vector<RFetched> fetched = fetch(batch);
            std::lock_guard<std::mutex> lock(m);
            for (RFetched& f : fetched) {
                if (!f.Found)
                    continue;
                todo.push_back(std::move(f));
                ++inFlight;
            }
            cv.notify_all();
        }
        if (progress)
            progress(int(next), int(queue.size()));
    }
    if (cancel) {
        {
            std::lock_guard<std::mutex> lock(m);
            // Emptied before the workers are told to stop, so each finishes at most the page in
            // hand. Then the databases are closed, and after that their folder is removed.
            todo.clear();
        }
        finishWorkers();
        dbs.clear();
        removeFolder(work);
        result.Cancelled = true;
        return result;
    }
    finishWorkers();
    collect(done);
    try {
        // A worker's failure is thrown again here, so it shares the clean-up and the message of a
        // failed commit.
        if (!failure.isEmpty())
            throw Xapian::DatabaseError(utf8(failure));
        // The metadata goes into shard 0, where openShards looks first. On several databases
        // opened as one, Xapian reads metadata from the first, so IndexIsCurrent finds it there
        // too.
        Xapian::WritableDatabase& head = dbs[0]->Db;
        head.set_metadata("format", kFormat);
        head.set_metadata("stamp", utf8(input.Stamp));
        head.set_metadata("files", utf8(files.join(u'\n')));
        head.set_metadata("pages", std::to_string(result.Pages));
        head.set_metadata("shards", std::to_string(shards));
        for (auto& d : dbs) {
            // An explicit commit reports a write error as an exception; left to the destructor,
            // such an error would go unseen. Closing also has to come before the folder is
            // renamed.
            d->Db.commit();
            d->Db.close();
        }
        dbs.clear();
    } catch (const Xapian::Error& e) {
        dbs.clear();
        removeFolder(work);
        result.Error = u"Не удалось построить индекс: "_qs + fromUtf8(e.get_description());
        return result;
    }
    // The whole new index replaces the old one; a reader sees one or the other.
    const QString old = folder + u".old-"_qs + QString::number(QCoreApplication::applicationPid());
    removeFolder(old);
    // A folder cannot be renamed onto an existing one, so the old index is moved aside first. Both
    // names lie beside `folder`, so the exchange is two renames without copying.
    if (QFileInfo::exists(folder) && !QDir().rename(folder, old)) {
        removeFolder(work);
        result.Error = u"Не удалось заменить индекс: "_qs + folder;
        return result;
    }
    if (!QDir().rename(work, folder)) {
        removeFolder(work);
        result.Error = u"Не удалось заменить индекс: "_qs + folder;
        return result;
    }
    removeFolder(old);
    result.Ok = true;
    return result;
}

namespace {

// The shards of a whole index of this format as one database; throws when damaged, false
// when it is not whole.
bool openShards(const QString& folder, Xapian::Database& db, int* shards = nullptr) {
    Xapian::Database head(shardPath(folder, 0));
    // A missing entry reads as "", so a database without the format mark is refused as well. This
    // comes first because the other entries have their meaning under this format alone.
    if (head.get_metadata("format") != kFormat)
        return false;
    const int n = QString::fromStdString(head.get_metadata("shards")).toInt();
    // An entry that is missing or not a number gives 0. The upper bound keeps a damaged number
    // from setting off a long run of opens.
    if (n < 1 || n > 64)
        return false;
    db = head;
    for (int i = 1; i < n; ++i)
        db.add_database(Xapian::Database(shardPath(folder, i)));
    // The document counts of all shards must add up to the pages recorded by the build, which
    // shows up a shard that lacks documents. `db` has already been changed when this returns
    // false, so the caller must discard it.
    if (head.get_metadata("pages") != std::to_string(db.get_doccount()))
        return false;
    if (shards)
        *shards = n;
    return true;
}

} // namespace

// Reads the whole database; throws on a damaged block, false when its parts disagree.
static bool readsWhole(const Xapian::Database& db) {
    // Walks the posting list of each term and compares its length with the frequency stored for
    // the term. Values and texts are read in the second loop, one document after another.
    for (auto t = db.allterms_begin(); t != db.allterms_end(); ++t) {
        const std::string term = *t;
        Xapian::doccount docs = 0;
        for (auto p = db.postlist_begin(term); p != db.postlist_end(term); ++p) {
            ++docs;
        }
        if (docs != t.get_termfreq())
            return false;
    }
    Xapian::doccount docs = 0;
    // The posting list of the empty term runs over all documents of the database.
    for (auto d = db.postlist_begin(std::string()); d != db.postlist_end(std::string()); ++d) {
        const Xapian::Document doc = db.get_document(*d);
        (void)doc.get_data();
        (void)doc.get_value(kValueName);
        ++docs;
    }
    return docs == db.get_doccount();
}

bool IndexIsCurrent(const QString& folder, const QString& stamp) {
    if (!QFileInfo(folder).isDir())
        return false;
    try {
        Xapian::Database db;
        // The cheap tests come first: format, stamp, then size and time of the loose files. The
        // full read, whose cost grows with the course, is reached when all of these have passed.
        if (!openShards(folder, db) || db.get_metadata("stamp") != utf8(stamp))
            return false;
        const QString files = fromUtf8(db.get_metadata("files"));
        for (const QString& line : files.split(u'\n', Qt::SkipEmptyParts)) {
            if (!fileLineCurrent(line))
                return false;
        }
        // Every posting list, document and value read once: a damaged block fails here, not
        // in a query (positions, read by phrases only, are left to the query, whose failure
        // rebuilds too). The library's own check frees an object with the size of another
        // type, which the address sanitizer stops at.
        return readsWhole(db);
    } catch (const Xapian::Error& e) {
        qCInfo(lcTutor) << "search index not usable:" << fromUtf8(e.get_description());
        return false;
    }
}

// --- searching --------------------------------------------------------------------------

struct TCourseIndex::TImpl {
    Xapian::Database Db;
    // Shared by the query parser and the snippets of Search. Although Search is const, it works
    // with this stemmer and database, so one index object must not be searched from two threads at
    // once.
    Xapian::Stem Stem = courseStemmer();
};

TCourseIndex::TCourseIndex() = default;
TCourseIndex::~TCourseIndex() = default;

bool TCourseIndex::Open(const QString& folder) {
    // The previous index is let go first, so a failed Open leaves the object closed and not still
    // searching the old one.
    D.reset();
    if (!QFileInfo(folder).isDir())
        return false;
    try {
        auto d = std::make_unique<TImpl>();
        if (!openShards(folder, d->Db))
            return false;
        // Taken over after openShards has accepted the index; until then a half-opened database
        // belongs to the local pointer and goes with it.
        D = std::move(d);
        return true;
    } catch (const Xapian::Error& e) {
        qCInfo(lcTutor) << "search index not usable:" << fromUtf8(e.get_description());
        return false;
    }
}

void TCourseIndex::Close() {
    D.reset();
}

bool TCourseIndex::IsOpen() const {
    return D != nullptr;
}

int TCourseIndex::PageCount() const {
    return D ? int(D->Db.get_doccount()) : 0;
}

std::vector<RHit> TCourseIndex::Search(const QString& query, int maxHits, QString* error) const {
    // A closed index, a blank query or a limit of zero gives an empty list without an error.
    // `error` is written just when the library fails.
    std::vector<RHit> hits;
    if (!D || query.trimmed().isEmpty() || maxHits <= 0)
        return hits;
    try {
        Xapian::QueryParser qp;
        qp.set_stemmer(D->Stem);
        qp.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
        qp.set_database(D->Db);
        // Words written side by side must all occur in a page, instead of any one of them being
        // enough.
        qp.set_default_op(Xapian::Query::OP_AND);
        // Lower case: the parser leaves capitalised words unstemmed, taking them for names.
        const std::string q = utf8(query.toLower());
        Xapian::Query parsed;
        try {
            // Quotes mark a phrase, "+" a required word and "-" an unwanted one. Words such as
            // "and" and "or" stay ordinary words, as the flag for them is not given.
            parsed = qp.parse_query(q, Xapian::QueryParser::FLAG_PHRASE |
                                           Xapian::QueryParser::FLAG_LOVEHATE);
        } catch (const Xapian::QueryParserError&) {
            parsed = qp.parse_query(q, 0); // unbalanced quotes and the like: plain words
        }
        Xapian::Enquire enquire(D->Db);
        enquire.set_query(parsed);
        const Xapian::MSet mset = enquire.get_mset(0, Xapian::doccount(maxHits));
        for (auto it = mset.begin(); it != mset.end(); ++it) {
            const Xapian::Document doc = it.get_document();
            RHit hit;
            hit.Page = fromUtf8(doc.get_value(kValueName));
            hit.Title = fromUtf8(doc.get_value(kValueTitle));
            hit.Weight = it.get_weight();
            const std::string text = doc.get_data();
            // The library escapes the text for HTML and puts its <b> marks around the matches. The
            // flags have it look through the whole text and return "" when nothing there matches,
            // as when the word stands in the title alone.
            hit.Snippet = fromUtf8(mset.snippet(text, kSnippetLength, D->Stem,
                                                Xapian::MSet::SNIPPET_EXHAUSTIVE |
                                                    Xapian::MSet::SNIPPET_EMPTY_WITHOUT_MATCH,
                                                "<b>", "</b>", "…"));
            // The start of the page stands in for the missing snippet. It is escaped too, so
            // Snippet is HTML in both cases.
            if (hit.Snippet.isEmpty())
                hit.Snippet = escapeHtml(fromUtf8(text).left(kSnippetLength).simplified());
            QSet<QString> terms;
            for (auto t = enquire.get_matching_terms_begin(it);
                 t != enquire.get_matching_terms_end(it); ++t)
                terms.insert(fromUtf8(*t));
            QSet<QString> seen;
            // Picks the page's own spellings that led to the match. A query "реки" matches the
            // term "Zрек"; "Река" on the page has the stem "рек", so "Река" is listed as written
            // there, and a later "река" is skipped as already seen.
            auto collect = [&](QStringView w) {
                if (hit.Words.size() >= kMaxWords)
                    return;
                const QString lower = w.toString().toLower();
                if (seen.contains(lower))
                    return;
                if (terms.contains(lower) || terms.contains(u'Z' + StemWord(lower))) {
                    seen.insert(lower);
                    hit.Words.append(w.toString());
                }
            };
            // The title goes first, so its words are sure of a place before a long text uses up
            // the kMaxWords entries.
            forEachWord(hit.Title, collect);
            forEachWord(fromUtf8(text), collect);
            hits.push_back(std::move(hit));
        }
    } catch (const Xapian::Error& e) {
        if (error)
            *error = fromUtf8(e.get_description());
        // Hits gathered before the failure are dropped, so the caller gets either a complete list
        // or an empty one.
        hits.clear();
    }
    return hits;
}

QString StemWord(const QString& word) {
    // One stemmer for each thread, since a stemmer has working state. The result matches the
    // index's stemmed terms without their "Z".
    thread_local Xapian::Stem stem = courseStemmer();
    return fromUtf8(stem(utf8(word.toLower())));
}

// --- the background job -----------------------------------------------------------------

TIndexJob::TIndexJob(QString folder, RBuildInput input,
                     std::function<RFetched(const QString&)> fetchOne, QObject* parent)
    : QObject(parent), Folder(std::move(folder)), Input(std::move(input)),
      FetchOne(std::move(fetchOne)) {}

TIndexJob::~TIndexJob() {
    // Cancel is set before M is taken, so the build thread either sees it in its test or is
    // already asleep and gets woken. Without the wake-up, join could wait for a thread that itself
    // waits for this one to serve its request.
    Cancel = true;
    {
        std::lock_guard<std::mutex> lock(M);
        Cv.notify_all();
    }
    if (Thread.joinable())
        Thread.join();
}

void TIndexJob::Start() {
    // The thread stays joinable after Run has ended, so a job runs once; a second Start does
    // nothing, even after Finished.
    if (Thread.joinable())
        return;
    Thread = std::thread([this] { Run(); });
}

// Runs on the build thread. It touches no widgets or results directly: progress and the outcome
// are posted as queued calls and carried out in the thread this object lives in.
void TIndexJob::Run() {
    RBuildResult result;
    bool rebuilt = false;
    if (IndexIsCurrent(Folder, Input.Stamp)) {
        // An index that is still current ends the job at once with Ok set and FRebuilt false. The
        // page and byte counts keep their defaults then, since nothing was built.
        result.Ok = true;
    } else {
        rebuilt = true;
        result = BuildIndex(
            Folder, Input, [this](const QStringList& names) { return FetchHere(names); },
            [this](int done, int known) {
                QMetaObject::invokeMethod(
                    this, [this, done, known] { emit Progress(done, known); },
                    Qt::QueuedConnection);
            },
            [this] { return Cancel.load(); });
    }
    // The result is copied into the call, and FResult and FRebuilt are written in the owner's
    // thread before Finished is emitted, so a receiver of the signal can read them without a lock.
    QMetaObject::invokeMethod(
        this,
        [this, result, rebuilt] {
            FResult = result;
            FRebuilt = rebuilt;
            emit Finished(result.Ok);
        },
        Qt::QueuedConnection);
    // Says that the build thread has done its work; the posted Finished may still be waiting in
    // the owner's event queue.
    Done = true;
}

// The build thread waits here while the owner's thread reads; a cancelled job stops
// waiting at once.
std::vector<RFetched> TIndexJob::FetchHere(const QStringList& names) {
    std::unique_lock<std::mutex> lock(M);
    // There is room for one request and one answer. BuildIndex asks for one batch at a time from a
    // single thread, so a request cannot overwrite another that is still open.
    Asked = names;
    HaveAsk = true;
    HaveAnswer = false;
    // The call is merely queued, so holding M here does no harm: ServeRequest runs later in the
    // owner's thread and gets the lock once the wait below has released it. The owner's event loop
    // must be running for an answer to come.
    QMetaObject::invokeMethod(this, &TIndexJob::ServeRequest, Qt::QueuedConnection);
    Cv.wait(lock, [this] { return HaveAnswer || Cancel.load(); });
    // Woken by Cancel without an answer. The empty list leads BuildIndex back to its own test for
    // cancelling.
    if (!HaveAnswer)
        return {};
    HaveAnswer = false;
    return std::move(Answer);
}

void TIndexJob::ServeRequest() {
    QStringList names;
    {
        std::lock_guard<std::mutex> lock(M);
        if (!HaveAsk)
            return;
        // The names are taken out under M and read without it, since FetchOne may take long. The
        // flag is cleared at once, so the same request is not served twice.
        names = std::move(Asked);
        HaveAsk = false;
    }
    std::vector<RFetched> got;
    got.reserve(size_t(names.size()));
    for (const QString& n : names)
        got.push_back(FetchOne(n));
    std::lock_guard<std::mutex> lock(M);
    Answer = std::move(got);
    // Set together with Answer under M, so the build thread cannot wake to a list that is only
    // partly there.
    HaveAnswer = true;
    Cv.notify_all();
}

} // namespace courseindex
