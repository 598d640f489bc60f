// The sample course's main window, built from its description files on disk.
#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "archive/uPakIniFile.h"
#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skTreeFile.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skCommand.h"
#include "engine/skFormat.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uHtmlViewer.h"
#include "shell/uMain.h"
#include "support/DialogRecorder.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uShell.h"
#include "util/uValues.h"

#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Opens the sample course's real main window for each test and records what would otherwise reach
// the user: messages and windows go to Dialogs, exit codes to Exits. The program folder and the
// exit function are process-wide, so SetUp replaces them before the window exists and TearDown
// puts them back after it is gone.
class SampleCourse : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
        PreviousExit = TSkForm::ExitProgram;
        // Commands that end the program would otherwise take the test process with them; here they
        // leave their exit code in the list.
        TSkForm::ExitProgram = [this](int code) { Exits << code; };
        Main = std::make_unique<TfrmMain>(QStringList{"courseplayer"});
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the replaced exit function and folder still hold, so
        // nothing it does on closing reaches the real ones.
        Main.reset();
        TSkForm::ExitProgram = PreviousExit;
        SetAppDirOverride(QString());
    }
    // Gives null both for an unknown name and for a control of another type, because qobject_cast
    // checks the type.
    template <class T> T* Find(const QString& name) {
        return qobject_cast<T*>(Main->Engine()->Registry().FindControl(name));
    }
    // Reads the label that the course's commands write to, which makes it the tests' view of what
    // a command did. The description must have a label_status, as the result is used unchecked.
    QString Status() { return Find<TSkLabel>("label_status")->FullCaption; }

    // Declared before Main and thus constructed earlier, so it is already there when SetUp builds
    // the window.
    DialogRecorder Dialogs;
    std::unique_ptr<TfrmMain> Main;
    std::function<void(int)> PreviousExit;
    QList<int> Exits;
};

TEST_F(SampleCourse, MainWindowHasEveryBasicKindAndItsOwnCaptionBar) {
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    TSkStract* e = Main->Engine();
    // At least one control of each listed kind must be registered; the failure message gives the
    // type word of the missing one.
    for (TKind k : {TKind::Button, TKind::SpButton, TKind::Panel, TKind::ParentPanel, TKind::Split,
                    TKind::Label, TKind::TrackBar, TKind::ListBox, TKind::ScrollBox, TKind::EditBox,
                    TKind::CheckBox, TKind::RButton, TKind::ProgressBar, TKind::ComboBox,
                    TKind::Pic, TKind::SpinEdit, TKind::PopMenu})
        EXPECT_FALSE(e->Registry().KindList(k).empty()) << TypeOfKind(k).toStdString();
    EXPECT_FALSE(Main->SkinFrame->CaptionVisible());
    EXPECT_EQ(Status(), "Готово"); // the window's action ran at the end of the build
    EXPECT_EQ(Main->windowTitle(), "Реки и озёра России");
    auto* close = Find<QWidget>("but_close");
    EXPECT_EQ(close->parentWidget(), Find<QWidget>("caption_bar"));
    EXPECT_EQ(SkCtl(close)->Anchors(), akRight | akTop);
    EXPECT_EQ(Find<QWidget>("list_sections")->parentWidget(), Find<QWidget>("panel_left"));
}

// Each key is pressed once and must act once. A second run would show as two entries in shell or
// two exit codes in Exits.
TEST_F(SampleCourse, HotKeysRunOnce) {
    QTest::keyClick(Main.get(), Qt::Key_F2);
    EXPECT_EQ(Status(), "Разделы открываются двойным щелчком, тест — кнопкой «Тестирование»");
    QTest::keyClick(Main.get(), Qt::Key_M, Qt::ControlModifier);
    TSkPopMenu* menu = Main->Engine()->Registry().Find<TSkPopMenu>("menu_main");
    EXPECT_TRUE(menu->isVisible());
    auto* button = Find<QWidget>("but_menu"); // under its button, with no message on the way
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    // An open popup menu holds the keyboard in Qt, so it is closed before the next hot keys are
    // sent.
    menu->hide();
    QStringList shell;
    const TShellOpenHook previous =
        SetShellOpenHook([&](const QString& f, const QString&, const QString&) { shell << f; });
    QTest::keyClick(Main.get(), Qt::Key_F1);
    // Put back before the assertion, which leaves the test when it fails; the hook refers to the
    // local list and must not remain installed after it.
    SetShellOpenHook(previous);
    ASSERT_EQ(shell.size(), 1);
    EXPECT_FALSE(hostfs::resolveExisting(shell[0]).isEmpty()); // the help file beside the program
    QTest::keyClick(Main.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Exits, QList<int>({0}));
}

