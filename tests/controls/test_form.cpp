// The skinned window: hot keys, window keys, frame icons, drag, context help, modal seam.
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skForm.h"
#include "controls/skFrame.h"
#include "controls/skWindowValues.h"
#include "support/DialogRecorder.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uShell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A window with two pages and an edit box on each; records the actions it runs.
struct Window {
    // CreatePages() supplies the first page, so one AddPage() is enough for two. The slot only
    // notes the command, so no action is really carried out.
    Window() {
        f.OnAction = [this](const RHelpAction& a) { actions << a.Command; };
        f.CreatePages();
        f.Pages->AddPage();
        for (int i = 0; i < 2; ++i) {
            edits[i] = new TSkEditBox(f.Pages->Page(i));
            TSkControl::Of(edits[i])->SetBounds(10, 10, 100, 24);
        }
        f.show();
        // A constructor cannot use ASSERT, which returns from the function on failure, so a window
        // that never appears is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key goes to the edit box on the current page and reaches the form by way of its
        // parents, as a real key press would; a box on a hidden page could not hold the focus.
        QWidget* target = edits[f.Pages->PageIndex()];
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    TSkForm f;
    TSkEditBox* edits[2] = {};
    QStringList actions;
};

// Takes over the process-wide shell hook, so that files are noted as "verb:file" instead of being
// opened, and gives the former hook back at the end. The hook points at this object, which must
// therefore outlive every call made through it.
struct ShellCalls {
    ShellCalls() {
        previous =
            SetShellOpenHook([this](const QString& file, const QString&, const QString& verb) {
                calls << verb + QLatin1Char(':') + file;
            });
    }
    ~ShellCalls() { SetShellOpenHook(previous); }
    QStringList calls;
    TShellOpenHook previous;
};

} // namespace

TEST(Form, HotKeysByPageFirstEntryWins) {
    Window w;
    // AddHotKey() binds an entry to the page that is current at that moment, so page 1 must be
    // chosen first. Entries added directly name their page, and -1 stands for every page.
    w.f.Pages->SetPageIndex(1);
    w.f.AddHotKey(QStringLiteral("F2*page1"));
    w.f.HotKeys.Add(QStringLiteral("F2*anypage"), -1);
    w.f.HotKeys.Add(QStringLiteral("F2*second_anypage"), -1);
    w.f.HotKeys.Add(QStringLiteral("Ctrl+P*print*all"), -1);
    EXPECT_EQ(w.f.HotKeys.EntryPage(0), 1);

    // On page 0 the first entry is passed over because it belongs to page 1, so "anypage" runs; on
    // page 1 the first entry matches and wins. "second_anypage" is never reached.
    w.f.Pages->SetPageIndex(0);
    w.Press(Qt::Key_F2);
    w.f.Pages->SetPageIndex(1);
    w.Press(Qt::Key_F2);
    w.Press(Qt::Key_P, Qt::ControlModifier);
    // The modifiers must match exactly, so the extra Shift runs nothing: four presses give three
    // actions. The command is whatever follows the first star, further stars included.
    w.Press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // One press is one action, however far the key travels up the parents.
    EXPECT_EQ(w.actions, (QStringList{QStringLiteral("anypage"), QStringLiteral("page1"),
                                      QStringLiteral("print*all")}));
}

