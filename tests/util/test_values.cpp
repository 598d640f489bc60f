// Value syntaxes: colours, fonts, flags, tokens, lists, lines and command arguments.
#include "util/uValues.h"

#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"
#include "util/uErrors.h"

#include <gtest/gtest.h>

// A TColor holds red in its lowest byte. The "#" form is written red first and has its pairs
// swapped, so "#123456" becomes 0x563412; digits after the sixth are ignored. The "$" form and
// bare digits are taken as the number itself. "#F00" is too short to swap and gives 0xF00, not the
// red of a three-digit web colour.
TEST(ParseColor, ReadsTheThreeForms) {
    struct Case {
        const char* text;
        TColor value;
    } cases[] = {
        {"#FF0000", 0x0000FF}, {"$0000FF", 0x0000FF},   {"0000FF", 0x0000FF},
        {"#0000FF", 0xFF0000}, {"#12345678", 0x563412}, {"#123456", 0x563412},
        {"FF", 0x0000FF},      {"#F00", 0x000F00},      {"$80FFFFFF", 0x80FFFFFF},
        {"00000000ff", 0xFF},  {"#abcdef", 0xEFCDAB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.value) << c.text;
}

// The message quotes the text as it stood when the conversion failed: with "$" in front and, for
// "#", with the pairs already swapped, so "#GG0000" is reported as "$0000GG". Nine digits exceed
// 32 bits and fail too, and a leading space is not trimmed.
TEST(ParseColor, RaisesTheConversionErrorForNonHexText) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"clRed", "'$clRed' is not a valid integer value"},
        {"", "'$' is not a valid integer value"},
        {"#", "'$' is not a valid integer value"},
        {"$", "'$' is not a valid integer value"},
        {"#GG0000", "'$0000GG' is not a valid integer value"},
        {"1FFFFFFFF", "'$1FFFFFFFF' is not a valid integer value"},
        {" FF", "'$ FF' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        try {
            ParseColor(c.text);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.text(), QString(c.message)) << c.text;
        }
    }
}