TEST_F(SampleCourse, ButtonsShowAndHidePanelsAndTheCheckBoxEnablesControls) {
    auto* left = Find<TSkSpeedButton>("but_left");
    auto* panel = Find<QWidget>("panel_left");
    EXPECT_TRUE(left->Down());
    // The splitter follows its panel, and the button's Down state follows the panel's visibility,
    // through a full cycle of hiding and showing.
    left->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(Find<QWidget>("split_left")->isHidden());
    EXPECT_FALSE(left->Down());
    left->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(left->Down());

    auto* tools = Find<QWidget>("panel_tools");
    EXPECT_TRUE(tools->isHidden()); // the page gets the room until the learner asks
    Find<TSkSpeedButton>("but_tools")->click();
    EXPECT_FALSE(tools->isHidden());
    // The tools panel has a second button that hides it, apart from the one that opened it.
    Find<TSkButton>("but_hide_tools")->click();
    EXPECT_TRUE(tools->isHidden());
    Find<TSkSpeedButton>("but_tools")->click();

    EXPECT_FALSE(Find<QWidget>("edit_name")->isEnabled());
    Find<TSkCheckBox>("check_options")->click();
    EXPECT_TRUE(Find<QWidget>("edit_name")->isEnabled());
    EXPECT_TRUE(Find<QWidget>("combo_level")->isEnabled());
    // The box's new state reaches its command as 1 and ends up in the status text.
    EXPECT_EQ(Status(), "Дополнительно: 1");

    // A section opens its page under its title, which the instruction screen had hidden.
    auto* title = Find<QWidget>("label_title");
    EXPECT_TRUE(title->isHidden());
    auto* list = Find<TSkListBox>("list_sections");
    // The index is set from code, and the click is then passed to the engine by hand to run the
    // list's action for that item. Index 2 is the third section.
    list->SetItemIndex(2);
    Main->Engine()->OnControlClick(list);
    EXPECT_TRUE(Main->Html()->Viewer()->CurrentFile().endsWith("content\\rivers\\great.htm"));
    EXPECT_FALSE(title->isHidden());
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(SampleCourse, AboutDialogClosesWithItsResult) {
    // Stays -1 if the window never appears or never reports that it closed.
    int result = -1;
    // The click on but_about does not return until the modal window closes, so the code that
    // closes it has to be queued beforehand. It runs from the event loop once the window is up.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TSkForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // The result is read when the window reports its closing, after but_cancel has set it.
        QObject::connect(w, &TSkForm::Closed, [&result, w] { result = w->ModalResult; });
        if (auto* cancel = w->findChild<TSkButton*>("but_cancel"))
            cancel->click();
    });
    Find<TSkButton>("but_about")->click();
    EXPECT_EQ(Dialogs.windows, QStringList({"about"}));
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(SampleCourse, ReadOpensThePageInAReadingWindow) {
    QString caption;
    bool hasView = false;
    // The window opens once its page has loaded; close it as soon as it is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TSkForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Stopped before the click, so that no further tick finds the same window while it is
        // closing.
        poll.stop();
        caption = w->windowTitle();
        hasView = w->findChild<QWidget*>("html") != nullptr;
        if (auto* close = w->findChild<TSkButton*>("but_close_read"))
            close->click();
    });
    poll.start(10);
    // Returns after the reading window has closed, so caption and hasView are already filled in by
    // the timer when they are checked.
    Find<TSkSpeedButton>("but_read")->click();
    EXPECT_EQ(caption, "Чтение");
    EXPECT_TRUE(hasView);
    EXPECT_EQ(Dialogs.windows, QStringList({"read"}));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