TEST(Form, KeysHandedBackToParentsCountOnce) {
    Window w;
    w.f.HotKeys.Add(QStringLiteral("F5*reload"), -1);
    w.Press(Qt::Key_F5);
    ASSERT_EQ(w.actions, QStringList{QStringLiteral("reload")});
    // A view that did not use the key sends a copy of it to its parent afterwards.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Page 0 holds the focused edit box, so a key arriving here has already been dealt with
    // further down and must not run the action twice.
    QApplication::sendEvent(w.f.Pages->Page(0), &copy);
    EXPECT_EQ(w.actions.size(), 1);
    // A key sent to a window without a focus widget inside the receiver still counts.
    QKeyEvent direct(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // The receiver is the focused box itself, so this is a new press and the count goes to 2.
    QApplication::sendEvent(w.edits[0], &direct);
    EXPECT_EQ(w.actions.size(), 2);
}

TEST(Form, HotKeyBeforePagesIsForEveryPage) {
    TSkForm f;
    // Without pages there is no current page to bind to, so the entry gets -1 and works
    // everywhere.
    f.AddHotKey(QStringLiteral("F3*x"));
    EXPECT_EQ(f.HotKeys.EntryPage(0), -1);
    // A page-bound entry cannot match on a window without pages.
    f.HotKeys.Add(QStringLiteral("F4*y"), 0);
    QStringList got;
    f.OnAction = [&](const RHelpAction& a) { got << a.Command; };
    // Called directly, since this form is never shown and has no control to type into.
    f.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
    f.FormKeyDown(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(got, QStringList{QStringLiteral("x")});
}

TEST(Form, EscAndDialogMode) {
    {
        Window w;
        w.f.EscClose = true;      // esc_close '1'
        // SetDialogMode() also sets EscClose to the same value, so of the two settings the later
        // one wins and the window ignores Esc.
        w.f.SetDialogMode(false); // then dialog '0'
        EXPECT_FALSE(w.f.EscClose);
        w.Press(Qt::Key_Escape);
        EXPECT_TRUE(w.f.isVisible());
        w.f.SetDialogMode(true);
        EXPECT_TRUE(w.f.EscClose);
        EXPECT_TRUE(w.f.DialogMode);
        w.Press(Qt::Key_Escape);
        EXPECT_FALSE(w.f.isVisible());
    }
    TSkForm f;
    f.SetDialogMode(true);
    // Dialog mode takes away the minimise and maximise icons and the sizing together, and leaving
    // it gives them back.
    EXPECT_FALSE(f.SkinFrame->BorderIcons() & (kbiMinimize | kbiMaximize));
    EXPECT_FALSE(f.SkinFrame->Sizeable());
    f.SetDialogMode(false);
    EXPECT_EQ(f.SkinFrame->BorderIcons() & (kbiMinimize | kbiMaximize), kbiMinimize | kbiMaximize);
    EXPECT_TRUE(f.SkinFrame->Sizeable());
    // Forbidding only the sizing removes the maximise icon but keeps minimise, unlike dialog mode.
    f.SetSizeable(false);
    EXPECT_TRUE(f.SkinFrame->BorderIcons() & kbiMinimize);
    EXPECT_FALSE(f.SkinFrame->BorderIcons() & kbiMaximize);
    EXPECT_FALSE(f.SkinFrame->Sizeable());
    EXPECT_FALSE(f.Sizeable);
    f.SetHelpButton(true);
    EXPECT_TRUE(f.SkinFrame->BorderIcons() & kbiHelp);
    f.SetHelpButton(false);
    EXPECT_FALSE(f.SkinFrame->BorderIcons() & kbiHelp);
}

// Esc closes every window another window opened, whatever its description says; the main
// window keeps its rule. The control that had the focus gets it back.
TEST(Form, EscClosesEveryOwnedWindowAndTheFocusGoesBack) {
    Window w;
    // Keyboard focus belongs to the active window, so activation comes before each wait for the
    // focus.
    QApplication::setActiveWindow(&w.f);
    w.edits[0]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edits[0]->hasFocus(); }, 5000));
    {
        // The block ends this window before its owner. It is a local object with a parent, and the
        // parent deletes the children it still has.
        TSkForm owned(&w.f);
        owned.CreatePages();
        auto* inside = new TSkEditBox(owned.Pages->Page(0));
        owned.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owned));
        QApplication::setActiveWindow(&owned);
        inside->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return inside->hasFocus(); }, 5000));
        // The setting is off, so the closing below comes from having an owner and not from
        // EscClose.
        EXPECT_FALSE(owned.EscClose);
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_FALSE(owned.isVisible());
        // The focus comes back through the event loop some time after the window is hidden, so it
        // is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.edits[0]->hasFocus(); }, 5000))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
    w.Press(Qt::Key_Escape);
    EXPECT_TRUE(w.f.isVisible()) << "a window nobody opened closes on Esc only with esc_close";
}

