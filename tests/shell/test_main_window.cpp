// The main window's command table, sound limit, return to the calling program and the
// tutor screens, on the sample course read from the source folder.
#include "controls/skControl.h"
#include "controls/skSpeedButton.h"
#include "engine/skFormat.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "shell/uMain.h"
#include "shell/uSound.h"
#include "support/DialogRecorder.h"
#include "support/Wait.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uShell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Plays the sound whenever the sound window comes up (as a click on its play button
// would), closes every other modal window at once, and keeps every message.
class PlayingSeam final : public dialogs::IDialogs {
public:
    PlayingSeam() { previous = dialogs::install(this); }
    ~PlayingSeam() override { dialogs::install(previous); }
    void message(dialogs::MsgKind, const QString& text, const QString&) override { texts << text; }
    int question(const QString&, const QString&) override { return dialogs::mrNo; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    int modalWindow(const QString& name) override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sound = qobject_cast<TfrmSound*>(w);
                sound && sound->objectName() == name && play) {
                ++soundShown;
                RHelpAction a;
                a.Command = QStringLiteral("play");
                sound->Engine()->RunAction(a);
            }
        return dialogs::mrOk;
    }
    QStringList texts;
    int soundShown = 0;
    bool play = true;

private:
    dialogs::IDialogs* previous = nullptr;
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        ASSERT_TRUE(WaitUntil(
            [&] { return main->Screen() == TfrmMain::TScreen::Instruction && !main->Busy(); }));
    }
    void TearDown() override {
        main.reset();
        SetAppDirOverride(QString());
        qputenv("XDG_DATA_HOME", oldData);
    }
    void Run(const QString& text) {
        RHelpAction a;
        a.Command = text;
        main->Engine()->RunAction(a);
    }
    bool WaitScreen(TfrmMain::TScreen s) {
        return WaitUntil([&] { return main->Screen() == s && !main->Busy(); });
    }
    TSkSpeedButton* Button(const char* name) {
        return main->Engine()->Registry().Find<TSkSpeedButton>(QLatin1String(name));
    }
    bool Visible(const char* name) {
        TSkSpeedButton* b = Button(name);
        return b && TSkControl::Of(b)->Visible();
    }
    bool Enabled(const char* name) {
        TSkSpeedButton* b = Button(name);
        return b && TSkControl::Of(b)->Enabled();
    }
    QString JournalText() {
        QFile f(hostfs::toNative(main->Tutor().Journal.JournalFile()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QTemporaryDir data;
    QByteArray oldData;
    PlayingSeam seam;
    std::unique_ptr<TfrmMain> main;
};

} // namespace

TEST_F(MainWindow, StartsOnTheInstructionScreenWithItsButtons) {
    for (const char* name : {"but_test_go", "but_no_test", "but_test_examen", "but_rep_test",
                             "but_examen", "but_diary", "but_instruction"})
        EXPECT_NE(Button(name), nullptr) << name;
    EXPECT_FALSE(main->Tutor().InTest);
    EXPECT_TRUE(Visible("but_test_go"));
    EXPECT_FALSE(Visible("but_test_examen"));
    EXPECT_FALSE(Visible("but_no_test"));
    EXPECT_FALSE(Visible("but_rep_test"));
    EXPECT_FALSE(Enabled("but_instruction"));
    EXPECT_FALSE(Enabled("but_diary")); // no journal yet
    EXPECT_EQ(main->PrintMode(), 2);
    EXPECT_TRUE(
        main->Html()->Viewer()->CurrentFile().endsWith("instruction.htm", Qt::CaseInsensitive));
    EXPECT_TRUE(seam.texts.isEmpty()) << seam.texts.join('\n').toStdString();
}

// The format table is the one list of the main window's commands: each has its row, and
// there is no row the table leaves out.
TEST_F(MainWindow, ItsCommandRowsAreTheFormatTablesRows) {
    QStringList table;
    for (const format::TCommandFormat& c : format::Commands())
        if (c.Owner == format::TOwner::MainWindow)
            table << QString::fromLatin1(c.Name);
    QStringList rows = main->Engine()->OwnerCommandNames();
    table.sort();
    rows.sort();
    EXPECT_EQ(rows, table);
}

TEST_F(MainWindow, OnlyTheFirstCommandOfTheTextRunsAndGotoTakesOnlyTwo) {
    struct Case {
        const char* text;
        bool generates;
        const char* message; // "" for none
    } cases[] = {
        {"test_go//go_examen", false, ""},
        {"goto*2", false, ""},
        {"show_test", false, ""},
        {"goto*3", false, "Неизвестная команда: goto"},
        {"no_such_command*x", false, "Неизвестная команда: no_such_command"},
        {"exec*calc.exe", false, "Неизвестная команда: exec"}, // a movie's fscommand
        {"go_examen", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Run("act_instruction");
        ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
        seam.texts.clear();
        Run(QString::fromLatin1(c.text));
        ASSERT_TRUE(WaitUntil([&] { return !main->Busy(); }));
        EXPECT_EQ(main->Tutor().InTest, c.generates);
        if (*c.message)
            EXPECT_EQ(seam.texts, QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(seam.texts.isEmpty()) << seam.texts.join('\n').toStdString();
    }
    // goto*2 and show_test press the test section's button and show the instruction.
    Run("goto*2");
    EXPECT_EQ(main->Screen(), TfrmMain::TScreen::Instruction);
}

TEST_F(MainWindow, ASoundPlaysTwiceThenTheLimitIsShown) {
    for (int i = 0; i < 3; ++i)
        Run("play*sound\\greeting.wav");
    EXPECT_EQ(seam.soundShown, 2);
    EXPECT_TRUE(seam.texts.contains(QStringLiteral("Количество прослушиваний закончилось")));
    EXPECT_EQ(main->PlayCounts().value("sound\\greeting.wav", -1), 0);
    // The count is per name, trimmed and without regard to case.
    seam.texts.clear();
    Run("play* SOUND\\Greeting.WAV ");
    EXPECT_EQ(seam.soundShown, 2);
    EXPECT_EQ(seam.texts.count(QStringLiteral("Количество прослушиваний закончилось")), 1);
}

TEST_F(MainWindow, ShowMainPassesThePlacementAndCloses) {
    struct Case {
        bool maximised;
        QChar first;
    } cases[] = {{false, '0'}, {true, '1'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximised);
        QString file, params;
        const auto old = SetShellOpenHook([&](const QString& f, const QString& p, const QString&) {
            file = f;
            params = p;
        });
        main->ReturnProgram = QStringLiteral("C:\\caller\\menu.exe");
        main->show();
        if (c.maximised)
            main->SkinFrame->Maximize();
        ASSERT_TRUE(WaitUntil([&] { return main->isMaximized() == c.maximised; }, 5000));
        Run("show_main");
        SetShellOpenHook(old);
        EXPECT_EQ(file, main->ReturnProgram);
        const QStringList fields = params.split('#');
        ASSERT_EQ(fields.size(), 5) << params.toStdString();
        EXPECT_EQ(fields[0], QString(c.first));
        EXPECT_FALSE(main->isVisible());
        if (c.maximised)
            main->SkinFrame->Restore();
    }
}

TEST_F(MainWindow, TheCountdownChecksTheTestByItselfAtZero) {
    main->Tutor().TimerMinutes = 1;
    // The test ticks the clock itself: the real one must not tick while a busy machine
    // loads the page.
    main->Timer().setInterval(24 * 3600 * 1000);
    main->ActionVariantExecute(1);
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Test));
    EXPECT_EQ(main->Tutor().TimerText(), QStringLiteral("00:01:00"));
    EXPECT_TRUE(main->Timer().isActive());
    EXPECT_TRUE(Visible("but_test_examen"));
    for (int i = 0; i < 59; ++i)
        main->TimerTimer();
    EXPECT_EQ(main->Screen(), TfrmMain::TScreen::Test);
    EXPECT_TRUE(main->Tutor().InTest);
    main->TimerTimer();
    // A click on the check button in the same moment must not check a second time.
    Run("test_examen");
    main->TimerTimer();
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Answer));
    EXPECT_FALSE(main->Timer().isActive());
    EXPECT_EQ(JournalText().count(QStringLiteral("<tr align=\"center\">")), 1);
    EXPECT_TRUE(Visible("but_rep_test"));
    EXPECT_FALSE(Visible("but_test_examen"));
    EXPECT_EQ(main->PrintMode(), 0);
    EXPECT_TRUE(Enabled("but_diary"));
}

