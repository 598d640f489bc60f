/*
 * Checks how ini text held in memory is split into sections and keys and how values are read back.
 * Most tests build a TMemIniFile from a list of lines or from one text, then query it by section
 * and key name, by section position or by line number. Names match without regard to case, a
 * repeated header continues the first section of that name, and the first of several equal keys
 * answers.
 */
#include "archive/uIniFiles.h"
#include "util/uValues.h"

#include <QRegularExpression>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Shared by several tests that count its keys, so a line added here changes their expectations. It
// holds a key before any header, repeated keys and headers, spaces around names and values, and a
// line without an equals sign.
const QStringList kFile{
    "key_before=ignored",
    "; a comment",
    "[Form]",
    "type=form",
    "  Caption =  Главное окно  ",
    "action=html_load*html*content\\p1.htm//panel_show*p=1",
    "plain line without equals",
    "",
    "[ panel1 ]",
    "type=panel",
    "TYPE=duplicate",
    "width=$FF",
    "height=0x10",
    "left=-12",
    "top=12px",
    "on=1",
    "off=0",
    "word=true",
    "=empty name",
    "[Кнопка]",
    "Подпись=Да",
    "[form]",
    "extra=from the repeated header",
    "type=later",
};
} // namespace

TEST(MemIniFile, SectionsAndKeysInFileOrder) {
    TMemIniFile ini(kFile);
    EXPECT_EQ(ini.Sections(), (QStringList{"Form", "panel1", "Кнопка"}));
    // The keys under the later [form] are appended to the first one's. Both "type" lines are
    // listed, while the line without an equals sign is no key.
    EXPECT_EQ(ini.ReadSection("FORM"), (QStringList{"type", "Caption", "action", "extra", "type"}));
    EXPECT_EQ(ini.ReadSection("panel1").first(), "type");
    // Ten counts the repeated TYPE and the key with the empty name.
    EXPECT_EQ(ini.SectionValues("panel1").size(), 10u);
    EXPECT_TRUE(ini.SectionValues("missing").empty());
    EXPECT_TRUE(ini.ReadSection("missing").isEmpty());
}

TEST(MemIniFile, LookupIgnoresCaseAndValuesFollowTheFirstEquals) {
    TMemIniFile ini(kFile);
    EXPECT_EQ(ini.ReadString("form", "caption", "x"), "Главное окно");
    // Only the first equals sign divides the line, so the one in "p=1" stays in the value.
    EXPECT_EQ(ini.ReadString("Form", "ACTION", ""),
              "html_load*html*content\\p1.htm//panel_show*p=1");
    EXPECT_EQ(ini.ReadString("кнопка", "ПОДПИСЬ", ""), "Да");
    EXPECT_EQ(ini.ReadString("PANEL1", "type", ""), "panel"); // the first of a name wins
    EXPECT_EQ(ini.ReadString("form", "type", ""), "form");
    EXPECT_EQ(ini.ReadString("form", "extra", ""), "from the repeated header");
    // "=empty name" is a real key whose name is empty.
    EXPECT_EQ(ini.ReadString("panel1", "", "def"), "empty name");
    EXPECT_EQ(ini.ReadString("form", "plain line without equals", "def"), "def");
    EXPECT_EQ(ini.ReadString("form", "key_before", "def"), "def");
    EXPECT_EQ(ini.ReadString("nowhere", "type", "def"), "def");
    EXPECT_TRUE(ini.SectionExists("KНОПКА") == false); // Latin K is another letter
    EXPECT_TRUE(ini.SectionExists("КНОПКА"));
    EXPECT_TRUE(ini.ValueExists("panel1", "Width"));
    EXPECT_FALSE(ini.ValueExists("panel1", "depth"));
}

