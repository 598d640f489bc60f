#include "archive/uIniFiles.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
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
    EXPECT_EQ(ini.ReadSection("FORM"), (QStringList{"type", "Caption", "action", "extra", "type"}));
    EXPECT_EQ(ini.ReadSection("panel1").first(), "type");
    EXPECT_EQ(ini.SectionValues("panel1").size(), 10u);
    EXPECT_TRUE(ini.SectionValues("missing").empty());
    EXPECT_TRUE(ini.ReadSection("missing").isEmpty());
}

TEST(MemIniFile, LookupIgnoresCaseAndValuesFollowTheFirstEquals) {
    TMemIniFile ini(kFile);
    EXPECT_EQ(ini.ReadString("form", "caption", "x"), "Главное окно");
    EXPECT_EQ(ini.ReadString("Form", "ACTION", ""),
              "html_load*html*content\\p1.htm//panel_show*p=1");
    EXPECT_EQ(ini.ReadString("кнопка", "ПОДПИСЬ", ""), "Да");
    EXPECT_EQ(ini.ReadString("PANEL1", "type", ""), "panel"); // the first of a name wins
    EXPECT_EQ(ini.ReadString("form", "type", ""), "form");
    EXPECT_EQ(ini.ReadString("form", "extra", ""), "from the repeated header");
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
    EXPECT_EQ(ini.ReadInteger("panel1", "width", 0), 255);
    EXPECT_EQ(ini.ReadInteger("panel1", "height", 0), 16);
    EXPECT_EQ(ini.ReadInteger("panel1", "left", 0), -12);
    EXPECT_EQ(ini.ReadInteger("panel1", "top", 7), 7);
    EXPECT_EQ(ini.ReadInteger("panel1", "missing", 7), 7);
    EXPECT_TRUE(ini.ReadBool("panel1", "on", false));
    EXPECT_FALSE(ini.ReadBool("panel1", "off", true));
    EXPECT_TRUE(ini.ReadBool("panel1", "word", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("panel1", "word", false));
}

TEST(MemIniFile, OddInputIsHarmless) {
    TMemIniFile ini(QStringList{"[", "]", "[]", "a=1", "[[x]]", "b=2", "[unclosed", "c=3",
                                QString(QChar(0)) + "=z", "\t[ tabbed ]\t", "d = 4 "});
    EXPECT_EQ(ini.Sections(), (QStringList{"", "[x]", "tabbed"}));
    EXPECT_EQ(ini.ReadString("", "a", ""), "1");
    EXPECT_EQ(ini.ReadString("[x]", "b", ""), "2");
    EXPECT_EQ(ini.ReadString("[x]", "[unclosed", "none"), "none");
    EXPECT_EQ(ini.ReadString("[x]", "c", ""), "3");
    EXPECT_EQ(ini.ReadString("tabbed", "d", ""), "4");

    ini.SetStrings({});
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_FALSE(ini.SectionExists("Form"));
}