// Ctrl+Alt+E opens the window's description file, and Ctrl+Alt+Q ends the program with code 0
// after asking the shell to open the program's own file. A missing Alt or an extra Shift must do
// nothing.
TEST(Form, ProgramKeys) {
    ShellCalls shell;
    QList<int> exits;
    auto previousExit = TSkForm::ExitProgram;
    // ExitProgram is shared by every form; the replacement notes the code, so the key does not end
    // the test run.
    TSkForm::ExitProgram = [&](int code) { exits << code; };
    Window w;
    w.f.DescriptionFile = QStringLiteral("C:\\course\\struct_main.txt");
    w.Press(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(shell.calls.isEmpty());
    w.Press(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    // From a CD-ROM the description file is not offered for editing.
    const QStringList expected =
        ProgramDriveKind() == dkCdRom
            ? QStringList()
            : QStringList{QStringLiteral("open:C:\\course\\struct_main.txt")};
    EXPECT_EQ(shell.calls, expected);
    shell.calls.clear();
    w.Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(exits.isEmpty());
    w.Press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(exits, QList<int>{0});
    ASSERT_EQ(shell.calls.size(), 1);
    EXPECT_EQ(shell.calls[0], QStringLiteral("open:") +
                                  hostfs::fromNative(QCoreApplication::applicationFilePath()));
    TSkForm::ExitProgram = previousExit;
}

// A drag starts only when Moving is on, the button is the left one and the window is not
// maximised. The calls change one condition at a time, so a failure points to its cause.
TEST(Form, StartDragConditions) {
    Window w;
    EXPECT_FALSE(w.f.StartDrag(&w.f, Qt::LeftButton, {}, 0, 0)); // Moving off
    w.f.Moving = true;
    EXPECT_FALSE(w.f.StartDrag(&w.f, Qt::RightButton, {}, 0, 0));
    EXPECT_TRUE(w.f.StartDrag(&w.f, Qt::LeftButton, {}, 0, 0));
    w.f.SkinFrame->Maximize();
    EXPECT_EQ(w.f.SkinFrame->WindowState(), TWindowState::wsMaximized);
    EXPECT_FALSE(w.f.StartDrag(&w.f, Qt::LeftButton, {}, 0, 0));
    w.f.SkinFrame->MaximizeOrRestore();
    EXPECT_EQ(w.f.SkinFrame->WindowState(), TWindowState::wsNormal);
}

// Help needs the help button as well as a command. The action carries the mouse position, with
// height 0 and no sender, because no control asked for it.
TEST(Form, ContextHelpRunsHelpCommand) {
    TSkForm f;
    QList<RHelpAction> got;
    f.OnAction = [&](const RHelpAction& a) { got << a; };
    f.HelpCommand = QStringLiteral("help*topic1");
    f.ContextHelp();
    EXPECT_TRUE(got.isEmpty()); // no help button
    f.SetHelpButton(true);
    f.ContextHelp();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Command, QStringLiteral("help*topic1"));
    EXPECT_EQ(QPoint(got[0].X, got[0].Y), QCursor::pos());
    EXPECT_EQ(got[0].Height, 0);
    EXPECT_EQ(got[0].Sender, nullptr);
}

TEST(Form, ModalThroughTheSeam) {
    DialogRecorder rec;
    TSkForm f;
    f.setObjectName(QStringLiteral("sound"));
    // An answer queued here is returned by ShowModal() at once, and the window is noted by its
    // object name without being shown.
    rec.windowResults.push_back(dialogs::mrOk);
    EXPECT_EQ(f.ShowModal(), dialogs::mrOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(rec.windows, QStringList{QStringLiteral("sound")});
    // Without an answer the window runs its own loop until it is given a result.
    QTimer::singleShot(0, &f, [&] { f.SetModalResult(dialogs::mrYes); });
    EXPECT_EQ(f.ShowModal(), dialogs::mrYes);
    EXPECT_FALSE(f.isVisible());
    // Closing the window without a result counts as cancelling.
    QTimer::singleShot(0, &f, [&] { f.close(); });
    EXPECT_EQ(f.ShowModal(), dialogs::mrCancel);
}

TEST(Form, SizedSlotAndPlacement) {
    TSkForm f;
    QList<QSize> sizes;
    f.OnSized = [&](int w, int h) { sizes << QSize(w, h); };
    f.CreatePages();
    TSkControl::Of(&f)->SetBounds(100, 80, 800, 600);
    ASSERT_FALSE(sizes.isEmpty());
    // The slot gets the size of the client area, not of the window, and the pages are given the
    // same size.
    EXPECT_EQ(sizes.last(), QSize(f.ClientWidth(), f.ClientHeight()));
    EXPECT_EQ(f.Pages->size(), QSize(f.ClientWidth(), f.ClientHeight()));
    // The parts are the state, where 0 means not maximised, then left, top, width and height.
    EXPECT_EQ(WindowPlacementText(&f), QStringLiteral("0#100#80#800#600"));
    // Without the caption the client area is the whole window, so the slot must now report exactly
    // 640 by 480.
    f.SkinFrame->SetCaptionVisible(false);
    TSkControl::Of(&f)->SetBounds(100, 80, 640, 480);
    EXPECT_EQ(sizes.last(), QSize(640, 480));
}

TEST(Form, ShowEffect) {
    TSkForm f;
    // The name is only stored here; show() hands it to the frame and turns the animation on.
    f.ShowEffect = QStringLiteral("fade");
    f.show();
    EXPECT_TRUE(f.SkinFrame->AnimationEnabled);
    EXPECT_EQ(f.SkinFrame->AnimationDuration, 500);
    EXPECT_EQ(f.SkinFrame->AnimationEffect, QStringLiteral("fade"));
    EXPECT_TRUE(TTeForm::EffectNames().contains(QStringLiteral("slide")));
}

TEST(Form, HiddenWindowMeasuresItsNewSize) {
    TSkForm f;
    f.CreatePages();
    QStringList order;
    // Reads the pages' width at the moment of the call, which is how the recorded order shows
    // whether they had been resized yet.
    f.SkinFrame->OnResize = [&] { order << QStringLiteral("frame %1").arg(f.Pages->width()); };
    f.OnSized = [&](int w, int) { order << QStringLiteral("sized %1").arg(w); };
    // With no caption the client area equals the window, so the plain numbers 900 and 640 can be
    // compared. Whatever this change reports is cleared away next.
    f.SkinFrame->SetCaptionVisible(false);
    order.clear();
    f.resize(900, 640); // Qt holds the resize event of a hidden window back
    auto* child = new QWidget(f.Pages->Page(0));
    // Asking for the parent's area makes the hidden form catch up with its new size; without that
    // the answer would still be Qt's default of 640 by 480.
    EXPECT_EQ(TSkControl::Of(child)->ParentClientRect().size(), QSize(900, 640));
    // The frame reported while the pages still had their old size, then the slot ran.
    EXPECT_EQ(order, (QStringList{QStringLiteral("frame 640"), QStringLiteral("sized 900")}));
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Showing the window delivers the held-back resize event, which must not disturb the size
    // already worked out.
    EXPECT_EQ(f.Pages->Page(0)->size(), QSize(900, 640));
}

TEST(Form, FrameShowsWhatTheWindowAllows) {
    TSkForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto grips = [&] {
        int shown = 0;
        // The grips share one object name, so they can only be found as a group and counted.
        for (QWidget* g : f.findChildren<QWidget*>(QStringLiteral("frameGrip")))
            shown += g->isVisible();
        return shown;
    };
    auto button = [&](const char* name) {
        auto* b = f.findChild<QWidget*>(QLatin1String(name));
        // A button that does not exist and one that is hidden both count as not shown.
        return b && b->isVisible();
    };
    EXPECT_EQ(grips(), 8);
    EXPECT_TRUE(button("frameMax"));
    EXPECT_FALSE(button("frameHelp"));
    f.SetDialogMode(true);
    EXPECT_EQ(grips(), 0);
    EXPECT_FALSE(button("frameMax"));
    EXPECT_FALSE(button("frameMin"));
    EXPECT_TRUE(button("frameClose"));
    f.SetHelpButton(true);
    EXPECT_TRUE(button("frameHelp"));
    // The buttons sit in the caption and vanish with it, and the client area then fills the form.
    f.SkinFrame->SetCaptionVisible(false);
    EXPECT_FALSE(button("frameClose"));
    EXPECT_EQ(f.ClientArea()->geometry(), f.rect());
}

TEST(Form, ShownAtTheScreenCentreUnlessPlaced) {
    TSkForm owner;
    TSkForm dialog(&owner); // a window opened by another one, like form_show's
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    // Half of 300 by 200 is taken from the centre. On an area of 800 by 600 starting at 0,0
    // QRect::center() is 399,299, so the window goes to 249,199.
    EXPECT_EQ(dialog.pos(), screen.center() - QPoint(150, 100));
    TSkForm placed(&owner);
    // An explicit move before show() counts as placing the window and switches the centring off.
    placed.move(30, 40);
    placed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&placed));
    EXPECT_EQ(placed.pos(), QPoint(30, 40));
}

