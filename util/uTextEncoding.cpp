/*
 * Turns raw bytes into text in two steps: Detect examines them and records its findings in an
 * RTextEncoding, then Decode drops the mark and converts by that record. EncodingWarning reads the
 * same record afterwards, so Detect keeps the declaration and the UTF-8 test results even when
 * they did not decide the charset. Charset names are compared only after CanonicalCharset has
 * reduced them to one spelling. Nothing is remembered between calls apart from constant patterns.
 */
#include "util/uTextEncoding.h"

#include "util/uCodePage.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace coursetext {

namespace {

bool hasHighByte(QByteArrayView bytes) {
    // The cast matters where char is signed: byte 0xCF would be negative there and never reach
    // 0x80.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The charset a text declares, lower case; "" when none. Declarations are ASCII, so the
// bytes are looked at as Latin-1.
QByteArray declaredCharset(QByteArrayView bytes, TKind kind) {
    switch (kind) {
    case TKind::Plain:
        return {};
    case TKind::Html: {
        // Matches both <meta charset="utf-8"> and the older content="text/html;
        // charset=Windows-1251"; the captured name ends at the first quote, blank or semicolon.
        // The pattern cannot cross a ">", so the charset must stand inside the meta tag itself.
        static const QRegularExpression meta(
            QStringLiteral("<meta[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_\\-:.]+)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = meta.match(QString::fromLatin1(bytes.first(qMin(bytes.size(), 2048))));
        return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
    }
    case TKind::Css: {
        // Without the multiline option "^" is the very start of the text, so a blank or a comment
        // before @charset hides it. Detect therefore passes the bytes that follow the mark.
        static const QRegularExpression at(QStringLiteral("^@charset\\s+[\"']([^\"']+)[\"']"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = at.match(QString::fromLatin1(bytes.first(qMin(bytes.size(), 128))));
        return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
    }
    case TKind::Xml: {
        // Blanks may precede the XML declaration, but unlike the two patterns above this one is
        // case-sensitive.
        static const QRegularExpression decl(
            QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
        const auto m = decl.match(QString::fromLatin1(bytes.first(qMin(bytes.size(), 200))));
        return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
    }
    }
    return {};
}

bool knownCharset(const QByteArray& canonical) {
    // Decode converts windows-1251 with cp1251 and needs no Qt converter for it. Any name besides
    // these two counts as known only if this Qt can build a decoder for it.
    if (canonical == "windows-1251" || canonical == "utf-8")
        return true;
    return QStringDecoder(canonical.constData()).isValid();
}

QString displayName(const QByteArray& charset) {
    const QByteArray c = CanonicalCharset(charset);
    if (c == "windows-1251")
        return QStringLiteral("Windows-1251");
    if (c == "utf-8")
        return QStringLiteral("UTF-8");
    return QString::fromLatin1(charset);
}

} // namespace

TKind KindOfName(QStringView path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: "unit.htm\readme" is Plain.
    if (dot < 0 || path.indexOf(u'\\', dot) >= 0 || path.indexOf(u'/', dot) >= 0)
        return TKind::Plain;
    const QStringView ext = path.mid(dot);
    auto is = [&](const char* e) {
        return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    };
    if (is(".htm") || is(".html"))
        return TKind::Html;
    if (is(".css"))
        return TKind::Css;
    if (is(".xml"))
        return TKind::Xml;
    return TKind::Plain;
}

bool IsMultiByteUtf8(QByteArrayView bytes) {
    // Pure ASCII is valid UTF-8 too, so the high-byte test is what proves a multi-byte sequence.
    return hasHighByte(bytes) && QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8();
}

QByteArray CanonicalCharset(QByteArrayView name) {
    const QByteArray n = name.toByteArray().trimmed().toLower();
    if (n == "windows-1251" || n == "cp1251" || n == "win-1251" || n == "x-cp1251" ||
        n == "cp-1251" || n == "win1251" || n == "windows1251")
        return "windows-1251";
    if (n == "utf8")
        return "utf-8";
    return n;
}

RTextEncoding Detect(QByteArrayView bytes, TKind kind) {
    RTextEncoding e;
    // The length is tested first so that a file shorter than the mark is not read past its end.
    const auto starts = [&](const char* mark, int n) {
        return bytes.size() >= n && memcmp(bytes.data(), mark, size_t(n)) == 0;
    };
    if (starts("\xEF\xBB\xBF", 3)) {
        e.Charset = "utf-8";
        e.MarkLength = 3;
    } else if (starts("\xFF\xFE", 2)) {
        e.Charset = "utf-16le";
        e.MarkLength = 2;
    } else if (starts("\xFE\xFF", 2)) {
        e.Charset = "utf-16be";
        e.MarkLength = 2;
    }
    // The UTF-8 flags and Declared stay at their defaults here, so EncodingWarning has nothing to
    // say about a UTF-16 file.
    if (e.MarkLength == 2)
        return e; // no 8-bit declaration or byte test means anything in UTF-16
    const QByteArrayView body = bytes.sliced(e.MarkLength);
    e.ValidUtf8 = QUtf8StringView(body.data(), body.size()).isValidUtf8();
    e.Utf8 = e.ValidUtf8 && hasHighByte(body);
    e.Declared = declaredCharset(body, kind);
    // With a UTF-8 mark the declaration is already recorded but has no say; EncodingWarning can
    // still report that it was overridden.
    if (!e.Charset.isEmpty())
        return e;
    // A declaration that could be read as ASCII rules out UTF-16 and UTF-32 without a mark.
    const QByteArray declared = CanonicalCharset(e.Declared);
    const bool wide = declared.startsWith("utf-16") || declared.startsWith("utf-32");
    if (!declared.isEmpty() && !wide && knownCharset(declared)) {
        e.Charset = declared;
        // A test file declaring windows-1251 but holding "Я" as the bytes D0 AF becomes utf-8; a
        // page with the same bytes keeps windows-1251 and gets a warning instead.
        if (kind == TKind::Xml && declared == "windows-1251" && e.Utf8)
            e.Charset = "utf-8";
        return e;
    }
    // Reached with no declaration, an unknown one, or a UTF-16 or UTF-32 one that the missing mark
    // contradicts.
    if (e.Utf8)
        e.Charset = "utf-8";
    else if (kind != TKind::Css)
        e.Charset = "windows-1251";
    return e;
}

QByteArray InheritedCharset(QByteArrayView pageCharset) {
    const QByteArray page = CanonicalCharset(pageCharset);
    // A koi8-r page passes its charset on if Qt can decode it; a utf-8 page, an empty name or an
    // unknown one gives windows-1251.
    if (page.isEmpty() || page.startsWith("utf-") || !knownCharset(page))
        return "windows-1251";
    return page;
}

QString Decode(QByteArrayView bytes, const RTextEncoding& enc, QByteArrayView inherited) {
    // The mark length comes from the caller's record, so it is capped at the size: sliced must not
    // start beyond the end.
    const QByteArrayView body = bytes.sliced(qMin<qsizetype>(enc.MarkLength, bytes.size()));
    QByteArray charset = enc.Charset.isEmpty() ? InheritedCharset(inherited) : enc.Charset;
    if (!knownCharset(charset))
        charset = "windows-1251";
    if (charset == "windows-1251")
        return cp1251::decode(body);
    if (charset == "utf-8")
        return QString::fromUtf8(body);
    // The whole body is converted in one call, so no unfinished sequence has to be carried over to
    // a next one.
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    return decoder.decode(body);
}

QString Decode(QByteArrayView bytes, TKind kind) {
    // No page charset is passed, so a style sheet whose Charset stays empty is read as
    // windows-1251.
    return Decode(bytes, Detect(bytes, kind));
}

QString EncodingWarning(const RTextEncoding& enc) {
    if (enc.Declared.isEmpty())
        return {};
    const QByteArray declared = CanonicalCharset(enc.Declared);
    const QString said = displayName(enc.Declared);
    // Must come before the comparison below: an unknown name also differs from the charset used,
    // and would be reported as merely overridden.
    if (!knownCharset(declared))
        return QStringLiteral("неизвестная кодировка %1, файл прочитан как %2")
            .arg(said, displayName(enc.Charset.isEmpty() ? "windows-1251" : enc.Charset));
    if (!enc.Charset.isEmpty() && enc.Charset != declared)
        return QStringLiteral("объявлена кодировка %1, файл прочитан как %2")
            .arg(said, displayName(enc.Charset));
    // Here the declaration was followed: a page declaring windows-1251 with multi-byte UTF-8
    // inside shows each Russian letter as two wrong ones.
    if (declared != "utf-8" && enc.Utf8 && enc.MarkLength == 0)
        return QStringLiteral("объявлена кодировка %1, но файл записан в UTF-8: текст будет "
                              "прочитан неверно")
            .arg(said);
    if (declared == "utf-8" && !enc.ValidUtf8)
        return QStringLiteral("объявлена кодировка UTF-8, но файл записан не в UTF-8: текст "
                              "будет прочитан неверно");
    return {};
}

} // namespace coursetext
