#include "tutor/uArrayInt.h"
#include "tutor/uArrayStr.h"
#include "tutor/uKeepData.h"
#include "tutor/uTutorText.h"

#include "TutorFixture.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TArrayInt PlanOf(const QStringList& lines, DialogRecorder* rec = nullptr) {
    TKeepData data;
    data.SetLines(lines);
    TArrayInt plan;
    ReadTutorOptions(data, plan);
    return plan;
}

} // namespace

TEST(KeepData, LookupByFirstLineWithTheKeyIgnoringCase) {
    TKeepData d;
    d.SetLines({"no equals here", "timer = 20", "TIMER=10", "timer=30", "dir_test=test\\",
                "cReadLink=<a href=\"%s\">x=y</a>", "plain=  spaced  "});
    EXPECT_EQ(d.IntValue("timer"), 10); // "timer " (with a blank) is another name
    EXPECT_EQ(d.Value("timer "), " 20");
    EXPECT_EQ(d.Value("Dir_Test"), "test\\");
    EXPECT_EQ(d.Value("creadlink"), "<a href=\"%s\">x=y</a>"); // the first "=" splits
    EXPECT_EQ(d.Value("plain"), "  spaced  ");
    EXPECT_EQ(d.Value("missing"), "");
    EXPECT_EQ(d.IntValue("missing"), 0);
    d.SetLines({"timer=abc"});
    EXPECT_EQ(d.IntValue("timer"), 0);
}

TEST(KeepData, OptionValuesTakeTheProgramFolderAndLoseTheTemplatesLeadingBracket) {
    TTempCourse course;
    TKeepData d;
    d.SetLines({"true_ansv=img\\t.gif", "false_ansv=img\\f.gif",
                "cAnsverTemplate=<img src=\"%s\"> %s", "timer=15", "dir_journal=Курс"});
    TArrayInt plan;
    const TTutorOptions o = ReadTutorOptions(d, plan);
    EXPECT_EQ(o.TrueAnsv, AppDir() + "img\\t.gif");
    EXPECT_EQ(o.FalseAnsv, AppDir() + "img\\f.gif");
    EXPECT_EQ(o.DefAnsv, AppDir()); // missing: the program folder itself
    EXPECT_EQ(o.AnsverTemplate, "img src=\"%s\"> %s");
    EXPECT_EQ(o.TimerMinutes, 15);
    EXPECT_EQ(o.DirJournal, "Курс");
    EXPECT_EQ(plan.Count(), 0);
}

TEST(KeepData, MissingOptionsFileShowsNotFoundAndLeavesEverythingEmpty) {
    TTempCourse course;
    DialogRecorder rec;
    TKeepData d;
    d.Load("options.txt");
    TArrayInt plan;
    const TTutorOptions o = ReadTutorOptions(d, plan);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts()[0].startsWith("Не найден файл"));
    EXPECT_EQ(o.TimerMinutes, 0);
    EXPECT_EQ(plan.Count(), 0);
}

TEST(TestPlan, ListKeysBuildTheEntries) {
    struct Case {
        const char* name;
        QStringList lines;
        std::vector<int> counts;
        QStringList names;
        std::vector<bool> titles;
        std::vector<int> firsts, lasts, types;
    };
    const std::vector<Case> cases = {
        {"surplus names are ignored",
         {"count_test=3;2", "file_test=a.xml;b.xml;c.xml"},
         {3, 2},
         {"a.xml", "b.xml"},
         {true, true},
         {1, 1},
         {0, 0},
         {0, 0}},
        {"short lists keep the initial values",
         {"count_test=3;2;4", "need_title=0"},
         {3, 2, 4},
         {"", "", ""},
         {false, true, true},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0}},
        {"whole value trimmed, items not; trailing separator opens no item",
         {"count_test=  1;2; ", "file_test= x.xml ;y.xml", "from_test=2;3", "to_test=0;5",
          "type_test=5"},
         {1, 2},
         {"x.xml ", "y.xml"},
         {true, true},
         {2, 3},
         {0, 5},
         {5, 0}},
        {"need title only for exactly 1",
         {"count_test=1;1;1", "need_title=1;2;-1"},
         {1, 1, 1},
         {"", "", ""},
         {true, false, false},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRecorder rec;
        const TArrayInt plan = PlanOf(c.lines);
        ASSERT_EQ(plan.Count(), int(c.counts.size()));
        for (int i = 0; i < plan.Count(); ++i) {
            EXPECT_EQ(plan.GetCount(i), c.counts[size_t(i)]) << i;
            EXPECT_EQ(plan.GetName(i), c.names[i]) << i;
            EXPECT_EQ(plan.GetNeedTitle(i), c.titles[size_t(i)]) << i;
            EXPECT_EQ(plan.GetFirst(i), c.firsts[size_t(i)]) << i;
            EXPECT_EQ(plan.GetLast(i), c.lasts[size_t(i)]) << i;
            EXPECT_EQ(plan.GetType(i), c.types[size_t(i)]) << i;
        }
        EXPECT_TRUE(rec.texts().isEmpty());
    }
}

