#pragma once
// Course URLs: how the HTML view names virtual files to the web engine.
//
// Every page, picture and style sheet is served under one scheme, "course", whose URLs
// carry a Windows-form absolute path: the drive letter is the host and the rest is the
// path with "/" between folders, so "C:\course\html\a.htm" is
// "course://c/course/html/a.htm". Relative links inside a page resolve the ordinary way.
// A relative virtual path is taken under the archive folder (the program folder before
// anything is mounted), where the virtual file access looks for it first.
//
// Served files carry their charset (util/uTextEncoding.h): a byte-order mark, else the
// charset the file declares, else UTF-8 when the bytes are UTF-8, else windows-1251; a
// style sheet that neither marks, declares nor is UTF-8 gets its page's (the scheme
// handler knows the page).

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace courseurl {

inline constexpr char kScheme[] = "course";

// The absolute Windows-form path a virtual path names for the view (see above).
QString AbsoluteVirtualPath(const QString& path);
// The course URL of a virtual path; the anchor, when given, becomes the fragment.
QUrl FromPath(const QString& path, const QString& anchor = {});
// The Windows-form path of a course URL (fragment and query dropped); "" when the URL is
// not a course URL or names no drive.
QString ToPath(const QUrl& url);
// The key under which a URL is stored and compared: scheme, host and path, lower case.
QString Key(const QUrl& url);

// The charset a served file is read in, by the rule of util/uTextEncoding.h for a page
// (`html`), a style sheet (`css`) or plain text; "" for a style sheet that takes its page's
// (MimeFor then names no charset).
QByteArray DetectCharset(const QByteArray& bytes, bool html, bool css);
// A page's bytes as text, by the charset the view serves it with.
QString DecodePage(const QByteArray& bytes);
// The MIME type for a file name by its extension, with "; charset=..." for text.
QByteArray MimeFor(const QString& path, const QByteArray& bytes);
bool IsHtmlName(const QString& path);

// Pages written for a file viewer name pictures and style sheets by absolute Windows
// paths ('src="C:\course\pic.jpg"') or file URLs, which a browser reads as foreign
// schemes. This turns such values of src, background and a link element's href into
// course URLs. Link targets of anchors are left as written. `charset` is the page's.
QByteArray RewriteAbsoluteSources(const QByteArray& html, const QByteArray& charset);

} // namespace courseurl
