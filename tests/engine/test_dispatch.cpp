// The dispatcher: built-in commands, what the owner receives, the values controls put
// into their actions, modal windows.
#include "EngineFixture.h"

#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "controls/skListBox.h"
#include "controls/skPanel.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "util/uShell.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

namespace {

using Dispatch = EngineFixture;

// The label shows which built-in commands ran: a test sends label*lbl*text and reads the caption
// back. The panel, button and speed button are there for commands that need a target.
const char* const Window = "[main]\ntype=form\n[lbl]\ntype=label\n[p]\ntype=panel\n"
                           "[b]\ntype=button\nleft=20\ntop=30\nwidth=80\nheight=25\n"
                           "[sb]\ntype=sp_button\n";

// Built-in commands run from the left until one is not built in; from there the string goes to the
// owner in one piece. The first command handed over is rebuilt, with its name in lower case and
// empty arguments dropped, while the text after it stays as written: go**b//x*1**2 arrives as
// go*b//x*1**2.
TEST_F(Dispatch, OwnerReceivesTheFirstCommandThatIsNotBuiltInWithTheRest) {
    TSkStract& e = Build(Window);
    const struct {
        const char* Text;
        QStringList Handed;
        const char* Label;
    } cases[] = {
        {"nil", {}, ""},
        {"nil//go_diary", {"go_diary"}, ""},
        {"label*lbl*Hello//resize_form*800*600//label*lbl*Bye",
         {"resize_form*800*600//label*lbl*Bye"},
         "Hello"},
        {"Go_Page*html*Content\\A.htm", {"go_page*html*Content\\A.htm"}, ""},
        {"go**b//x*1**2", {"go*b//x*1**2"}, ""},
        {"//LABEL*lbl*Up//", {}, "Up"},
        {"*skipped//label*lbl*Two", {}, "Two"},
    };
    // One window serves all the cases, so the record and the caption are reset or an earlier case
    // would answer for a later one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Handed.clear();
        Find<TSkLabel>("lbl")->SetFullCaption("");
        e.RunCommand(c.Text);
        EXPECT_EQ(Handed, c.Handed);
        EXPECT_EQ(Find<TSkLabel>("lbl")->FullCaption, c.Label);
    }
    EXPECT_TRUE(Dialogs.messages.empty());
}

// An owner's rows get the command parsed once, with the rest of the string as what they
// were handed; a name the format table does not give that owner is no row; a command that is
// no row goes to the owner's other-command row, or without one to OnAction.
TEST_F(Dispatch, OwnerRowsRunTheirCommandAndTheRestIsTheOwners) {
    TSkStract& e = Build(Window);
    // What a row saw in one call. The defaulted comparison lets whole vectors of runs be compared,
    // so order and number of calls are checked along with their contents.
    struct TRun {
        QString Row, Handed, A0, A1;
        QStringList Args;
        bool operator==(const TRun&) const = default;
    };
    std::vector<TRun> runs;
    // Makes a handler that records its call under the given row name. The handlers keep a
    // reference to runs, so runs has to be alive whenever the engine runs a command.
    auto note = [&runs](const char* row) {
        return [&runs, row](TCommandCall& c) {
            runs.push_back({row, c.Action.Command, c.A0, c.A1, c.Command.Args});
        };
    };
    // The last argument is the other-command row. It takes the commands that match no accepted
    // row, which includes no_such_row although a handler is offered for it here.
    e.SetOwnerCommands(format::TOwner::MainWindow,
                       {{"play", note("play")}, {"goto", note("goto")}, {"no_such_row", note("x")}},
                       note("other"));
    EXPECT_EQ(e.OwnerCommandNames(), QStringList({"play", "goto"}));
    const struct {
        const char* Text;
        std::vector<TRun> Runs;
        const char* Label;
    } cases[] = {
        {"label*lbl*Before//PLAY*sound\\a.wav//label*lbl*After",
         {{"play", "play*sound\\a.wav//label*lbl*After", "sound\\a.wav", "", {"sound\\a.wav"}}},
         "Before"},
        {"goto**2*x", {{"goto", "goto*2*x", "2", "x", {"2", "x"}}}, ""},
        {"no_such_row*1//play", {{"other", "no_such_row*1//play", "1", "", {"1"}}}, ""},
        {"nil//label*lbl*Only", {}, "Only"},
    };
    // Once a row has been called the dispatcher stops: in the first case the caption stays
    // "Before", since the label command behind PLAY is part of what the owner was handed. In the
    // second, goto**2*x loses its empty argument, so A0 is "2" and A1 is "x".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        runs.clear();
        Handed.clear();
        Find<TSkLabel>("lbl")->SetFullCaption("");
        e.RunCommand(c.Text);
        EXPECT_EQ(runs, c.Runs);
        EXPECT_TRUE(Handed.isEmpty()); // OnAction hears nothing while the owner has rows
        EXPECT_EQ(Find<TSkLabel>("lbl")->FullCaption, c.Label);
    }
    // Rows without an other-command row: the rest goes to OnAction as before.
    e.SetOwnerCommands(format::TOwner::MainWindow, {{"play", note("play")}});
    // This second table replaces the first. go_page has no row in it, so the whole string goes to
    // OnAction, and the play at its end is not picked out although it has a row.
    runs.clear();
    e.RunCommand("go_page*html*a.htm//play");
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(Handed, QStringList{"go_page*html*a.htm//play"});
    EXPECT_TRUE(Dialogs.messages.empty());
}