TEST_F(MainWindow, RightAnswersFillOnlyInATestAndScoreInFull) {
    main->ActionSetAnversExecute(); // outside a test: nothing
    EXPECT_EQ(main->Screen(), TfrmMain::TScreen::Instruction);
    main->ActionVariantExecute(1);
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Test));
    main->ActionSetAnversExecute();
    // The fill is asynchronous; the check reads the page after it, in order.
    main->CheckTest();
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Answer));
    const int total = main->Tutor().QuestionCount;
    ASSERT_GT(total, 0);
    EXPECT_EQ(main->Tutor().RightCount, total);
    EXPECT_TRUE(JournalText().contains(QStringLiteral("<td>%1/%1</td> <td>5</td>").arg(total)))
        << JournalText().toStdString();

    Run("go_diary");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Journal));
    EXPECT_TRUE(Enabled("but_instruction"));
    EXPECT_EQ(main->PrintMode(), 2);
    EXPECT_NE(main->Html()->Viewer()->PopupMenu(), nullptr);
    Run("clear_diary");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Journal));
    EXPECT_FALSE(JournalText().contains(QStringLiteral("<tr align=\"center\">")));
    Run("act_instruction");
    ASSERT_TRUE(WaitScreen(TfrmMain::TScreen::Instruction));
    EXPECT_EQ(main->Html()->Viewer()->PopupMenu(), nullptr);
}

// A course that says nothing of save_pos opens where its window was last closed, kept on
// the screen; the place belongs to that course only.
TEST_F(MainWindow, OpensWhereItWasLastClosed) {
    main->show();
    ASSERT_TRUE(WaitUntil([&] { return main->isVisible(); }));
    const QRect area = main->screen()->availableGeometry();
    const QRect placed(area.left() + 40, area.top() + 30, main->width() + 20, main->height() + 10);
    main->setGeometry(placed);
    ASSERT_TRUE(WaitUntil([&] { return main->geometry() == placed; }));
    main.reset();
    main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
    EXPECT_EQ(main->geometry(), placed);

    // A place off every screen comes back inside the screen's area.
    main->setGeometry(
        QRect(area.right() + 500, area.bottom() + 500, placed.width(), placed.height()));
    main.reset();
    main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
    EXPECT_TRUE(area.contains(main->geometry()))
        << main->geometry().x() << "," << main->geometry().y();

    // Another course does not take it.
    main.reset();
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/example/"));
    main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
    EXPECT_NE(main->geometry().topLeft(), placed.topLeft());
}