TEST(MemIniFile, IntegersAndFlagsAsThePlatformReadsThem) {
    TMemIniFile ini(kFile);
    // Both "$" and "0x" mark hexadecimal: $FF is 15 * 16 + 15 = 255, and 0x10 is 16.
    EXPECT_EQ(ini.ReadInteger("panel1", "width", 0), 255);
    EXPECT_EQ(ini.ReadInteger("panel1", "height", 0), 16);
    EXPECT_EQ(ini.ReadInteger("panel1", "left", 0), -12);
    // "12px" is not read as far as its digits go: the whole value has to be a number, or the
    // default 7 is returned.
    EXPECT_EQ(ini.ReadInteger("panel1", "top", 7), 7);
    EXPECT_EQ(ini.ReadInteger("panel1", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("panel1", "on", false));
    EXPECT_FALSE(ini.ReadBool("panel1", "off", true));
    // Opposite defaults for the same word show that the default is what comes back.
    EXPECT_TRUE(ini.ReadBool("panel1", "word", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("panel1", "word", false));
}

TEST(MemIniFile, OddInputIsHarmless) {
    // "[]" opens a section with an empty name and "[[x]]" loses only its outer brackets. A bracket
    // left open makes no header, so "c=3" still belongs to "[x]". Spaces and tabs around headers,
    // keys and values are dropped.
    TMemIniFile ini(QStringList{"[", "]", "[]", "a=1", "[[x]]", "b=2", "[unclosed", "c=3",
                                QString(QChar(0)) + "=z", "\t[ tabbed ]\t", "d = 4 "});
    EXPECT_EQ(ini.Sections(), (QStringList{"", "[x]", "tabbed"}));
    EXPECT_EQ(ini.ReadString("", "a", ""), "1");
    EXPECT_EQ(ini.ReadString("[x]", "b", ""), "2");
    EXPECT_EQ(ini.ReadString("[x]", "[unclosed", "none"), "none");
    EXPECT_EQ(ini.ReadString("[x]", "c", ""), "3");
    EXPECT_EQ(ini.ReadString("tabbed", "d", ""), "4");

    // SetStrings replaces the old content rather than adding to it.
    ini.SetStrings({});
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_FALSE(ini.SectionExists("Form"));
}

// A whole text reads as its lines do, whatever ends them, and the sections by their place
// answer as by their names.
TEST(MemIniFile, TextReadsAsItsLines) {
    const QString joined = kFile.join("\r\n");
    // The line ends are mixed on purpose: "\n\r" is two ends with a blank line between, while
    // "\r\n" is one.
    const QStringList texts{
        joined,
        kFile.join("\n"),
        kFile.join("\r") + "\r",
        "[a]\rb=1\n\rc=2\r\n\r\nd=3\n[A]\r\ne = 4",
        "\n\r[x]\r\r\ny=\r\n",
        "[only]",
        "",
    };
    for (const QString& text : texts) {
        TMemIniFile byText, byLines(TextToLines(text));
        byText.SetText(text);
        const QStringList sections = byLines.Sections();
        // ASSERT, since the positions taken from one list index both objects below.
        ASSERT_EQ(byText.Sections(), sections) << qPrintable(text);
        ASSERT_EQ(byText.SectionCount(), sections.size());
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const QString& name = sections[i];
            EXPECT_EQ(byText.SectionName(i), name);
            EXPECT_EQ(byText.SectionValues(name), byLines.SectionValues(name)) << qPrintable(text);
            for (const auto& [key, value] : byLines.SectionValues(name)) {
                // The two defaults differ, so a key that neither object finds fails the comparison
                // instead of agreeing by chance. An empty value, as in "y=", has to come back
                // empty and not as the default.
                EXPECT_EQ(byText.ReadString(name, key.toUpper(), "?"),
                          byLines.ReadString(name, key, "!"));
                EXPECT_EQ(byText.ReadStringAt(i, key, "?"), byLines.ReadString(name, key, "!"));
            }
            EXPECT_EQ(byText.ReadStringAt(i, "no such key", "def"), "def");
        }
    }
}

// Short sections are searched line by line and long ones through a table: both answer a
// repeated name, in any case, with its first line.
TEST(MemIniFile, RepeatedKeysAnswerWithTheirFirstLineAtAnyLength) {
    for (int n : {1, 15, 16, 17, 18, 40}) {
        QStringList lines{"[s]"};
        QStringList keys;
        for (int i = 0; i < n; ++i) {
            const QString key = QString("Key%1").arg(i % (n / 2 + 1));
            keys << (i % 2 ? key.toUpper() : key);
            lines << keys.last() + "=v" + QString::number(i);
        }
        const TMemIniFile ini(lines);
        // One pair for each line, in file order: the key as that line spells it, with the value of
        // the first line of that name.
        const TMemIniFile::Keys lookups = ini.SectionLookups("s");
        ASSERT_EQ(lookups.size(), size_t(n));
        for (int i = 0; i < n; ++i) {
            // The expected line is found apart from the class under test; the anchors keep Key1
            // from matching Key10.
            const int first = int(keys.indexOf(QRegularExpression(
                "^" + keys[i] + "$", QRegularExpression::CaseInsensitiveOption)));
            const QString expected = "v" + QString::number(first);
            EXPECT_EQ(ini.ReadString("s", keys[i].toLower(), "?"), expected) << n << " " << i;
            EXPECT_EQ(lookups[size_t(i)].first, keys[i]);
            EXPECT_EQ(lookups[size_t(i)].second, expected) << n << " " << i;
        }
        // With n = 40 the names end at Key20, so Key99 never occurs.
        EXPECT_FALSE(ini.ValueExists("s", "Key99"));
    }
}

// Lines count from 1 whatever ends them, blank and comment lines included; a repeated header
// keeps the first one's line and a repeated key answers with its first line.
TEST(MemIniFile, KnowsTheLinesOfSectionsAndKeys) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        const QString text =
            QStringLiteral("; comment\n\n[Main]\ntype=form\n  Caption = x\n[b]\ntype=button\n"
                           "[MAIN]\nwidth=10\ntype=again\n")
                .replace(u'\n', QString::fromLatin1(eol));
        TMemIniFile ini;
        ini.SetText(text);
        EXPECT_EQ(ini.SectionLine("main"), 3) << eol;
        EXPECT_EQ(ini.SectionLine("B"), 6);
        // Line numbers start at 1, which leaves 0 to mean not found.
        EXPECT_EQ(ini.SectionLine("none"), 0);
        EXPECT_EQ(ini.KeyLine("main", "CAPTION"), 5);
        EXPECT_EQ(ini.KeyLine("main", "type"), 4);
        EXPECT_EQ(ini.KeyLine("main", "width"), 9);
        EXPECT_EQ(ini.KeyLine("main", "missing"), 0);
        EXPECT_EQ(ini.KeyLines("main"), (std::vector<int>{4, 5, 9, 10}));
        // The numbers agree only if TextToLines keeps the blank second line.
        TMemIniFile lines(TextToLines(text));
        EXPECT_EQ(lines.KeyLines("main"), ini.KeyLines("main"));
    }
}