// These names are a contract between the course's description and the program: a control that is
// renamed or given another kind makes its typed lookup return null.
TEST_F(SampleCourse, TheTutorFindsItsControlsByNameAndKind) {
    TSkStract* e = Main->Engine();
    EXPECT_NE(FindHtml(*e, "html"), nullptr);
    EXPECT_NE(e->Registry().Find<TSkPopMenu>("menu_html"), nullptr);
    for (const char* label : {"label_timer", "label_title"})
        EXPECT_NE(e->Registry().Find<TSkLabel>(label), nullptr) << label;
    for (const char* button : {"but_test_go", "but_no_test", "but_test_examen", "but_rep_test",
                               "but_examen", "but_diary", "but_instruction"})
        EXPECT_NE(e->Registry().Find<TSkSpeedButton>(button), nullptr) << button;
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

// Every command string the course binds (controls, menus, hot keys, the section list and
// the command links of its pages) runs: the engine's own commands find their controls and
// pages, and what it hands on is a command of the main window, whose files exist. None
// ends in a box showing a command's name.
TEST_F(SampleCourse, EveryCommandTheCourseBindsIsOneTheProgramRuns) {
    QStringList commands;
    const TPakIniFile ini("struct_main.txt");
    for (const QString& section : ini.Sections()) {
        const QString type = ini.ReadString(section, "type", "").toLower();
        const QString action = ini.ReadString(section, "action", "");
        if (type == "pop_menu") {
            // A menu's action holds several commands separated by ';', and empty pieces are
            // dropped.
            commands << action.split(';', Qt::SkipEmptyParts);
        } else if (type == "hot_key") {
            // Apart from type, each entry of a hot key section is a key. The command is everything
            // after the first '*', so a value "F2*a*b" would give "a*b".
            for (const auto& [key, value] : ini.SectionValues(section))
                if (key.toLower() != "type")
                    commands << value.section('*', 1);
        } else if (type == "list_box") {
            // The part of a list line after "#;#" is the argument put into the list's action,
            // giving one complete command per line.
            for (const QString& line : LoadPackStrings(ini.ReadString(section, "load", "")))
                commands << InsertArg(action, line.section("#;#", 1), true);
        } else if (type == "tree_ex" || type == "tree") {
            for (const treefile::TNode& n :
                 treefile::Load(ini.ReadString(section, "load", "")).Nodes)
                if (!n.Link.isEmpty())
                    commands << InsertArg(action, n.Link, true);
        } else if (!action.isEmpty()) {
            commands << action;
        }
    }
    // Takes the text between the '$' and the closing quote: href="$a*b" gives "a*b". Links without
    // '$' are ordinary ones and do not match.
    static const QRegularExpression link(R"re(href="\$([^"]*)")re");
    QDirIterator pages(COURSE_SOURCE_DIR "/courses/sample", {"*.htm"}, QDir::Files,
                       QDirIterator::Subdirectories);
    int links = 0;
    while (pages.hasNext()) {
        const QString page =
            QDir(COURSE_SOURCE_DIR "/courses/sample").relativeFilePath(pages.next());
        // The page is loaded by its path inside the course, written with backslashes. The count
        // goes up in the loop's step, once for each link found.
        for (auto m = link.globalMatch(LoadPackText(QString(page).replace('/', '\\'))); m.hasNext();
             ++links)
            commands << m.next().captured(1);
    }
    // A floor that keeps the test from passing quietly if the folder or the pattern stopped
    // matching.
    EXPECT_GE(links, 6);
    // The program's end comes last.
    std::stable_partition(commands.begin(), commands.end(),
                          [](const QString& c) { return !c.startsWith("form_close"); });

    // The main window's commands, as the format table lists them, are noted instead of run.
    QStringList mainCommands;
    QStringList handed;
    std::vector<TOwnerCommand> noting;
    for (const format::TCommandFormat& c : format::Commands())
        if (c.Owner == format::TOwner::MainWindow) {
            mainCommands << QString::fromLatin1(c.Name);
            noting.push_back({c.Name, [&](TCommandCall& call) { handed << call.Action.Command; }});
        }
    // The last argument takes commands that are not in the list. They are noted as well, so that
    // an unknown name is caught by the check against mainCommands further down.
    Main->Engine()->SetOwnerCommands(format::TOwner::MainWindow, std::move(noting),
                                     [&](TCommandCall& call) { handed << call.Action.Command; });
    // Commands that would open something through the system's shell do nothing during the run.
    const TShellOpenHook previous = SetShellOpenHook([](auto&&...) {});
    for (const QString& text : commands) {
        SCOPED_TRACE(text.toStdString());
        Dialogs.windowResults = {dialogs::mrOk}; // a window opened by form_show closes at once
        // If the list has not grown after the run, the engine dealt with the command itself and
        // there is nothing more to check.
        const qsizetype before = handed.size();
        Main->Engine()->RunCommand(text);
        if (auto* menu = qobject_cast<QWidget*>(QApplication::activePopupWidget()))
            menu->hide();
        EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
        // Cleared so that one command's message does not fail all those after it.
        Dialogs.messages.clear();
        if (handed.size() == before)
            continue;
        const TSkCommand c(handed.last());
        const QString name = c[0].Name, arg = c[0].Args.value(0);
        // Besides the names in the format table, goto is accepted when its first argument is 2.
        EXPECT_TRUE(mainCommands.contains(name) || (name == "goto" && arg == "2"))
            << name.toStdString();
        if (name == "play") {
            // A played file must lie on disk in the program folder, while a page to read is looked
            // up through the pack functions.
            EXPECT_TRUE(hostfs::fileExists(AppDir() + arg)) << arg.toStdString();
        }
        if (name == "read") {
            EXPECT_TRUE(PackFileExists(arg)) << arg.toStdString();
        }
    }
    SetShellOpenHook(previous);
    EXPECT_GE(handed.size(), 10);
    const auto ends = std::count_if(commands.begin(), commands.end(),
                                    [](const QString& c) { return c.startsWith("form_close"); });
    // The list must hold as many zeros as there are form_close commands, so each of them ended the
    // program once with code 0.
    EXPECT_EQ(Exits, QList<int>(ends, 0)); // the caption's close button and the menu's Выход
}

} // namespace