TEST(TestPlan, ItemsThatAreNotNumbersAreReportedOnceAndKeepTheListsAligned) {
    DialogRecorder rec;
    const TArrayInt plan = PlanOf({"count_test=3;x;;2", "file_test=a.xml;b.xml;c.xml;d.xml",
                                   "from_test=2;;y;1", "to_test=1.5"});
    ASSERT_EQ(plan.Count(), 4);
    EXPECT_EQ(plan.GetCount(0), 3);
    EXPECT_EQ(plan.GetCount(1), 0); // not a number: no questions from b.xml
    EXPECT_EQ(plan.GetCount(2), 0); // the empty item
    EXPECT_EQ(plan.GetCount(3), 2);
    EXPECT_EQ(plan.GetName(3), "d.xml");
    EXPECT_EQ(plan.GetFirst(0), 2);
    EXPECT_EQ(plan.GetFirst(1), 1); // unreadable: initial value
    EXPECT_EQ(plan.GetFirst(3), 1);
    EXPECT_EQ(plan.GetLast(0), 0);
    EXPECT_EQ(plan.Total(), 5);
    ASSERT_EQ(rec.messages.size(), 1u);
    const QString text = rec.messages[0].Text;
    EXPECT_TRUE(text.startsWith("Ошибка в файле options.txt")) << text.toStdString();
    for (const char* part :
         {"count_test: 'x'", "count_test: ''", "from_test: ''", "from_test: 'y'", "to_test: '1.5'"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST(TestPlan, AccessorsTotalAndSearch) {
    TArrayInt plan;
    EXPECT_EQ(plan.Add(3), 1);
    plan.Add(2);
    plan.Add(4);
    EXPECT_EQ(plan.Total(), 9);
    EXPECT_EQ(plan.IndexOfCount(2), 1);
    EXPECT_EQ(plan.IndexOfCount(7), -1);
    plan.SetFirst(7, 5); // outside the list: ignored
    plan.SetLast(-1, 5);
    plan.SetNeedTitle(3, false);
    plan.SetName(0, QString(300, 'n'));
    EXPECT_EQ(plan.GetName(0).size(), 255);
    plan.Clear();
    EXPECT_EQ(plan.Count(), 0);
}

TEST(TestPlan, RandomPermutationHoldsEveryNumberOnce) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TScriptedRandom random({}, seed);
        TArrayInt p;
        p.Add(99);
        p.RandomPermutation(5);
        ASSERT_EQ(p.Count(), 5);
        std::set<int> seen;
        for (int i = 0; i < 5; ++i)
            seen.insert(p.GetCount(i));
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    }
    TArrayInt q;
    q.Add(1);
    q.RandomPermutation(0);
    EXPECT_EQ(q.Count(), 1); // n <= 0 changes nothing
}

TEST(TestPlan, RandomPermutationEndsWithASourceThatRepeatsItself) {
    struct Stuck final : IRandomSource {
        int Random(int) override { return 0; }
    } stuck;
    IRandomSource* previous = sources::installRandom(&stuck);
    TArrayInt p;
    p.RandomPermutation(4);
    sources::installRandom(previous);
    ASSERT_EQ(p.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.GetCount(i), i);
}

// The journal's date keeps the system's own short format; C and POSIX have none, and the
// course is Russian.
TEST(TutorText, JournalDateFollowsTheSystemExceptForC) {
    const QDate d(2026, 12, 30);
    EXPECT_EQ(JournalDate(d, QLocale::c()), "30.12.2026");
    EXPECT_EQ(JournalDate(d, QLocale(QStringLiteral("POSIX"))), "30.12.2026");
    EXPECT_EQ(JournalDate(d, QLocale(QLocale::Russian, QLocale::Russia)), "30.12.2026");
    EXPECT_EQ(JournalDate(d, QLocale(QLocale::English, QLocale::UnitedStates)),
              QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QLocale::ShortFormat));
    EXPECT_EQ(JournalDate(d, QLocale(QLocale::German, QLocale::Germany)), "30.12.26");
}

TEST(TutorText, FormatsAndCuts) {
    EXPECT_EQ(FormatSeconds(3725), "01:02:05");
    EXPECT_EQ(FormatSeconds(125), "00:02:05");
    EXPECT_EQ(FormatSeconds(0), "00:00:00");
    EXPECT_EQ(FormatSeconds(-5), "00:00:00");
    // The clock takes the locale's separator.
    EXPECT_EQ(TimeSeparator(QLocale(QLocale::Russian)), ":");
    EXPECT_EQ(TimeSeparator(QLocale(QLocale::Finnish)), ".");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Finnish));
    EXPECT_EQ(FormatSeconds(3725), "01.02.05");
    QLocale::setDefault(previous);
    EXPECT_EQ(FormatText("<a href=\"%s\">%s</a> 100%%", {"x.htm", "y"}),
              "<a href=\"x.htm\">y</a> 100%");
    EXPECT_EQ(FormatText("%s and %s", {"one"}), "one and ");
    EXPECT_EQ(FormatText("no places", {"x"}), "no places");

    QString s = "a<ANS4>four</ans4>b<ans5>five</ans5>";
    EXPECT_TRUE(CutTagged(s, "<ans4>", "</ans4>"));
    EXPECT_EQ(s, "ab<ans5>five</ans5>");
    EXPECT_FALSE(CutTagged(s, "<ans6>", "</ans6>"));
    EXPECT_EQ(s, "ab<ans5>five</ans5>");

    TArrayStr page;
    EXPECT_EQ(page.Add("a"), 1);
    page.Add("b");
    EXPECT_EQ(page.Text(), "a\r\nb\r\n");
}
