/*
 * Converts text to and from Windows-1251 and lower-cases bytes of that code page, all from one
 * table of the upper 128 bytes. Decoding reads that table directly; encoding and byte lower-casing
 * use a reverse map and a case table derived from it once, on first use, and only read afterwards.
 * The QString case functions at the end use Qt's Unicode rules instead and touch none of these
 * tables.
 */
#include "util/uCodePage.h"

#include <QHash>
#include <array>

namespace {

// Bytes 0x80..0xFF of Windows-1251; 0x98 is unassigned.
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

// The parameter is unsigned because it becomes an index: 0xC0 reads kHigh[0x40], which is U+0410.
// A negative char would miss the table, hence the casts at the callers.
inline char16_t toUnicode(unsigned char b) {
    return b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
}

struct Tables {
    QHash<char16_t, unsigned char> fromUnicode; // characters 0x80 and above
    std::array<unsigned char, 256> lower{};

    // The reverse map must be filled first, since the second loop looks letters up in it. Byte
    // 0x98 is left out, so U+FFFD encodes as '?'.
    Tables() {
        for (int b = 0x80; b < 0x100; ++b)
            if (kHigh[b - 0x80] != 0xFFFD)
                fromUnicode.insert(kHigh[b - 0x80], static_cast<unsigned char>(b));
        // The lower-casing table follows Unicode: a byte maps to the byte of its lower-case
        // letter when that letter is in the code page too.
        for (int b = 0; b < 256; ++b) {
            // Each byte starts as its own lower case and keeps that value if no match is found.
            // Byte 0xC0 is U+0410, whose lower case U+0430 is found at 0xE0.
            lower[b] = static_cast<unsigned char>(b);
            const QChar low = QChar(toUnicode(static_cast<unsigned char>(b))).toLower();
            if (low.unicode() < 0x80)
                lower[b] = static_cast<unsigned char>(low.unicode());
            else if (auto it = fromUnicode.constFind(low.unicode()); it != fromUnicode.cend())
                lower[b] = it.value();
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

namespace cp1251 {

QString decode(QByteArrayView bytes) {
    // The buffer may start uninitialized because the loop writes every position: one byte always
    // gives one UTF-16 unit.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encode(QStringView text) {
    const Tables& t = tables();
    QByteArray out;
    // No UTF-16 unit yields more than one byte, so this is enough room for the whole result.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i; // one character outside the code page, one '?'
        // After a surrogate pair `c` still holds the high half, which the map lacks, so the pair
        // ends as '?', as does a lone surrogate.
        auto it = t.fromUnicode.constFind(c);
        out.append(it != t.fromUnicode.cend() ? char(it.value()) : '?');
    }
    return out;
}

unsigned char lower(unsigned char c) {
    return tables().lower[c];
}

QByteArray lower(QByteArrayView bytes) {
    const auto& tab = tables().lower;
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(tab[static_cast<unsigned char>(bytes[i])]);
    return out;
}

bool hasUtf8Bom(QByteArrayView bytes) {
    // The size test comes first, so input shorter than three bytes is answered without reading
    // past its end.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
           static_cast<unsigned char>(bytes[1]) == 0xBB &&
           static_cast<unsigned char>(bytes[2]) == 0xBF;
}

} // namespace cp1251

QString AnsiLowerCase(const QString& s) {
    return s.toLower();
}

// The result can be longer than the input: "ß" becomes "SS".
QString AnsiUpperCase(const QString& s) {
    return s.toUpper();
}

// Compares without building lower-case copies; a null string equals an empty one.
bool AnsiSameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
