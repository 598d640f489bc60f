/*
 * Walks a page's markup once, left to right, and collects the attribute values that name files,
 * without building a document tree. PageRefs drives a TScan cursor that counts lines as it moves.
 * It steps over text, comments, declarations and end tags, then reads each start tag attribute by
 * attribute. namesFile decides which tag and attribute pairs are kept, and their values go through
 * DecodeEntities before they are stored. After a raw text element's start tag the cursor jumps to
 * its end tag, so nothing inside is taken for markup.
 */
#include "tools/uPageRefs.h"

#include <QHash>
#include <QSet>

namespace {

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// ASCII letters only, so "<" before a digit, a blank or a Cyrillic letter stays text.
bool isNameStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The attributes that name a file, by tag.
bool namesFile(const QString& tag, const QString& attr) {
    // The sets hold lower-case names and are compared exactly; PageRefs lowers both tag and
    // attribute before it asks.
    static const QSet<QString> href = {"a", "area", "link"};
    static const QSet<QString> src = {"img",   "script", "frame", "iframe", "embed",
                                      "input", "audio",  "video", "source", "bgsound"};
    static const QSet<QString> background = {"body", "table", "td", "th", "tr"};
    if (attr == u"href")
        return href.contains(tag);
    if (attr == u"src")
        return src.contains(tag);
    if (attr == u"background")
        return background.contains(tag);
    return false;
}

// Elements whose content is text up to their own end tag.
bool isRawText(const QString& tag) {
    static const QSet<QString> raw = {"script", "style", "textarea", "title", "xmp"};
    return raw.contains(tag);
}

// A cursor over the page. Every move goes through Step, which keeps Line in agreement with At;
// setting At directly would make the reported line numbers wrong.
struct TScan {
    QStringView Text;
    qsizetype At = 0;
    int Line = 1;
    bool AtEnd() const { return At >= Text.size(); }
    // Past the end this gives a null character, which equals none of the delimiters, so callers
    // can look ahead without a bounds check.
    QChar Peek(qsizetype ahead = 0) const {
        return At + ahead < Text.size() ? Text[At + ahead] : QChar();
    }
    // Must not be called at the end of the text. CR LF counts as one line, at its LF, while a lone
    // CR counts by itself.
    void Step() {
        if (Text[At] == u'\n' || (Text[At] == u'\r' && Peek(1) != u'\n'))
            ++Line;
        ++At;
    }
    // Moves past the next `what` (case-insensitive); to the end when there is none.
    void SkipPast(QStringView what) {
        while (!AtEnd() && !Text.mid(At).startsWith(what, Qt::CaseInsensitive))
            Step();
        for (qsizetype i = 0; i < what.size() && !AtEnd(); ++i)
            Step();
    }
    void SkipSpaces() {
        while (!AtEnd() && isSpace(Peek()))
            Step();
    }
};

} // namespace

// Decodes in a single pass: "&amp;lt;" becomes "&lt;", not "<", because the produced "&" is not
// read again. Names match in any case, and whatever is not recognised is copied unchanged.
QString DecodeEntities(QStringView text) {
    static const QHash<QString, QChar> named = {{"amp", u'&'},   {"lt", u'<'},
                                                {"gt", u'>'},    {"quot", u'"'},
                                                {"apos", u'\''}, {"nbsp", QChar(0xA0)}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // The semicolon may be at most 10 characters after the "&", which just leaves room for
        // "&#x10FFFF;" (distance 9) and keeps a plain "&" from pairing with a distant semicolon.
        if (semi < 0 || semi - i > 10) {
            out += text[i];
            continue;
        }
        const QStringView body = text.mid(i + 1, semi - i - 1);
        bool ok = false;
        uint code = 0;
        if (body.startsWith(u'#'))
            code = body.size() > 1 && (body[1] == u'x' || body[1] == u'X')
                       ? body.mid(2).toUInt(&ok, 16)
                       : body.mid(1).toUInt(&ok, 10);
        // Zero and values above the last Unicode code point are refused, and the text stays as
        // written. "&#233;" is read in base 10 and gives the character 233.
        if (ok && code > 0 && code < 0x110000) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            i = semi;
        } else if (const auto it = named.constFind(body.toString().toLower()); it != named.cend()) {
            out += it.value();
            i = semi;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<TPageRef> PageRefs(QStringView html) {
    std::vector<TPageRef> refs;
    TScan s{html};
    while (!s.AtEnd()) {
        if (s.Peek() != u'<') {
            s.Step();
            continue;
        }
        if (html.mid(s.At).startsWith(u"<!--")) {
            s.SkipPast(u"-->");
            continue;
        }
        if (s.Peek(1) == u'!' || s.Peek(1) == u'?' || s.Peek(1) == u'/') {
            s.SkipPast(u">");
            continue;
        }
        // Tested after the "<!", "<?" and "</" cases, which would otherwise end up here as text.
        if (!isNameStart(s.Peek(1))) {
            s.Step(); // a "<" in text
            continue;
        }
        s.Step();
        QString tag;
        while (!s.AtEnd() && !isSpace(s.Peek()) && s.Peek() != u'>' && s.Peek() != u'/') {
            tag += s.Peek().toLower();
            s.Step();
        }
        // Attributes up to the tag's end.
        for (;;) {
            s.SkipSpaces();
            if (s.AtEnd())
                break;
            if (s.Peek() == u'>') {
                s.Step();
                break;
            }
            if (s.Peek() == u'/') {
                s.Step();
                continue;
            }
            QString attr;
            // Taken before the name is read, so a reference reports the line where its attribute
            // starts, even if the tag began earlier or the value follows on a later line.
            const int line = s.Line;
            while (!s.AtEnd() && !isSpace(s.Peek()) && s.Peek() != u'=' && s.Peek() != u'>' &&
                   !(s.Peek() == u'/' && s.Peek(1) == u'>')) {
                attr += s.Peek().toLower();
                s.Step();
            }
            s.SkipSpaces();
            QString value;
            bool hasValue = false;
            if (s.Peek() == u'=') {
                hasValue = true;
                s.Step();
                s.SkipSpaces();
                const QChar quote = s.Peek();
                if (quote == u'"' || quote == u'\'') {
                    s.Step();
                    const qsizetype from = s.At;
                    // Only the same quote ends the value, so it may hold ">", blanks, line breaks
                    // and the other kind of quote.
                    while (!s.AtEnd() && s.Peek() != quote)
                        s.Step();
                    value = html.mid(from, s.At - from).toString();
                    if (!s.AtEnd())
                        s.Step();
                } else {
                    const qsizetype from = s.At;
                    // A "/" does not end an unquoted value, so href=a/b.htm keeps its whole path.
                    while (!s.AtEnd() && !isSpace(s.Peek()) && s.Peek() != u'>')
                        s.Step();
                    value = html.mid(from, s.At - from).toString();
                }
            }
            if (attr.isEmpty()) {
                s.Step(); // a stray character: no attribute starts here
                continue;
            }
            // An attribute without "=" gives no reference, but href="" gives one with an empty
            // value.
            if (hasValue && namesFile(tag, attr))
                refs.push_back({tag, attr, DecodeEntities(value), line});
        }
        if (tag == u"plaintext")
            break; // the rest is text
        // Stops right after the end tag's name; the main loop then passes the remaining ">" as
        // text.
        if (isRawText(tag))
            s.SkipPast(QStringLiteral("</") + tag);
    }
    return refs;
}
