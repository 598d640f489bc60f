// A running test in the main window, on the sample course: the warning before the time is
// up, more time on the learner's asking, the timer's announcements, and the question asked
// before a test with answers is left.
#include "controls/skForm.h"
#include "controls/skLabel.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "html/uTestForms.h"
#include "shell/uMain.h"
#include "support/DialogRecorder.h"
#include "support/Wait.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Brings up a real main window for each test and drives it by command names, page scripts and
// hand-made timer ticks, then reads the outcome back from the tutor, the page, the journal file
// and the recorded dialogs. StartTest must come before TickTo and AnswerOne, since both work on a
// running test. Page work is asynchronous, so the helpers wait on a condition with a time limit
// instead of assuming that a command has finished. Whatever SetUp changes process-wide is put back
// in TearDown.
class RunningTest : public ::testing::Test {
protected:
    // The data directory and the course folder are set before the window is constructed, so that
    // it starts with them. The exit hook is replaced by a counter because really ending the
    // program would end the test run too.
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        main->resize(1000, 720);
        main->show();
        ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
        oldExit = TSkForm::ExitProgram;
        TSkForm::ExitProgram = [this](int) { ++exits; };
    }
    // The window is destroyed while the course folder and data directory are still overridden. The
    // stock of yes answers is there for questions asked on the way out, as a test may still be
    // running with answers in it.
    void TearDown() override {
        TSkForm::ExitProgram = oldExit;
        rec.answers.assign(8, dialogs::mrYes); // let the window go
        main.reset();
        SetAppDirOverride(QString());
        qputenv("XDG_DATA_HOME", oldData);
    }
    void Run(const char* text) {
        RHelpAction a;
        a.Command = QString::fromLatin1(text);
        main->Engine()->RunAction(a);
    }
    // Matching the screen alone is not enough: the window must also have stopped being busy. False
    // means 20 seconds passed without both being true at once.
    bool WaitScreen(TfrmMain::TScreen s) {
        return WaitUntil([&] { return main->Screen() == s && !main->Busy(); }, 20000);
    }
    // The countdown is driven by hand: each call is one tick.
    void StartTest(int moreCount = 1, int moreMinutes = 5) {
        // The allowance of extra time is set before go_examen, so the test starts under it.
        // Stopping the timer afterwards keeps real seconds from changing the countdown between
        // steps.
        TTutorOptions o = main->Tutor().Options();
        o.MoreTimeCount = moreCount;
        o.MoreTimeMinutes = moreMinutes;
        main->Tutor().SetOptions(o);
        Run("go_examen");
        ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Test));
        main->Timer().stop();
    }
    // Sets the clock one second above the target and lets a single tick take it down, so
    // TickTo(60) starts from 61. The seconds skipped over get no tick, and no warning or
    // announcement of theirs happens.
    void TickTo(int secondsLeft) {
        main->Tutor().SecondsLeft = secondsLeft + 1;
        main->TimerTimer();
        main->Timer().stop();
    }
    // Makes the callback-style script call synchronous by waiting for its result. After a timeout
    // the failure is recorded and an invalid QVariant returned, which reads as an empty string.
    QVariant Page(const QString& js) {
        QVariant out;
        bool done = false;
        main->Html()->Viewer()->RunHelperScript(js, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return done; }, 20000));
        return out;
    }
    QString WarningText() {
        // Gives the role and the text joined by a bar, or an empty string when the element is
        // absent; the tests take empty to mean that no warning is shown.
        return Page("(function(){var d=document.getElementById('course-time-warning');"
                    "return d ? d.getAttribute('role') + '|' + d.textContent : '';})()")
            .toString();
    }
    QString LiveText() {
        return Page("(function(){var d=document.getElementById('course-live');"
                    "return d ? d.getAttribute('aria-live') + '|' + d.textContent : '';})()")
            .toString();
    }
    // Checks the first radio button on the page, addressed by its index and id as just read. On a
    // page without one, filled stays false and the wait fails.
    void AnswerOne() {
        bool filled = false;
        ReadTestControls(*main->Html()->Viewer(), [&](const std::vector<TFormControl>& c) {
            for (size_t i = 0; i < c.size(); ++i)
                if (c[i].kind == TFormControl::Kind::Radio) {
                    TControlFill f;
                    f.Index = int(i);
                    f.Id = c[i].Id;
                    f.kind = c[i].kind;
                    f.Checked = true;
                    FillTestControls(*main->Html()->Viewer(), {f}, [&] { filled = true; });
                    return;
                }
        });
        ASSERT_TRUE(WaitUntil([&] { return filled; }, 20000));
    }
    // Counts rows by their opening tag. A journal that cannot be opened counts as 0, so callers
    // compare the numbers before and after.
    int JournalRows() {
        QFile f(hostfs::toNative(main->Tutor().Journal.JournalFile()));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count("<tr align=\"center\">"));
    }
    // The recorder keeps its messages for the whole test, so this total only grows; callers look
    // at the difference.
    int Questions() {
        int n = 0;
        for (const auto& m : rec.messages)
            n += m.Text == QStringLiteral("Тест не проверен. Прервать тест?");
        return n;
    }

    DialogRecorder rec;
    QTemporaryDir data;
    QByteArray oldData;
    std::unique_ptr<TfrmMain> main;
    std::function<void(int)> oldExit;
    int exits = 0;
};

} // namespace

