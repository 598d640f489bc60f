/*
 * Pins the Windows-1251 conversion from both sides: bytes are decoded to text and encoded back,
 * and characters without a byte become question marks. Lower-casing is checked twice, against a
 * hand-written table and against Qt's Unicode lower-casing passed through decode and encode. The
 * string comparison and case helpers are then checked to fold Cyrillic as well as Latin.
 */
#include "util/uCodePage.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryAssignedByteRoundTrips) {
    QByteArray all;
    // 0x98 has no character in this code page and decodes to U+FFFD, so it can't round-trip; the
    // other 255 bytes must.
    for (int b = 0; b < 256; ++b)
        if (b != 0x98)
            all.append(char(b));
    const QString text = cp1251::decode(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(cp1251::encode(text), all);
    EXPECT_EQ(cp1251::decode("\x98"), QString(QChar(0xFFFD)));
}

TEST(CodePage, DecodesCyrillicAndPunctuation) {
    // "Не найден" in Windows-1251, then the euro sign, the numero sign and Ё/ё.
    EXPECT_EQ(cp1251::decode("\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed"), QStringLiteral("Не найден"));
    EXPECT_EQ(cp1251::decode("\x88\xb9\xa8\xb8"), QStringLiteral("€№Ёё"));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(cp1251::encode(QStringLiteral("aé字")), QByteArray("a??"));
    // A character beyond the BMP is one character, so one mark.
    EXPECT_EQ(cp1251::encode(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
}

TEST(CodePage, LowerCasingTable) {
    struct Case {
        unsigned char upper, lower;
    } cases[] = {
        {'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDF, 0xFF}, // А..Я
        {0xA8, 0xB8},                                           // Ё
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8F, 0x9F}, // Ђ Ѓ Љ Џ
        {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA}, // Ў Ј Ґ Є
        {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},               // Ї І Ѕ
    };
    // Each pair is tried from both ends, so a letter already in lower case must come back
    // unchanged: 0xC0 gives 0xE0, and 0xE0 gives 0xE0.
    for (const Case& c : cases) {
        EXPECT_EQ(cp1251::lower(c.upper), c.lower) << int(c.upper);
        EXPECT_EQ(cp1251::lower(c.lower), c.lower) << int(c.lower);
    }
    // Non-letters stay as they are.
    for (int c : {int('1'), int('\\'), int('.'), 0x98, 0xB9, 0x85})
        EXPECT_EQ(cp1251::lower(static_cast<unsigned char>(c)), c);
    EXPECT_EQ(cp1251::lower(QByteArray("Content\\\xc8\xec\xe3.GIF")),
              QByteArray("content\\\xe8\xec\xe3.gif"));
}

TEST(CodePage, LowerCasingAgreesWithUnicodeOnEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const QString ch = cp1251::decode(QByteArray(1, char(b)));
        // Leaves out 0x98: encoding U+FFFD would give a question mark, not the byte that lower
        // keeps as it is.
        if (ch == QString(QChar(0xFFFD)))
            continue;
        const QByteArray viaUnicode = cp1251::encode(ch.toLower());
        EXPECT_EQ(cp1251::lower(static_cast<unsigned char>(b)),
                  static_cast<unsigned char>(viaUnicode[0]))
            << b;
    }
}

TEST(CodePage, ByteOrderMarkIsThreeBytes) {
    EXPECT_TRUE(cp1251::hasUtf8Bom("\xEF\xBB\xBFx"));
    // Two of the three bytes are not yet a mark.
    EXPECT_FALSE(cp1251::hasUtf8Bom("\xEF\xBB"));
}

TEST(CodePage, CaseInsensitiveComparisonFoldsCyrillic) {
    EXPECT_TRUE(AnsiSameText(QStringLiteral("ЁЛКА"), QStringLiteral("ёлка")));
    EXPECT_TRUE(AnsiSameText(QStringLiteral("Struct_Main.TXT"), QStringLiteral("struct_main.txt")));
    // Only case is folded: е and ё remain different letters.
    EXPECT_FALSE(AnsiSameText(QStringLiteral("е"), QStringLiteral("ё")));
    EXPECT_EQ(AnsiLowerCase(QStringLiteral("ЖУК Zz")), QStringLiteral("жук zz"));
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("жук")), QStringLiteral("ЖУК"));
}
