// The command parser: the rules owners and the dispatcher rely on.
#include "engine/skCommand.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* Text;
    std::vector<std::vector<QString>> Commands; // name, then its arguments
    std::vector<QString> Rests;
    std::vector<QString> ArgTexts;
};

TEST(TSkCommand, ParsesCommandsAndArguments) {
    const ParseCase cases[] = {
        {"html_load*html*content\\p1.htm//label*label_title*Page 1",
         {{"html_load", "html", "content\\p1.htm"}, {"label", "label_title", "Page 1"}},
         {"label*label_title*Page 1", ""},
         {"html*content\\p1.htm", "label_title*Page 1"}},
        {"go**b", {{"go", "b"}}, {""}, {"*b"}},
        {"Html_Load*html*A.HTM", {{"html_load", "html", "A.HTM"}}, {""}, {"html*A.HTM"}},
        {"a////b", {{"a"}, {"b"}}, {"//b", ""}, {"", ""}},
        {"*x//y*1*", {{"y", "1"}}, {""}, {"1*"}},
        {"nil//go_diary", {{"nil"}, {"go_diary"}}, {"go_diary", ""}, {"", ""}},
        {"", {}, {}, {}},
        {"//", {}, {}, {}},
        {"test*a*b//", {{"test", "a", "b"}}, {""}, {"a*b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TSkCommand cmd(QString::fromUtf8(c.Text));
        ASSERT_EQ(cmd.Count(), int(c.Commands.size()));
        for (int i = 0; i < cmd.Count(); ++i) {
            EXPECT_EQ(cmd[i].Name, c.Commands[size_t(i)][0]);
            QStringList args(c.Commands[size_t(i)].begin() + 1, c.Commands[size_t(i)].end());
            EXPECT_EQ(cmd[i].Args, args);
            EXPECT_EQ(cmd[i].Rest, c.Rests[size_t(i)]);
            EXPECT_EQ(cmd[i].ArgText, c.ArgTexts[size_t(i)]);
        }
    }
}

TEST(TSkCommand, RebuiltTextDropsEmptyArgumentsAndLowersTheName) {
    TSkCommand cmd("Resize_Form*800**600//label*lbl*Bye");
    EXPECT_EQ(cmd.CommandText(0), "resize_form*800*600");
    EXPECT_EQ(cmd.CommandText(1), "label*lbl*Bye");
    EXPECT_EQ(TSkCommand("go*").CommandText(0), "go");
}

} // namespace