TEST_F(Dispatch, WithoutAnOwnerCommandsThatAreNotBuiltInAreDroppedSilently) {
    // With an owner, go_examen would end the run and take the label command along. Without one it
    // is skipped and the run goes on to the next command.
    TSkStract& e = Build(Window, false);
    e.RunCommand("go_examen//label*lbl*After");
    EXPECT_EQ(Find<TSkLabel>("lbl")->FullCaption, "After");
    EXPECT_TRUE(Dialogs.messages.empty());
}

TEST_F(Dispatch, TheOwnerGetsTheRaisingControlsPlace) {
    TSkStract& e = Build("[main]\ntype=form\n[b]\ntype=button\nleft=20\ntop=30\nwidth=80\n"
                         "height=25\naction=own*1\n");
    // The test puts its own OnAction in place to keep the whole action, sender and place included,
    // and not just the command text.
    RHelpAction got;
    e.OnAction = [&](const RHelpAction& a) { got = a; };
    auto* b = Find<TSkButton>("b");
    b->click();
    EXPECT_EQ(got.Command, "own*1");
    EXPECT_EQ(got.Sender, b);
    EXPECT_EQ(got.Height, 25);
    // The place is in screen coordinates, not the left=20 and top=30 of the description, so an
    // owner can open something beside the control without knowing its window.
    EXPECT_EQ(QPoint(got.X, got.Y), b->mapToGlobal(QPoint(0, 0)));
}

