// Course URLs, charsets and MIME types of served files.
#include "html/uCourseUrl.h"

#include "archive/gPackArchive.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uTextEncoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace courseurl {

namespace {

bool hasDrive(const QString& p) {
    return p.size() > 1 && p[1] == u':' && p[0].isLetter();
}

QString extensionOf(const QString& path) {
    // Searches from the end and stops at the first separator, so a dot in a folder name does not
    // count: "C:\a.b\readme" has no extension and gives "".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'.')
            return path.mid(i).toLower();
        if (c == u'\\' || c == u'/' || c == u':')
            break;
    }
    return {};
}

QString decodeWith(const QByteArray& bytes, const QByteArray& charset) {
    const QByteArray cs = charset.toLower();
    if (cs == "windows-1251" || cs == "cp1251")
        return cp1251::decode(bytes);
    // A charset name the decoder does not know falls back to Latin-1, which accepts any byte, so
    // decoding always gives some text.
    QStringDecoder dec(cs.constData());
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

// A file URL in a page ("file:///C:/x.jpg", "file://C:\x.jpg", "file:///home/u/x.jpg")
// as a Windows-form path; "" when it names none.
QString pathOfFileUrl(QString v) {
    v = v.mid(5); // "file:"
    while (v.startsWith(u'/') || v.startsWith(u'\\'))
        v.remove(0, 1);
    v = QUrl::fromPercentEncoding(v.toUtf8());
    if (hasDrive(v))
        return v.replace(u'/', u'\\');
    return hostfs::fromNative(u'/' + v);
}

} // namespace

// Leading backslashes are dropped, so "\pics\a.jpg" and "pics\a.jpg" both land below the archive
// folder, or the program folder when no archive is mounted. Steps such as "..\" are joined on as
// they stand, not resolved.
QString AbsoluteVirtualPath(const QString& path) {
    if (hasDrive(path))
        return path;
    QString root = DatPack().Mounted ? DatPack().ArchiveFolder : AppDir();
    if (!root.isEmpty() && !root.endsWith(u'\\'))
        root += u'\\';
    QString rel = path;
    while (rel.startsWith(u'\\'))
        rel.remove(0, 1);
    return root + rel;
}

QUrl FromPath(const QString& path, const QString& anchor) {
    const QString abs = AbsoluteVirtualPath(path);
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    // A root without a drive letter leaves nothing to use as host; callers then get an empty,
    // invalid URL.
    if (!hasDrive(abs))
        return {};
    // The drive becomes the host: "C:\a b\x.htm" gives host "c" and path "/a b/x.htm". DecodedMode
    // below takes a "%" in a file name literally.
    url.setHost(abs.left(1).toLower());
    QString rest = abs.mid(2);
    rest.replace(u'\\', u'/');
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    url.setPath(rest, QUrl::DecodedMode);
    if (!anchor.isEmpty())
        url.setFragment(anchor, QUrl::DecodedMode);
    return url;
}

// The reverse of FromPath: host "c" with path "/a b/x.htm" gives "C:\a b\x.htm". The result is
// empty for another scheme or a host that is not a single letter, and callers must test for that.
QString ToPath(const QUrl& url) {
    if (url.scheme() != QLatin1String(kScheme))
        return {};
    const QString host = url.host();
    if (host.size() != 1 || !host[0].isLetter())
        return {};
    QString rest = url.path(QUrl::FullyDecoded);
    rest.replace(u'/', u'\\');
    if (rest.isEmpty())
        rest = QStringLiteral("\\");
    return host.toUpper() + u':' + rest;
}

// Lower case makes "Page.HTM" and "page.htm" one entry, as Windows file names are. Store, page
// charsets and sheet pages all use this key, so a change here affects the three together.
QString Key(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery)
        .toString(QUrl::FullyEncoded)
        .toLower();
}

QByteArray DetectCharset(const QByteArray& bytes, bool html, bool css) {
    using coursetext::TKind;
    return coursetext::Detect(bytes, html ? TKind::Html : css ? TKind::Css : TKind::Plain).Charset;
}