TEST_F(RunningTest, AMinuteBeforeTheEndAWarningIsShownAndMoreTimeMayBeAsked) {
    StartTest(1, 5);
    TickTo(61);
    EXPECT_EQ(WarningText(), "");
    TickTo(60);
    ASSERT_TRUE(WaitUntil([&] { return !WarningText().isEmpty(); }, 20000));
    // textContent runs the link's words straight on after the sentence, hence no space between
    // them.
    EXPECT_EQ(WarningText(), "alert|Осталась 1 минута. Проверьте ответы, пока идёт время."
                             "Добавить 5 минут");
    if (const QString dir = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR"); !dir.isEmpty()) {
        // The condition is never true, so this simply lets 800 ms pass.
        WaitUntil([] { return false; }, 800); // the warning painted
        main->grab().save(dir + "/time_warning.png");
    }
    // The link in the warning is a command link the page view runs: a click on it asks.
    const QString link = Page("document.querySelector('#course-time-warning a')"
                              ".getAttribute('href')")
                             .toString();
    EXPECT_EQ(link, "$more_time");
    Page("document.querySelector('#course-time-warning a').click(); true");
    // 60 seconds left plus 5 minutes is 360, announced below as 6 minutes.
    ASSERT_TRUE(WaitUntil([&] { return main->Tutor().SecondsLeft == 360; }, 20000));
    EXPECT_EQ(main->Tutor().MoreTimeLeft(), 0);
    ASSERT_TRUE(WaitUntil([&] { return WarningText().isEmpty(); }, 20000));
    EXPECT_EQ(LiveText(), "polite|Осталось 6 минут");
    // Asked once, as the course allows: the next warning has no link and asking does nothing.
    Run("more_time");
    EXPECT_EQ(main->Tutor().SecondsLeft, 360);
    TickTo(60);
    ASSERT_TRUE(WaitUntil([&] { return !WarningText().isEmpty(); }, 20000));
    EXPECT_EQ(WarningText(), "alert|Осталась 1 минута. Проверьте ответы, пока идёт время.");
    // At zero the test is checked once, whatever comes after.
    const int rows = JournalRows();
    // The tick to zero and both commands come before any waiting, so they compete to finish the
    // same test; one new journal row shows that it was checked once.
    TickTo(0);
    Run("more_time");
    Run("test_examen");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Answer));
    EXPECT_EQ(JournalRows(), rows + 1);
    EXPECT_EQ(main->Tutor().SecondsUsed(), 25 * 60); // 20 minutes and the 5 given
}

TEST_F(RunningTest, ACourseWithoutMoreTimeWarnsWithoutALink) {
    // The count decides, not the minutes: 0 times 5 minutes offers nothing.
    StartTest(0, 5);
    TickTo(60);
    ASSERT_TRUE(WaitUntil([&] { return !WarningText().isEmpty(); }, 20000));
    EXPECT_EQ(WarningText(), "alert|Осталась 1 минута. Проверьте ответы, пока идёт время.");
    Run("more_time");
    EXPECT_EQ(main->Tutor().SecondsLeft, 60);
}