// Where an action holds the word insert, the value takes its place: count*insert with 7 gives
// count*7. Without that word the kinds differ: spin and combo boxes run the action unchanged,
// while list and check boxes add the value at the end, so show becomes show*p2 and opt becomes
// opt*1.
TEST_F(Dispatch, ControlsPutTheirValueIntoTheirAction) {
    Write("combo.txt", "Moscow;msk\nKiev;kiev\n");
    Write("list.txt", "One#;#p1\nTwo#;#p2\nEmpty\n");
    const QString dir = hostfs::fromNative(Dir.path());
    TSkStract& e = Build(
        "[main]\ntype=form\n"
        "[spin1]\ntype=spin_edit\naction=count*insert\n[spin2]\ntype=spin_edit\naction=count\n"
        "[combo1]\ntype=combo_box\nload=" +
        dir +
        "\\combo.txt\naction=go*insert\n"
        "[combo2]\ntype=combo_box\nload=" +
        dir +
        "\\combo.txt\naction=go\n"
        "[list1]\ntype=list_box\nload=" +
        dir +
        "\\list.txt\naction=show\n"
        "[list2]\ntype=list_box\nload=" +
        dir +
        "\\list.txt\naction=show*insert*x\n"
        "[chk]\ntype=check_box\naction=opt\nenable_control=Edit1;lbl;ghost\n"
        "[chk2]\ntype=check_box\naction=opt*insert*x\n"
        "[edit1]\ntype=edit_box\naction=typed\n[lbl]\ntype=label\n");
    Handed.clear();
    auto* spin1 = Find<TSkSpinEdit>("spin1");
    // Setting the value runs the action by itself, so spin1 needs no click; spin2 is run through
    // OnControlClick to show an action without insert.
    spin1->SetValue(7);
    e.OnControlClick(Find<QObject>("spin2"));
    EXPECT_EQ(Handed, QStringList({"count*7", "count"}));

    Handed.clear();
    for (const char* name : {"combo1", "combo2"}) {
        auto* box = Find<TSkComboBox>(name);
        // Changing the index from code does not emit activated, which Qt keeps for the user's
        // choice, so the test emits it by hand.
        box->setCurrentIndex(1);
        emit box->activated(1); // as when the user picks the item
    }
    // Loading the list again runs the combo's action with the first item, which is where the final
    // go*msk comes from.
    e.RunCommand("combo_load*combo1*" + dir + "\\combo.txt");
    EXPECT_EQ(Handed, QStringList({"go*kiev", "go", "go*msk"}));

    Handed.clear();
    auto* list1 = Find<TSkListBox>("list1");
    auto* list2 = Find<TSkListBox>("list2");
    e.OnControlClick(list1); // nothing selected: nothing runs
    list1->SetItemIndex(1);
    e.OnControlClick(list1);
    list2->SetItemIndex(0);
    e.OnControlClick(list2);
    list2->SetItemIndex(2); // an item without a value runs nothing
    e.OnControlClick(list2);
    EXPECT_EQ(Handed, QStringList({"show*p2", "show*p1*x"}));

    Handed.clear();
    auto* chk = Find<TSkCheckBox>("chk");
    // The first click hands over opt*1 and enables the listed controls, the second hands over
    // opt*0 and disables them. The list says Edit1 and the section edit1, so names are matched
    // without regard to case.
    chk->click(); // checked
    EXPECT_TRUE(Find<QWidget>("edit1")->isEnabled());
    chk->click();
    EXPECT_FALSE(Find<QWidget>("edit1")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("lbl")->isEnabled());
    Find<TSkCheckBox>("chk2")->click();
    EXPECT_EQ(Handed, QStringList({"opt*1", "opt*0", "opt*1*x"}));
    // Each click on chk looks up the missing ghost and gives this pair of messages, so two clicks
    // give four. chk2 lists no controls and adds none.
    const QString ghost = Report("GetControl. Не найден контрол: ghost");
    const QString hint = Report("Проверте параметр enable_control для чекьокса chk");
    EXPECT_EQ(Dialogs.texts(), QStringList({ghost, hint, ghost, hint}));

    Handed.clear();
    // Key 65 runs nothing; key 13, Enter, runs the edit box's action, and the text of the box is
    // not added to it.
    e.OnControlKey(Find<QObject>("edit1"), 65);
    e.OnControlKey(Find<QObject>("edit1"), 13);
    EXPECT_EQ(Handed, QStringList({"typed"}));
}

TEST_F(Dispatch, ShowHideEnableAndDownCommands) {
    TSkStract& e = Build(Window);
    // Both 0 and false count as off.
    e.RunCommand("visible*lbl*0//enabled*b*false//spbutton_down*sb");
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also depend
    // on its window being shown.
    EXPECT_TRUE(Find<QWidget>("lbl")->isHidden());
    EXPECT_FALSE(Find<QWidget>("b")->isEnabled());
    auto* sb = Find<TSkSpeedButton>("sb");
    EXPECT_TRUE(sb->Pressed && sb->Down());
    // sbutton_down releases the button that spbutton_down pressed. Field and Down() are checked
    // together both times, since the two must not drift apart.
    e.RunCommand("sbutton_down*sb//button_show_or_hide*b//spbutton_show_or_hide*SB");
    EXPECT_FALSE(sb->Pressed || sb->Down());
    EXPECT_TRUE(Find<QWidget>("b")->isHidden());
    EXPECT_TRUE(sb->isHidden());
    // The test command shows its arguments joined by stars again; a control that is not found is
    // reported by name.
    e.RunCommand("test*Hello*World//visible*nothing");
    EXPECT_EQ(Dialogs.texts(),
              QStringList({"Hello*World", Report("GetControl. Не найден контрол: nothing")}));
}

