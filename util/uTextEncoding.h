#pragma once
// How a course text file's bytes become text: the one rule every loader, the checker and
// the page server use.
//
// 1. A byte-order mark decides (UTF-8, UTF-16 LE or BE).
// 2. Else a declaration decides: a page's meta charset, a style sheet's leading @charset,
//    an XML file's encoding. Only an XML file declaring windows-1251 whose bytes are valid
//    UTF-8 with a multi-byte sequence is read as UTF-8 against its declaration (editors
//    re-save a file in UTF-8 and keep the old declaration).
// 3. Else the bytes decide: valid UTF-8 holding a multi-byte sequence is UTF-8 (today's
//    editors); anything else is Windows-1251 (courses made for the original, whose Russian
//    text practically never forms valid UTF-8). A style sheet whose bytes are not UTF-8
//    takes the encoding of the page that links it instead (Charset stays empty; see
//    InheritedCharset).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace coursetext {

enum class TKind {
    Plain, // description files, options, tree, list, combo and table files: no declaration
    Html,  // pages and page fragments: <meta ... charset=...> in the first 2 KB
    Css,   // style sheets: a leading @charset "...";
    Xml,   // test files: <?xml ... encoding="..."?>
};

// The kind a file's name implies: .htm/.html, .css, .xml, anything else plain.
TKind KindOfName(QStringView path);

struct RTextEncoding {
    // What the text is read as, lower case: "windows-1251", "utf-8", "utf-16le", "koi8-r";
    // "" for a style sheet that takes its page's encoding.
    QByteArray Charset;
    QByteArray Declared;    // the declared charset as written, lower case; "" when none
    int MarkLength = 0;     // bytes of a byte-order mark at the start (0 when none)
    bool Utf8 = false;      // the bytes (after a mark) are valid UTF-8 with a multi-byte sequence
    bool ValidUtf8 = false; // the bytes (after a mark) are valid UTF-8, ASCII included
};

// Valid UTF-8 holding at least one multi-byte sequence (pure ASCII reads alike either way).
bool IsMultiByteUtf8(QByteArrayView bytes);
// Canonical name of a charset: "cp1251" and its other names are "windows-1251", "utf8" is
// "utf-8"; anything else lower case as written.
QByteArray CanonicalCharset(QByteArrayView name);

RTextEncoding Detect(QByteArrayView bytes, TKind kind = TKind::Plain);
// What a style sheet with an empty Charset is read as, given its page's charset: the page's
// when it is an 8-bit one other than UTF-8 (bytes that are not UTF-8 are not UTF-8 because
// the page is, and a page the program generates is UTF-8 whatever its author wrote), else
// Windows-1251.
QByteArray InheritedCharset(QByteArrayView pageCharset);
// The bytes as text by `enc` (the mark dropped); an empty Charset reads as
// InheritedCharset(inherited).
QString Decode(QByteArrayView bytes, const RTextEncoding& enc, QByteArrayView inherited = {});
// Detect and Decode in one.
QString Decode(QByteArrayView bytes, TKind kind = TKind::Plain);

// What an author should hear about the file's encoding, in the player's words; "" when the
// text reads as written. A checker asks EncodingWarning(Detect(bytes, KindOfName(path))). Says
// "declared X, read as Y" where the bytes overrode a declaration, and warns where a declaration is
// followed although the bytes say otherwise.
QString EncodingWarning(const RTextEncoding& enc);

} // namespace coursetext
