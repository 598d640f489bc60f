// The command parser: the rules owners and the dispatcher rely on.
#include "engine/skCommand.h"

#include <QFile>
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COURSE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(COURSE_ASAN)
#define COURSE_ASAN 1
#endif

namespace {

// The process's peak resident memory in bytes; -1 where the system does not tell.
qint64 PeakResident() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak over from what is resident now.
bool ResetPeakResident() {
    QFile refs("/proc/self/clear_refs");
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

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
            EXPECT_EQ(cmd.Rest(i), c.Rests[size_t(i)]);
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

// Each command keeps its own text only: a chain of n commands takes memory linear in n.
// Sizes grow tenfold so that a parser that copies the rest into every command fails on
// the first, small one instead of exhausting the machine on the last.
TEST(TSkCommand, ALongChainTakesMemoryLinearInItsLength) {
#ifdef COURSE_ASAN
    GTEST_SKIP() << "the sanitizer's quarantine keeps freed memory resident";
#endif
    if (PeakResident() < 0 || !ResetPeakResident())
        GTEST_SKIP() << "no peak resident memory to read here";
    for (const int n : {2'000, 20'000, 200'000}) {
        SCOPED_TRACE(n);
        QString text;
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("label*x*") + QString::number(i % 10) + QStringLiteral("//");
        ASSERT_TRUE(ResetPeakResident());
        const qint64 before = PeakResident();
        qsizetype seen = 0;
        {
            const TSkCommand chain(text);
            ASSERT_EQ(chain.Count(), n);
            for (int i = 0; i < chain.Count(); ++i)
                seen += chain[i].Args.size() + chain.CommandText(i).size();
            EXPECT_EQ(chain.Rest(n - 2), "label*x*9//");
        }
        EXPECT_EQ(seen, qsizetype(n) * 11); // two arguments and "label*x*N"
        const qint64 textBytes = text.size() * qsizetype(sizeof(QChar));
        // a few times the text, and room for the allocator's own pages
        EXPECT_LT(PeakResident() - before, 4 * textBytes + (8 << 20));
    }
}

} // namespace