QString DecodePage(const QByteArray& bytes) {
    const QByteArray cs = DetectCharset(bytes, true, false);
    // The engine drops a byte-order mark; so does the text.
    if (cs == "utf-8" && bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return decodeWith(bytes, cs);
}

bool IsHtmlName(const QString& path) {
    const QString e = extensionOf(path);
    return e == u".htm" || e == u".html";
}

QByteArray MimeFor(const QString& path, const QByteArray& bytes) {
    const QString e = extensionOf(path);
    auto text = [&](const char* type, bool html, bool css) {
        // A style sheet without a charset of its own is read in its page's.
        const QByteArray charset = DetectCharset(bytes, html, css);
        // With no charset found the type stays bare, and the scheme handler relies on that to tell
        // which sheets inherit their page's.
        return charset.isEmpty() ? QByteArray(type) : QByteArray(type) + "; charset=" + charset;
    };
    if (e == u".htm" || e == u".html")
        return text("text/html", true, false);
    if (e == u".css")
        return text("text/css", false, true);
    if (e == u".txt" || e == u".cap")
        return text("text/plain", false, false);
    if (e == u".jpg" || e == u".jpeg" || e == u".jpe")
        return "image/jpeg";
    if (e == u".gif")
        return "image/gif";
    if (e == u".png")
        return "image/png";
    if (e == u".bmp")
        return "image/bmp";
    if (e == u".svg")
        return "image/svg+xml";
    if (e == u".ico")
        return "image/x-icon";
    if (e == u".webp")
        return "image/webp";
    if (e == u".swf")
        return "application/x-shockwave-flash";
    if (e == u".js")
        return "text/javascript";
    if (e == u".wasm")
        return "application/wasm";
    if (e == u".mp3")
        return "audio/mpeg";
    if (e == u".wav")
        return "audio/wav";
    return "application/octet-stream";
}

QByteArray RewriteAbsoluteSources(const QByteArray& html, const QByteArray& charset) {
    const QByteArray cs = charset.toLower();
    if (cs.startsWith("utf-16"))
        return html; // rare for course pages; left to the engine as it is
    // Work on a Latin-1 view so every byte survives; values are decoded with the page's
    // charset only to build their URL, which is plain ASCII.
    const QString text = QString::fromLatin1(html);
    // Group 1 is the text up to the value, group 2 the optional quote and group 3 the value, which
    // must begin with a drive or "file:". Relative names do not match and stay as they are.
    static const QRegularExpression attr(
        QStringLiteral("(\\s(?:src|background)\\s*=\\s*|<link\\b[^>]*?\\shref\\s*=\\s*)"
                       "(\"|')?((?:[A-Za-z]:[\\\\/]|file:)[^\"'\\s>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    bool changed = false;
    auto it = attr.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString raw = m.captured(3);
        const QString value = decodeWith(raw.toLatin1(), cs);
        QString path;
        if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            path = pathOfFileUrl(value);
        else
            path = value;
        const QUrl url = FromPath(path);
        // An empty path needs its own test, since FromPath would turn it into the valid URL of the
        // root folder. A skipped match does not move `last`, so its text is copied unchanged with
        // the next piece.
        if (!url.isValid() || path.isEmpty())
            continue;
        // Only group 3 is replaced: src="C:\p\a.jpg" keeps its attribute and quotes, and the value
        // becomes the course URL with host "c" and path "/p/a.jpg".
        out += QStringView(text).mid(last, m.capturedStart(3) - last);
        out += QString::fromLatin1(url.toEncoded());
        last = m.capturedEnd(3);
        changed = true;
    }
    if (!changed)
        return html;
    out += QStringView(text).mid(last);
    // Turns each Latin-1 character back into the byte it came from, so text outside the replaced
    // values is unchanged in any charset.
    return out.toLatin1();
}

} // namespace courseurl