TEST_F(RunningTest, TheTimerLabelSaysTheTimeLeftAndAnnouncesTheLastMinutes) {
    StartTest();
    TSkLabel* label = main->Engine()->Registry().Find<TSkLabel>(QStringLiteral("label_timer"));
    ASSERT_NE(label, nullptr);
    QStringList said;
    QObject::connect(main.get(), &TfrmMain::TimeAnnounced,
                     [&](const QString& text) { said << text; });
    // Minutes are rounded up: 601 seconds is 11 minutes, 600 is 10. Near the end seconds are
    // named, 41 rounded up to 50 but 7 given exactly. Only 600, 300 and 60 are announced; 120 is
    // not.
    struct Tick {
        int left;
        const char* name; // the label's accessible name after the tick
        bool announced;
    } ticks[] = {
        {601, "Осталось 11 минут", false}, {600, "Осталось 10 минут", true},
        {599, "Осталось 10 минут", false}, {301, "Осталось 6 минут", false},
        {300, "Осталось 5 минут", true},   {299, "Осталось 5 минут", false},
        {120, "Осталось 2 минуты", false}, {60, "Осталась 1 минута", true},
        {59, "Осталась 1 минута", false},  {41, "Осталось 50 секунд", false},
        {7, "Осталось 7 секунд", false},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.left);
        const qsizetype before = said.size();
        TickTo(t.left);
        EXPECT_EQ(label->accessibleName(), QString::fromUtf8(t.name));
        EXPECT_EQ(said.size(), before + (t.announced ? 1 : 0));
        // The size is checked again because last() must not be called on an empty list when an
        // expected announcement is missing.
        if (t.announced && said.size() > before)
            EXPECT_EQ(said.last(), label->accessibleName());
    }
    EXPECT_EQ(said, (QStringList{"Осталось 10 минут", "Осталось 5 минут", "Осталась 1 минута"}));
    // The page's live region says the same, but for the warning's own alert.
    TickTo(300);
    ASSERT_TRUE(WaitUntil([&] { return LiveText() == "polite|Осталось 5 минут"; }, 20000));
}

TEST_F(RunningTest, LeavingATestWithAnswersAsksFirst) {
    // Without an answer nothing is asked.
    StartTest();
    Run("act_instruction");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
    EXPECT_EQ(Questions(), 0);

    // "close" stands for the window's own close(); the other names are run as commands. The rows
    // share one window, so each begins where the previous one ended.
    struct Case {
        const char* how;
        int answer;
        bool leaves;
    } cases[] = {
        {"act_instruction", dialogs::mrNo, false},
        {"act_instruction", dialogs::mrYes, true},
        {"close", dialogs::mrNo, false},
        {"form_close", dialogs::mrNo, false},
        {"form_close", dialogs::mrYes, true},
        // A new test (the start key, a variant's key) or the journal would drop the
        // answers as well.
        {"go_examen", dialogs::mrNo, false},
        {"go_examen", dialogs::mrYes, true},
        {"go_diary", dialogs::mrNo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.leaves ? " yes" : " no"));
        if (!main->isVisible())
            main->show();
        // After a refusal the old test is still on and is used again; a new one is started only if
        // the row before left the test screen.
        if (main->Screen() != TfrmMain::TScreen::Test)
            StartTest();
        // Needed in each row, as an accepted go_examen leaves a fresh test without answers, which
        // would be left without a question.
        AnswerOne();
        const int asked = Questions();
        const int exited = exits;
        // Replaces what is left of earlier replies, so this row's question gets this row's answer.
        rec.answers = {c.answer};
        if (std::string(c.how) == "close")
            EXPECT_EQ(main->close(), c.leaves);
        else
            Run(c.how);
        EXPECT_EQ(Questions(), asked + 1);
        if (!c.leaves) {
            EXPECT_EQ(main->Screen(), TfrmMain::TScreen::Test);
            EXPECT_TRUE(main->Tutor().InTest);
            EXPECT_TRUE(main->isVisible());
            EXPECT_EQ(exits, exited);
        } else if (std::string(c.how) == "form_close") {
            EXPECT_FALSE(main->isVisible());
            // The hook from SetUp only counts, so the window is hidden but alive and the next row
            // can show it again.
            EXPECT_EQ(exits, exited + 1);
        } else if (std::string(c.how) == "go_examen") {
            ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Test));
        } else {
            ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
        }
    }
    // Out of a test the window closes without a word (the test closed last is still on).
    main->show();
    // The refused go_diary left a test with an answer in it, so going to the instruction asks once
    // more. The count is taken after that, to cover only the close.
    rec.answers = {dialogs::mrYes};
    Run("act_instruction");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
    const int asked = Questions();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(Questions(), asked);
}