TEST_F(Dispatch, AnOpenFileArgumentAsksForTheFileWhateverTheCommand) {
    TSkStract& e = Build(Window);
    // The two files answer two questions in turn. The extension in brackets becomes the filter in
    // lower case, .TXT giving *.txt, and without brackets the filter is *. The first file replaces
    // the argument of test, but own reaches the owner with open_file still in it.
    Dialogs.files = {"C:\\a\\b.txt", "C:\\ignored.txt"};
    e.RunCommand("test*open_file(.TXT)*x//own*open_file");
    EXPECT_EQ(Dialogs.filters, QStringList({"*.txt", "*"}));
    EXPECT_EQ(Dialogs.texts(), QStringList({"C:\\a\\b.txt*x"}));
    EXPECT_EQ(Handed, QStringList({"own*open_file"})); // the owner reads it again itself
}

TEST_F(Dispatch, RunAndHelpGoThroughTheShell) {
    QStringList shell, folders;
    // The hook records calls instead of starting programs. It refers to local lists, so the
    // earlier hook is put back before the checks and before those lists go away.
    const TShellOpenHook previous =
        SetShellOpenHook([&](const QString& f, const QString& p, const QString& v) {
            shell << f + "|" + p + "|" + v;
            // The current folder is read inside the call, because it is changed just for the start
            // of the program and is back by the time RunCommand returns.
            folders << QFileInfo(QDir::currentPath()).canonicalFilePath();
        });
    const QString before = QDir::currentPath();
    const QString tool = Write("calc.exe", "");
    TSkStract& e = Build(Window);
    // help_id opens nothing itself: it sets the topic for the help that follows, so four commands
    // make three shell calls. The second help names t2 and that topic is used instead of intro.
    e.RunCommand("run*" + tool + "*-x//help_id*intro//help*C:\\c\\h.htm//help*C:\\c\\h.htm*t2");
    SetShellOpenHook(previous);
    EXPECT_EQ(shell,
              QStringList({tool + "|-x|open", "C:\\c\\h.htm|intro|open", "C:\\c\\h.htm|t2|open"}));
    // the program starts in its own folder; the player's own stays as it was
    EXPECT_EQ(folders.value(0), QFileInfo(Dir.path()).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(Dispatch, FormCloseWithAResultEndsTheModalWindowWithIt) {
    TSkStract& e = Build("[dlg]\ntype=form\n[ok]\ntype=button\naction=form_close*2\n");
    Form->hide();
    e.ActivatePage();
    // ShowModal blocks, so the click has to be queued beforehand; it runs inside the modal loop
    // and ends it. Without it the test would wait for a user.
    QTimer::singleShot(0, [this] { Find<TSkButton>("ok")->click(); });
    EXPECT_EQ(Form->ShowModal(), 2);
    // The result is also left in the window's tag property, where it can be read after ShowModal
    // has returned.
    EXPECT_EQ(Form->property("tag").toInt(), 2);

    int exitCode = -1;
    // form_close on a window that is not modal ends the program, so the exit is replaced by one
    // that notes the code. The former function is put back before the checks; exitCode starts at
    // -1 to tell "not called" from an exit with 0.
    const auto previous = TSkForm::ExitProgram;
    TSkForm::ExitProgram = [&](int code) { exitCode = code; };
    Form->show();
    e.RunCommand("form_close");
    TSkForm::ExitProgram = previous;
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(Form->isVisible());

    e.RunCommand("form_close*two");
    ASSERT_EQ(Dialogs.messages.size(), 1u); // a malformed result is the description's error
    EXPECT_TRUE(Dialogs.texts()[0].contains("two"));
}

TEST_F(Dispatch, FormShowBuildsAModalWindowFromItsOwnFile) {
    const QString about = Write("about.txt", "[about]\ntype=form\ncaption=About\n"
                                             "[txt]\ntype=label\ncaption=Hi\n"
                                             "[ok]\ntype=button\naction=form_close*1\n");
    TSkStract& e = Build(Window);
    QString caption, label;
    QPoint centre;
    // Runs while form_show is blocking below. It reads caption, place and label while the window
    // is open, then closes it through its own button. If no such window is up it returns, and the
    // empty strings fail the checks.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TSkForm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        caption = w->windowTitle();
        centre = w->frameGeometry().center();
        if (auto* l = w->findChild<TSkLabel*>("txt"))
            label = l->FullCaption;
        if (auto* ok = w->findChild<TSkButton*>("ok"))
            ok->click();
    });
    e.RunCommand("form_show*" + about + "//label*lbl*after");
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(label, "Hi");
    // not placed by its description: centred on the screen, as its owner is
    EXPECT_LE((centre - Form->screen()->availableGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(Find<TSkLabel>("lbl")->FullCaption, "after"); // the rest runs once it closed
    EXPECT_EQ(Dialogs.windows, QStringList({"about"}));
    // The window must be gone when RunCommand returns, or the commands after form_show would have
    // run behind an open modal window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // the dialog seam may answer for the window
    Dialogs.windowResults.push_back(dialogs::mrOk);
    // No click is queued this time: the prepared result closes the matter without a user, and the
    // window is still recorded as shown.
    e.RunCommand("form_show*" + about);
    EXPECT_EQ(Dialogs.windows.size(), 2);
}

TEST_F(Dispatch, MenuShowOpensUnderTheRaisingButtonOrTheNamedOne) {
    TSkStract& e = Build("[main]\ntype=form\n[m]\ntype=pop_menu\ncaption=A\naction=go\n"
                         "[b]\ntype=button\nleft=20\ntop=30\nwidth=80\nheight=25\n"
                         "action=menu_show*m\n[sb]\ntype=sp_button\nleft=120\ntop=40\n"
                         "height=22\n");
    auto* m = e.Registry().Find<TSkPopMenu>("m");
    auto* b = Find<TSkButton>("b");
    b->click();
    ASSERT_TRUE(m->isVisible());
    // The menu's top-left corner meets the button's bottom-left one: 25 is the button's height,
    // and for the speed button below it is 22.
    EXPECT_EQ(m->pos(), b->mapToGlobal(QPoint(0, 25)));
    m->hide();

    // a hot key carries no place: the speed button named second gives it
    Dialogs.messages.clear();
    e.RunCommand("menu_show*m*sb");
    auto* sb = Find<QWidget>("sb");
    EXPECT_EQ(m->pos(), sb->mapToGlobal(QPoint(0, 22)));
    EXPECT_EQ(Dialogs.texts(), QStringList({Report("GetComponent. Не найден контрол: sb")}));
    m->hide();

    Dialogs.messages.clear();
    e.RunCommand("menu_show*m*ghost");
    // A named control that does not exist is reported, yet the menu still opens, at the screen's
    // corner.
    EXPECT_EQ(Dialogs.texts().last(), "menu_show. Не найден контрол ghost");
    EXPECT_EQ(m->pos(), QPoint(0, 0));
    m->hide();

    // no place and no control: the top-left corner of the screen
    Dialogs.messages.clear();
    // The step before left the menu at 0,0, so it is moved away first; otherwise the check below
    // would hold even if menu_show placed nothing.
    m->move(50, 50);
    e.RunCommand("menu_show*m");
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->pos(), QPoint(0, 0));
    EXPECT_TRUE(Dialogs.messages.empty());
    m->hide();
}

// Clicks that click and actions that run actions go round without end in a course's
// hands: the chain is cut, told of once with the commands that went round, and the next
// action runs as usual.
TEST_F(Dispatch, RunsThatGoRoundAreCutAndReportedOnce) {
    struct Case {
        const char* Name;
        const char* Controls;
        const char* Start;
        const char* Looped; // a command of the chain the report names
    };
    // The loops have one, two and two links. In the last, harmless commands stand before each
    // click, so a check of just the first command in an action would miss it.
    const Case cases[] = {
        {"a speed button that clicks itself", "[bb]\ntype=sp_button\naction=click_spbut*bb\n",
         "click_spbut*bb//label*lbl*after", "click_spbut*bb"},
        {"two buttons that click each other",
         "[b1]\ntype=button\naction=click_spbut*b2\n[b2]\ntype=sp_button\naction=click_but*b1\n",
         "click_but*b1", "click_but*b1"},
        {"actions that run actions",
         "[b1]\ntype=button\naction=label*lbl*in//click_spbut*b2\n"
         "[b2]\ntype=sp_button\naction=nil//click_but*b1\n",
         "click_spbut*b2", "label*lbl*in//click_spbut*b2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkStract& e = Build(QString("[main]\ntype=form\n[lbl]\ntype=label\n") + c.Controls);
        Dialogs.messages.clear();
        e.RunCommand(c.Start);
        // The chain is many calls deep when it is cut, and each of them unwinds through the
        // dispatcher, but there must be one message and not one for each level.
        ASSERT_EQ(Dialogs.messages.size(), 1u) << Dialogs.texts().join("|").toStdString();
        EXPECT_TRUE(Dialogs.texts()[0].startsWith("Команды курса вызывают друг друга без конца"));
        EXPECT_TRUE(Dialogs.texts()[0].contains(c.Looped));
        EXPECT_NE(Find<TSkLabel>("lbl")->FullCaption, "after"); // the cut action ends there
        e.RunCommand("label*lbl*next");
        EXPECT_EQ(Find<TSkLabel>("lbl")->FullCaption, "next");
        // The messages are not cleared before the second run, so a count still at one shows that
        // the cut left nothing behind to be reported again.
        EXPECT_EQ(Dialogs.messages.size(), 1u);
    }
}

// A window whose building opens itself, at once or through another window, is not built
// again inside itself: the inner form_show is refused and the windows open once each.
TEST_F(Dispatch, AWindowIsNotBuiltInsideItsOwnBuilding) {
    const QString self = hostfs::fromNative(Dir.path() + "/self.txt");
    const QString a = hostfs::fromNative(Dir.path() + "/a.txt");
    Write("self.txt", "[self]\ntype=form\naction=form_show*" + self + "\n");
    // The paths are written in other letter cases on purpose: a.txt opens B.TXT, and b.txt opens
    // a.txt in capitals. A window under construction has to be recognised all the same.
    Write("a.txt",
          "[a]\ntype=form\naction=form_show*" + hostfs::fromNative(Dir.path()) + "\\B.TXT\n");
    Write("b.txt", "[b]\ntype=form\naction=form_show*" + a.toUpper() + "\n");
    struct Case {
        QString Start;
        QStringList Windows; // in the order they closed
        QString Refused;
    };
    // In the second case a begins, its action builds b, and b asks for a again and is refused. b
    // then closes first and a after it, hence the order b, a. The report gives the path as the
    // refused command wrote it, in capitals.
    const Case cases[] = {
        {"form_show*" + self, {"self"}, self},
        {"form_show*" + a, {"b", "a"}, a.toUpper()},
    };
    TSkStract& e = Build(Window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start.toStdString());
        Dialogs.messages.clear();
        Dialogs.windows.clear();
        // One prepared answer for each expected window, so that none of them waits for a user.
        Dialogs.windowResults.assign(c.Windows.size(), dialogs::mrOk);
        e.RunCommand(c.Start);
        EXPECT_EQ(Dialogs.windows, c.Windows);
        ASSERT_EQ(Dialogs.messages.size(), 1u) << Dialogs.texts().join("|").toStdString();
        EXPECT_EQ(Dialogs.texts()[0],
                  "form_show. Окно " + c.Refused + " уже строится и внутри себя не открывается");
    }
}

} // namespace