// The three components differ, so an exchange of red and blue would show.
TEST(ParseColor, ConvertsToAndFromQColor) {
    EXPECT_EQ(ColorToQColor(ParseColor("#102030")), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(QColorToColor(QColor(0x10, 0x20, 0x30)), 0x302010u);
    // The top byte is ignored: 0xFF0000FF is plain red.
    EXPECT_EQ(ColorToQColor(0xFF0000FF), QColor(Qt::red));
}

TEST(ParseFont, ChangesOnlyTheFieldsGiven) {
    // The base differs from what the rows set in name, size, weight and colour, so a field that
    // was wrongly reset would show up.
    TFontSpec base;
    base.font = QFont("Courier", 9);
    base.font.setBold(true);
    base.color = Qt::green;
    // A style field, when there is one, sets all three styles.
    struct Case {
        // The text is name*size*colour*style. An empty field keeps the base value, and what
        // follows the third star is searched for the letters b, i and u wherever they stand.
        const char* text;
        const char* family;
        int size;
        QColor color;
        bool bold, italic, underline;
    } cases[] = {
        {"Tahoma*10*#000080*bi", "Tahoma", 10, QColor(0, 0, 0x80), true, true, false},
        {"**#FF0000", "Courier", 9, Qt::red, true, false, false},
        {"Arial", "Arial", 9, Qt::green, true, false, false},
        {"Arial*12", "Arial", 12, Qt::green, true, false, false},
        {"*0", "Courier", 9, Qt::green, true, false, false},          // no size below 1
        {"***underline", "Courier", 9, Qt::green, false, true, true}, // "i" and "u", no "b"
        {"***regular", "Courier", 9, Qt::green, false, false, true},  // only its "u"
        {"****", "Courier", 9, Qt::green, false, false, false},       // a style field of no letter
        {"***b*i", "Courier", 9, Qt::green, true, true, false},       // the rest, "*" included
    };
    for (const Case& c : cases) {
        // ParseFont changes its argument in place, so each row starts from a new copy.
        TFontSpec f = base;
        ParseFont(f, c.text);
        EXPECT_EQ(f.font.family(), c.family) << c.text;
        EXPECT_EQ(f.font.pointSize(), c.size) << c.text;
        EXPECT_EQ(f.color, c.color) << c.text;
        EXPECT_EQ(f.font.bold(), c.bold) << c.text;
        EXPECT_EQ(f.font.italic(), c.italic) << c.text;
        EXPECT_EQ(f.font.underline(), c.underline) << c.text;
        EXPECT_FALSE(f.font.strikeOut()) << c.text;
    }
    // No field given: nothing changes at all.
    for (const char* text : {"", "*", "***"}) {
        TFontSpec f = base;
        ParseFont(f, text);
        EXPECT_EQ(f.font, base.font) << text;
        EXPECT_EQ(f.color, base.color) << text;
    }
}

// Fields are applied from left to right and are not undone on failure: the new name stays, while
// the size keeps its old value. A caller that needs all or nothing must parse into a copy.
TEST(ParseFont, ABadSizeRaisesAfterTheNameIsSet) {
    TFontSpec f;
    f.font = QFont("Courier", 9);
    EXPECT_THROW(ParseFont(f, "Verdana*big*#FF0000"), EConvertError);
    EXPECT_EQ(f.font.family(), "Verdana");
    EXPECT_EQ(f.font.pointSize(), 9);
    // A bad colour raises the same error as a bad size.
    EXPECT_THROW(ParseFont(f, "**clRed"), EConvertError);
}

// White space around the word and letter case do not matter. Any text other than true, 1, false or
// 0 gives the default, which is why "yes" and the empty text are tried with both defaults.
TEST(PlainValues, ParseBoolBoolTextIsEven) {
    struct Case {
        const char* text;
        bool def, value;
    } cases[] = {
        {" TRUE ", false, true}, {"1", false, true},   {"False", true, false}, {"0", true, false},
        {"\t0\r", true, false},  {"yes", true, true},  {"yes", false, false},  {"", true, true},
        {"", false, false},      {"01", false, false}, {"tru", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBool(c.text, c.def), c.value) << c.text << c.def;
    EXPECT_EQ(BoolText(true), "1");
    EXPECT_EQ(BoolText(false), "0");
    EXPECT_TRUE(IsEven(0));
    EXPECT_TRUE(IsEven(-4));
    // In C++ -3 % 2 is -1, so a parity check that compares the remainder with 1 would go wrong
    // here.
    EXPECT_FALSE(IsEven(-3));
    EXPECT_FALSE(IsEven(7));
}

// CutToken returns what precedes the first separator and leaves the rest in the source;
// TokenBefore gives the same token without changing its argument. If the separator is empty or not
// found, the whole text is the token and nothing remains. The match is case-sensitive, so "B" does
// not split "a.b".
TEST(StringCutting, CutTokenAndTokenBefore) {
    struct Case {
        const char* source;
        const char* sep;
        const char* token;
        const char* rest;
    } cases[] = {
        {"a*b*c", "*", "a", "b*c"}, {"abc", "*", "abc", ""},    {"", "*", "", ""},
        {"*x", "*", "", "x"},       {"x*", "*", "x", ""},       {"a//b//c", "//", "a", "b//c"},
        {"abc", "", "abc", ""},     {"a.B.c", "B", "a.", ".c"}, {"a.b", "B", "a.b", ""},
    };
    for (const Case& c : cases) {
        // A separate variable is needed, because the cut shortens it.
        QString src = c.source;
        EXPECT_EQ(CutToken(src, c.sep), QString(c.token)) << c.source;
        EXPECT_EQ(src, QString(c.rest)) << c.source;
        EXPECT_EQ(TokenBefore(c.source, c.sep), QString(c.token)) << c.source;
    }
}

// The cut is made at the last separator, and the separator goes with the tail: "one two three"
// leaves "one two" and returns " three". With no separator the whole text is the tail, so a loop
// that cuts until the source is empty comes to an end.
TEST(StringCutting, CutLastToken) {
    struct Case {
        const char* source;
        const char* rest;
        const char* tail;
    } cases[] = {
        {"one two three", "one two", " three"},
        {"word", "", "word"},
        {" word", "", " word"},
        {"a b", "a", " b"},
        {"trailing ", "trailing", " "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString src = c.source;
        EXPECT_EQ(CutLastToken(src, " "), QString(c.tail)) << c.source;
        EXPECT_EQ(src, QString(c.rest)) << c.source;
    }
}

TEST(StringCutting, CutCharsStarFieldShortenText) {
    QString s = "abcdef";
    EXPECT_EQ(CutChars(s, 2), "ab");
    EXPECT_EQ(s, "cdef");
    // Asking for more than is left returns the remainder and is no error.
    EXPECT_EQ(CutChars(s, 10), "cdef");
    EXPECT_EQ(s, "");
    s = "xy";
    EXPECT_EQ(CutChars(s, 0), "");
    EXPECT_EQ(s, "xy");

    // Fields are counted from 1. A number of 0 or less, or one past the last field, gives an empty
    // string, which cannot be told apart from a field that is empty, such as the second of "a**c".
    struct Field {
        const char* text;
        int n;
        const char* field;
    } fields[] = {
        {"a*b*c", 2, "b"}, {"a*b*c", 3, "c"}, {"a*b*c", 4, ""},
        {"a*b*c", 0, ""},  {"a*b*c", -1, ""}, {"a**c", 2, ""},
        {"a**c", 3, "c"},  {"", 1, ""},       {"abc", 1, "abc"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(StarField(f.text, f.n), QString(f.field)) << f.text << f.n;

    // A text as long as the limit or longer keeps its first n - 1 characters and is then cut back
    // to the last space in them, where "..." is added. For "hello big world" and 10 that is "hello
    // big", then "hello...". Without a space it is simply cut and gets no dots. A limit of 0
    // leaves the text alone.
    struct Short {
        const char* text;
        int n;
        const char* result;
    } shorts[] = {
        {"hello big world", 10, "hello..."},
        {"abcdefghij", 5, "abcd"},
        {"abcd", 5, "abcd"},  // shorter than the limit
        {"abcde", 5, "abcd"}, // exactly the limit is shortened too
        {"ab cd", 5, "ab..."},
        {"anything", 0, "anything"},
        {"abc", 1, ""},
    };
    for (const Short& c : shorts)
        EXPECT_EQ(ShortenText(c.text, c.n), QString(c.result)) << c.text << c.n;
}

// ListNames adds to what the target already holds. A name ends at the first "=", so "b=x=y" gives
// "b", and a line without one still adds an empty entry, which keeps the positions in step.
TEST(Lists, ListNamesAndFindInList) {
    QStringList dest{"keep"};
    ListNames({"a=1", "b=x=y", "plain", "=v"}, dest);
    EXPECT_EQ(dest, (QStringList{"keep", "a", "b", "", ""}));

    const QStringList list{"Урок первый", "урок второй", "Тест", "Второй тест"};
    std::vector<int> seen;
    auto record = [&](int v) { seen.push_back(v); };
    // The search ignores case, Cyrillic included, and starts at the given index. The callback
    // receives the one-based number of each item looked at, the matching one too: a match at index
    // 1 reports 1 and 2.
    EXPECT_EQ(FindInList(list, "ВТОРОЙ", 0, false, record), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(FindInList(list, "второй", 2, false), 3);
    // With the flag set, an item must begin with the text, so "урок второй" is passed over and
    // index 3 is found.
    EXPECT_EQ(FindInList(list, "второй", 0, true), 3);
    EXPECT_EQ(FindInList(list, "урок", 1, true), 1);
    // The callback appends, so the earlier numbers have to go first.
    seen.clear();
    EXPECT_EQ(FindInList(list, "нет", 0, false, record), -1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // An empty search text matches nothing, although every string contains it.
    EXPECT_EQ(FindInList(list, "", 0, false), -1);
    EXPECT_EQ(FindInList(list, "тест", 4, false), -1);
    EXPECT_EQ(FindInList({}, "x", 0, false), -1);
    // A negative start is taken as 0; a start past the end, as above, gives -1.
    EXPECT_EQ(FindInList(list, "Урок", -5, false), 0);
}

// CR LF, a lone LF and a lone CR each end one line, so "a\r\r\n" has two ends and gives "a" and an
// empty line. An end at the very end of the text does not open another line.
TEST(Lines, SplitAtAnyLineEndAndJoinWithCrLf) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\r\r\n", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToLines(c.text), c.lines) << c.text;
    // Each line gets an ending, the last one too, so the text splits back into the same list.
    EXPECT_EQ(LinesToText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(LinesToText({}), "");
}

// Each field that is "insert" is replaced. Only if there is none does the flag add the argument as
// a last field, and an empty last field is filled rather than followed by another, so "open*"
// gives "open*x". An empty command stays empty.
TEST(CommandArgs, InsertArg) {
    struct Case {
        const char* command;
        bool append;
        const char* result;
    } cases[] = {
        {"open*insert", true, "open*x"},
        {"open", true, "open*x"},
        {"open*", true, "open*x"},
        {"open", false, "open"},
        {"a*insert*insert", false, "a*x*x"},
        {"a*Insert", true, "a*Insert*x"}, // the word is case-sensitive
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertArg(c.command, "x", c.append), QString(c.result)) << c.command;
}

TEST(CommandArgs, CommandArgAsksForFilesThroughTheDialogSeam) {
    DialogRecorder rec;
    // The answers are used up in this order, one for each dialog; the empty one stands for a
    // cancelled dialog.
    rec.files = {"C:\\docs\\a.txt", "", "C:\\pics\\b.JPG", "C:\\x"};
    // The word open_file counts in any letter case, with or without a bracketed extension, and
    // even when the closing bracket is absent. A longer word such as "open_filex" is an ordinary
    // argument.
    const QStringList args{"Load",           "open_file(.TXT)", "open_file(.txt)",
                           "Open_File(.jpg", "open_file",       "open_filex"};
    EXPECT_EQ(CommandArg(args, 0), "Load");
    EXPECT_EQ(CommandArg(args, 1), "C:\\docs\\a.txt");
    EXPECT_EQ(CommandArg(args, 2), ""); // cancelled
    EXPECT_EQ(CommandArg(args, 3), "C:\\pics\\b.JPG");
    EXPECT_EQ(CommandArg(args, 4), "C:\\x");
    EXPECT_EQ(CommandArg(args, 5), "open_filex");
    // An index outside the list gives an empty string and asks nothing.
    EXPECT_EQ(CommandArg(args, 6), "");
    EXPECT_EQ(CommandArg(args, -1), "");
    // Four filters for eight calls show that plain arguments and bad indexes opened no dialog.
    // Extensions are put in lower case, and a request without one offers all files.
    EXPECT_EQ(rec.filters, (QStringList{"*.txt", "*.txt", "*.jpg", "*"}));
    EXPECT_TRUE(rec.messages.empty());
}
