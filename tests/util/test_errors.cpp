#include "util/uErrors.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(StrToInt, ReadsIntegersAsThePlatformDoes) {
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
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
}
