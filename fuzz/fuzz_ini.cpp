// Reads the input as a description or options file and asks it everything a caller can.

#include "fuzz/FuzzSupport.h"

#include "archive/uIniFiles.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    TMemIniFile warm(QStringList{QStringLiteral("[a]"), QStringLiteral("b=1")});
    warm.ReadInteger(QStringLiteral("a"), QStringLiteral("b"), 0);
    return 0;
}

namespace {

// The text rule over every kind: what it calls UTF-8 without a mark is the bytes' own
// UTF-8, and what it calls Windows-1251 reads byte for byte.
void CheckEncoding(QByteArrayView bytes) {
    using coursetext::TKind;
    for (TKind kind : {TKind::Plain, TKind::Html, TKind::Css, TKind::Xml}) {
        const coursetext::RTextEncoding e = coursetext::Detect(bytes, kind);
        const QString text = coursetext::Decode(bytes, e, "koi8-r");
        coursetext::EncodingWarning(e);
        if (e.Charset == "utf-8" && e.MarkLength == 0 && e.ValidUtf8 && text.toUtf8() != bytes)
            __builtin_trap();
        if (e.Charset == "windows-1251" && text.size() != bytes.size())
            __builtin_trap();
        if (kind == TKind::Plain && e.MarkLength == 0 &&
            e.Charset != (e.Utf8 ? "utf-8" : "windows-1251"))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckEncoding(bytes);
    const QString text = coursetext::Decode(bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    TMemIniFile ini(lines);
    // The whole text must read as its lines do.
    TMemIniFile byText;
    byText.SetText(text);
    if (byText.Sections() != ini.Sections())
        __builtin_trap();
    for (const QString& section : ini.Sections()) {
        if (!ini.SectionExists(section))
            __builtin_trap();
        for (const QString& key : ini.ReadSection(section)) {
            ini.ValueExists(section, key);
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
        }
        if (ini.SectionValues(section) != byText.SectionValues(section))
            __builtin_trap();
    }
    ini.ReadString(QStringLiteral("form"), QStringLiteral("type"), QString());
    ini.SectionValues(QStringLiteral("no such section"));
    return 0;
}