TEST(Form, ALongTitleEndsInAnEllipsis) {
    TSkForm f;
    f.resize(300, 200);
    f.setWindowTitle(QStringLiteral("Short"));
    TTeFrameBar* bar = f.SkinFrame->CaptionBar();
    EXPECT_EQ(bar->ShownTitle(), QStringLiteral("Short"));
    const QString longTitle = QStringLiteral("A very long course title ").repeated(3);
    f.setWindowTitle(longTitle);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QString shown = bar->ShownTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The ellipsis is a single character here, not three dots as on a label, so one character is
    // removed before comparing.
    EXPECT_TRUE(longTitle.startsWith(shown.chopped(1)));
    f.resize(1200, 200);
    // Lets the new width reach the caption bar, which then has room for the full title.
    QApplication::processEvents();
    EXPECT_EQ(bar->ShownTitle(), longTitle);
}

TEST(Form, SlideEffectEndsWherePlaced) {
    TSkForm f;
    f.ShowEffect = QStringLiteral("slide");
    f.move(100, 120);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QElapsedTimer t;
    t.start();
    // The effect may move the window while it runs, so the position is polled; after five seconds
    // the loop gives up and the check below reports where the window stopped.
    while (f.pos() != QPoint(100, 120) && t.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(f.pos(), QPoint(100, 120));
}

TEST(Form, PlacementTextOfAMaximisedWindow) {
    TSkForm f;
    TSkControl::Of(&f)->SetBounds(30, 40, 500, 400);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.SkinFrame->Maximize();
    // The normal bounds are what a later restore needs.
    EXPECT_TRUE(WindowPlacementText(&f).startsWith(QStringLiteral("1#")));
    f.SkinFrame->Restore();
    QElapsedTimer t;
    t.start();
    // The window system may restore the window with a delay, so the text is read only after the
    // maximised state has gone or the time is up.
    while (f.isMaximized() && t.elapsed() < 5000)
        QTest::qWait(20);
    // The bounds set before maximising have survived it, and the leading 1 is back to 0.
    EXPECT_EQ(WindowPlacementText(&f), QStringLiteral("0#30#40#500#400"));
}
