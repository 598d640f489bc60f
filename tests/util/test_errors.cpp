/*
 * Fixes the grammar of the integer readers: leading blanks, a sign, then decimal or hexadecimal
 * digits, with nothing allowed after them. StrToInt throws on bad text, while TryStrToInt and
 * TryStrToWide tell through their result whether a number was read. The wide reader differs in
 * taking numbers beyond the int range.
 */
#include "util/uErrors.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

TEST(StrToInt, ReadsIntegersAsThePlatformDoes) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 doesn't fit an int, so its
    // negation would have a wider type.
    struct Case {
        const char* text;
        int value;
    } ok[] = {{"0", 0},
              {"42", 42},
              {"-7", -7},
              {"+8", 8},
              {"007", 7},
              {"  12", 12}, // leading blanks are skipped
              {"2147483647", 2147483647},
              {"-2147483648", int(-2147483647 - 1)},
              {"$FF", 255},
              {"0x10", 16},
              {"X1f", 31},
              {"-$10", -16},
              {"$FFFFFFFF", -1}, // eight hex digits fill all 32 bits
              {"$80000000", int(-2147483647 - 1)}};
    for (const Case& c : ok) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        int v = 0;
        EXPECT_TRUE(TryStrToInt(c.text, v) && v == c.value) << c.text;
    }
}

TEST(StrToInt, RaisesTheConversionErrorWithThePlatformsText) {
    for (const char* bad : {"", "abc", " ", "1 ", "1.5", "-", "+", "2147483648", "-2147483649",
                            "12a", "99999999999999999999", "$", "0x", "$1FFFFFFFF", "$G", "1e3"}) {
        try {
            StrToInt(bad);
            // Reached only when StrToInt returned without throwing.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
}

// The same grammar without the int's limits: too long a number is its sign's far end, and
// what is no number stays no number.
TEST(StrToInt, TheWideReaderSaturatesWhatIsTooLong) {
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Saturation starts at the int's limits, not at those of qint64: 2147483648 already gives kMax
    // rather than itself. Eight hex digits still fill 32 bits, so $FFFFFFFF is -1 here too.
    const struct {
        const char* text;
        bool number;
        qint64 value;
    } cases[] = {
        {"12", true, 12},
        {" -2147483648", true, -2147483648LL},
        {"2147483648", true, kMax},
        {"-99999999999999999999", true, kMin},
        {"$1FFFFFFFF", true, kMax},
        {"$FFFFFFFF", true, -1},
        {"99999999999999999999x", false, 0},
        {"1 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cases) {
        qint64 v = 0;
        EXPECT_EQ(TryStrToWide(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
