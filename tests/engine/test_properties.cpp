// Property application: key order, anchors, kind keys, skins, conversion errors.
#include "EngineFixture.h"

#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skPopMenu.h"
#include "controls/skSkin.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skWindowValues.h"
#include "engine/skProperties.h"

#include <QtTest/QTest>

namespace {

using Properties = EngineFixture;

// Common keys are applied from the last line to the first, so for b the height, width and left=10
// are set before the anchor, which then moves the button using its final size. The four anchor
// fields are the left, top, right and bottom margins, and '*' leaves that side free.
TEST_F(Properties, CommonKeysGoFromTheLastToTheFirstSoAnAnchorBeforeLeftStillHolds) {
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[b]\ntype=button\nanchor=* * 5 5\nleft=10\nwidth=100\nheight=20\n"
                         "[plain]\ntype=button\nleft=7\ntop=9\n"
                         "[stretch]\ntype=label\nanchor=10 10 10 *\n");
    QWidget* page = e.Page();
    TSkControl* b = SkCtl(Find<QWidget>("b"));
    // The right margin of 5 and the width of 100 give the left edge, so left=10 has no effect.
    // Were the anchor applied first, left=10 would undo it.
    EXPECT_EQ(b->Left(), page->width() - 5 - 100);
    EXPECT_EQ(b->Top(), page->height() - 5 - 20);
    EXPECT_EQ(b->Anchors(), akRight | akBottom);
    // no anchor key: the anchors it was made with
    EXPECT_EQ(SkCtl(Find<QWidget>("plain"))->Anchors(), akLeft | akTop);
    EXPECT_EQ(SkCtl(Find<QWidget>("plain"))->Bounds().topLeft(), QPoint(7, 9));
    // an anchor key: exactly the anchors it names
    TSkControl* s = SkCtl(Find<QWidget>("stretch"));
    // In "10 10 10 *" the fourth field is free, so akBottom is missing. With both sides held, the
    // label's width is the page less 10 on the left and 10 on the right.
    EXPECT_EQ(s->Anchors(), akLeft | akRight | akTop);
    EXPECT_EQ(s->Width(), page->width() - 20);
    // the anchored control follows its parent
    const int before = b->Left();
    // A control held at the right edge keeps its distance to that edge, so its shift equals the
    // growth of the page. The 100 below therefore relies on the fixture's form being 400 wide
    // before this resize.
    Form->resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(b->Left(), before + 100);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

// Panel p gets its size from what the top panel leaves, so the label's margins must be measured
// after the alignment is done. Measured from an interim size, the right and bottom margins of 30
// and 40 would come out wrong.
TEST_F(Properties, AnchorsInsideAnAlignedPanelMeasureFromItsFinalSize) {
    Build("[main]\ntype=form\n[top]\ntype=panel\nalign=top\nheight=40\n"
          "[p]\ntype=panel\nalign=client\n[c]\ntype=label\nmaster=p\nanchor=10 20 30 40\n");
    auto* p = Find<QWidget>("p");
    auto* c = Find<QWidget>("c");
    EXPECT_EQ(c->geometry(), p->contentsRect().adjusted(10, 20, -30, -40));
    // The same equation is checked after a resize, which shows that the margins are kept as
    // distances to p and not as a fixed rectangle.
    Form->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(c->geometry(), p->contentsRect().adjusted(10, 20, -30, -40));
}

// Covers panel widths given in percent, the visible_ex key, where 1 means hidden at the start and
// 0 means shown, and the command that reveals a hidden panel.
TEST_F(Properties, PanelsTakePercentSizesAndStartHiddenWithVisibleEx) {
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[half]\ntype=panel\nwidth=50%\nheight=10\ncaption=Hello\n"
                         "[hidden]\ntype=panel\nleft=30\ntop=40\nvisible_ex=1\n"
                         "[shown]\ntype=panel\nvisible_ex=0\n"
                         "[pp]\ntype=parent_panel\nwidth=30%\ncolor=#FF0000\n");
    const int client = e.Page()->contentsRect().width();
    auto* half = Find<TSkPanel>("half");
    // The division comes first and drops the remainder: a client width of 398 gives 398 / 100 * 50
    // = 150, not 199. Writing it as client * 50 / 100 would expect a different width.
    EXPECT_EQ(half->width(), client / 100 * 50);
    EXPECT_EQ(half->WidthPercent, 50);
    EXPECT_EQ(half->Caption(), ""); // a panel keeps no caption of its own
    auto* hidden = Find<TSkPanel>("hidden");
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(Find<QWidget>("shown")->isHidden());
    // The command turns the hidden panel visible, and the position check after it shows that left
    // and top were taken while the panel was still hidden.
    e.RunCommand("panel_show_or_hide*hidden");
    EXPECT_FALSE(hidden->isHidden());
    EXPECT_EQ(hidden->pos(), QPoint(30, 40));
    auto* pp = Find<TParentPanel>("pp");
    EXPECT_EQ(pp->WidthPercent, 30);
    EXPECT_EQ(SkCtl(pp)->Color(), QColor(Qt::red));
}

// Keys that belong to a kind go from the first line to the last, the reverse of the common
// placement keys. The label red depends on it: its font sets red, and the url=0 that follows
// replaces that colour. In the other order the label would stay red.
TEST_F(Properties, KindKeysApplyInFileOrder) {
    // A line holds the shown text and, after ';', the value the control answers with. The second
    // line has no value and the third has no text.
    Write("items.txt", "Moscow;msk\nKiev\n;x\n");
    const QString items = hostfs::fromNative(Dir.path() + "/items.txt");
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n"
                         "[red]\ntype=label\nfont=Arial*12*#FF0000*b\nurl=0\ncaption=Text\n"
                         "[link]\ntype=label\nurl=1\n"
                         "[sb]\ntype=sp_button\ndown=1\ngroup=2\nmenu=m\nhint=H\n"
                         "[b]\ntype=button\n"
                         "[b2]\ntype=button\ncaption=Go\n"
                         "[c]\ntype=combo_box\nload=" +
                         items +
                         "\nread_only=1\ncount_line=4\n"
                         "[chk]\ntype=check_box\nenable_control=Edit1;Btn\ncheck=1\n"
                         "[chk2]\ntype=check_box\n"
                         "[spin]\ntype=spin_edit\nmin=5\nmax=10\n");
    auto* red = Find<TSkLabel>("red");
    EXPECT_EQ(red->FullCaption, "Text");
    // url '0' after the font: the system's window-text colour wins over the font's red
    EXPECT_EQ(SkCtl(red)->FontColor(), QApplication::palette(red).color(QPalette::WindowText));
    EXPECT_NE(SkCtl(red)->FontColor(), QColor(Qt::red));
    // url=0 changes the colour alone; the size from the earlier font key stays.
    EXPECT_EQ(SkCtl(red)->Font().pointSize(), 12);
    EXPECT_TRUE(Find<TSkLabel>("link")->UrlStyle());
    EXPECT_EQ(SkCtl(Find<QWidget>("link"))->FontColor(), QColor(Qt::blue));
    auto* sb = Find<TSkSpeedButton>("sb");
    EXPECT_TRUE(sb->Pressed);
    EXPECT_TRUE(sb->Down());
    EXPECT_EQ(sb->GroupIndex(), 2);
    // Section m stands before sb in the description, so the menu is already registered when the
    // button's key looks it up. The cast brings both pointers to the same type for the comparison.
    EXPECT_EQ(sb->menu(), static_cast<QMenu*>(e.Registry().Find<TSkPopMenu>("m")));
    EXPECT_EQ(SkCtl(sb)->Hint(), "H");
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->Caption(), ""); // the name is no caption
    EXPECT_EQ(SkCtl(Find<QWidget>("b2"))->Caption(), "Go");
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->SkinObject(), "default");
    auto* c = Find<TSkComboBox>("c");
    // Three lines in the file must give two items. The first is selected after loading although no
    // key asks for it, and its value is the part after ';', not the text Moscow.
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->currentIndex(), 0);
    EXPECT_EQ(c->SelectedValue(), "msk");
    EXPECT_TRUE(c->ReadOnly);
    // The list is split at ';' and put in lower case. Neither edit1 nor btn exists in this
    // description, and the empty message list at the end shows that naming absent controls here is
    // not reported.
    EXPECT_EQ(Find<TSkCheckBox>("chk")->EnableList, QStringList({"edit1", "btn"}));
    EXPECT_TRUE(Find<TSkCheckBox>("chk")->isChecked());
    EXPECT_EQ(SkCtl(Find<QWidget>("chk2"))->Caption(), "chk2"); // its name until a caption
    // No key sets a value, so the expected 5 comes from min=5: the value is brought into the range
    // 5 to 10.
    EXPECT_EQ(Find<TSkSpinEdit>("spin")->Value(), 5);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

// For a control the skin key is the skin object's name, then '*' and a file. Both buttons name the
// same file: b1 gets the link, while b2 gets just its object name y. The combo box names an object
// with no file.
TEST_F(Properties, OnlyTheFirstControlNamingASkinFileIsLinkedToIt) {
    Write("a.skn", "QPushButton[skin=\"x\"] { color: red; }");
    const QString skin = hostfs::fromNative(Dir.path() + "/a.skn");
    Build("[main]\ntype=form\n[b1]\ntype=button\nskin=x*" + skin + "\n[b2]\ntype=button\nskin=y*" +
          skin + "\n[c]\ntype=combo_box\nskin=z\n");
    TSkControl* b1 = SkCtl(Find<QWidget>("b1"));
    TSkControl* b2 = SkCtl(Find<QWidget>("b2"));
    // An assertion that stops the test, since the next line goes through this pointer.
    ASSERT_NE(b1->ThemeLink(), nullptr);
    EXPECT_EQ(SkinFileName(b1->ThemeLink()->ThemeFile()), "a.skn");
    EXPECT_EQ(b2->ThemeLink(), nullptr);
    EXPECT_EQ(b1->SkinObject(), "x");
    EXPECT_EQ(b2->SkinObject(), "y");
    EXPECT_EQ(SkCtl(Find<QWidget>("c"))->SkinObject(), "z");
    // The loader must hold one entry although two controls named the file.
    EXPECT_EQ(Engine->SkinLoader()->Count(), 1);
}

// One description carries many of the window's own keys, and each expectation reads back where its
// value went. The section is written [Main], while the form's name comes out as "main".
TEST_F(Properties, TheWindowTakesItsFormKeys) {
    Write("consts.txt", "one\ntwo\n");
    const QString consts = hostfs::fromNative(Dir.path() + "/consts.txt");
    TSkStract& e = Build("[Main]\ntype=form\ncaption=Window\ncolor=#000000\nconst=" + consts +
                         "\nsave_pos=1\nreg_dat=Software\\Course\nmoving=1\nesc_close=1\n"
                         "dialog=0\nmin_width=300\nbut_max=a;b*c\nbut_help=help*x\n"
                         "help_id=intro\naction_resize=1\neffect=fade\nhide_caption=1\n"
                         "width=420\nheight=310\nhint_color=#FFFFE1\nhint_font_color=#102030\n");
    EXPECT_EQ(Form->windowTitle(), "Window");
    EXPECT_FALSE(Form->PageColor.isValid()); // black leaves the page colour alone
    EXPECT_EQ(Form->Constants, QStringList({"one", "two"}));
    EXPECT_TRUE(e.SavePosition);
    EXPECT_EQ(e.RegistryPath, "Software\\Course");
    EXPECT_TRUE(Form->Moving);
    EXPECT_FALSE(Form->EscClose); // dialog '0' after esc_close '1' sets it back
    EXPECT_EQ(Form->SkinFrame->MinWidth(), 300);
    // The part of but_max before '*' goes to the maximized list and the part after it to the
    // normal list. Each list is closed with ';', so "a;b*c" becomes "a;b;" and "c;".
    EXPECT_EQ(Form->MaximizedButtons, "a;b;");
    EXPECT_EQ(Form->NormalButtons, "c;");
    // Unlike but_max, the value of but_help is not divided at '*': the whole text "help*x" is kept
    // as the command.
    EXPECT_TRUE(Form->HelpButton);
    EXPECT_EQ(Form->HelpCommand, "help*x");
    EXPECT_EQ(e.HelpTopic, "intro");
    EXPECT_TRUE(e.ResizeCommand);
    EXPECT_EQ(Form->ShowEffect, "fade");
    EXPECT_FALSE(Form->SkinFrame->CaptionVisible());
    EXPECT_EQ(Form->size(), QSize(420, 310));
    EXPECT_EQ(e.FormName, "main");
    // The hint rule is expected at the end of the style sheet, whatever stands before it, with the
    // colours written in lower case: #FFFFE1 becomes #ffffe1.
    EXPECT_TRUE(Form->styleSheet().endsWith("QToolTip { background: #ffffe1; color: #102030; }"));
    // The hint colours are set through a static method and so outlive this form. Invalid colours
    // put them back, otherwise later tests would inherit them.
    TSkForm::SetHintColors(QColor(), QColor());
}

// The window's skin key has its parts the other way round from a control's: the file first, then
// '*' and the object name.
TEST_F(Properties, TheWindowsSkinTitleFontAndFrameKeys) {
    Write("w.skn", "QWidget[skin=\"Panel1\"] { background: #102030; }");
    const QString skin = hostfs::fromNative(Dir.path() + "/w.skn");
    // The font fields are separated by '*'. In "Arial*14**b" the third one, the colour, is empty,
    // and the style still has to be read from the fourth.
    Build("[main]\ntype=form\nskin=" + skin +
          "*Panel1\ntitle=Course title\nmessage_font=Arial*14**b\nsize=0\n"
          "[b]\ntype=button\nskin=x*" +
          skin + "\n");
    ASSERT_NE(Form->SkinFrame->ThemeLink(), nullptr);
    EXPECT_EQ(SkinFileName(Form->SkinFrame->ThemeLink()->ThemeFile()), "w.skn");
    EXPECT_EQ(Form->SkinFrame->SkinObject(), "Panel1");
    // the button names the file the window brought in: it keeps the default link
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->ThemeLink(), nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Course title");
    EXPECT_EQ(Form->MessageFont.pointSize(), 14);
    EXPECT_TRUE(Form->MessageFont.bold());
    EXPECT_FALSE(Form->SkinFrame->Sizeable());
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    // The display name belongs to the whole application, not to this form, so it is cleared for
    // the tests that follow.
    QGuiApplication::setApplicationDisplayName(QString());
}

// A window that records the drags its controls start.
class DragForm : public TSkForm {
public:
    // The senders in the order their drags began; the test compares the list as a whole, so order
    // and repeats count.
    QList<QObject*> Started;
    bool StartDrag(QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) override {
        if (sender == this) // a press nobody took reaches the window itself
            return false;
        Started << sender;
        return true;
    }
};

// Builds the same window twice, with moving=1 and moving=0, and presses the mouse on one control
// of each kind. With 1 the panels, the label and the picture start a drag and the button does not;
// with 0 none of them does.
TEST_F(Properties, WhenTheWindowMovesItsPanelsLabelsAndPicturesDragIt) {
    for (const char* moving : {"1", "0"}) {
        SCOPED_TRACE(moving);
        Path = Write("struct_drag.txt",
                     QString("[main]\ntype=form\nmoving=") + moving +
                         "\n[p]\ntype=panel\nwidth=50\nheight=50\n"
                         "[pp]\ntype=parent_panel\nleft=60\nwidth=50\nheight=50\n"
                         "[l]\ntype=label\ntop=60\ncaption=L\n[pic]\ntype=pic\ntop=90\n"
                         "[b]\ntype=button\ntop=120\n");
        // The fixture's own form would not record anything, so the test makes a DragForm and runs
        // an engine on it directly instead of calling Build.
        DragForm form;
        form.resize(400, 300);
        form.show();
        auto engine = std::make_unique<TSkStract>(&form, Path);
        engine->Build();
        QApplication::processEvents();
        QList<QObject*> expected;
        for (const char* name : {"p", "pp", "l", "pic", "b"}) {
            auto* w = qobject_cast<QWidget*>(engine->Registry().FindControl(name));
            // The point (2, 2) lies inside even the small 50 x 50 panels. Each press is followed
            // by a release so that the next control starts with no button held.
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
            if (QByteArray(moving) == "1" && QByteArray(name) != "b")
                expected << w;
        }
        EXPECT_EQ(form.Started, expected);
        engine.reset();
    }
}

// The bad width costs one error message and nothing more: the caption in the same section is still
// applied, and the section after it is still built.
TEST_F(Properties, AMalformedNumberIsShownAndTheRestOfTheDescriptionApplies) {
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[b]\ntype=button\nwidth=abc\ncaption=Still\n"
                         "[after]\ntype=label\ncaption=Made\n");
    ASSERT_EQ(Dialogs.messages.size(), 1u);
    EXPECT_EQ(Dialogs.messages[0].Kind, dialogs::MsgKind::Error);
    EXPECT_TRUE(Dialogs.messages[0].Text.contains("abc"));
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->Caption(), "Still");
    EXPECT_EQ(Find<TSkLabel>("after")->FullCaption, "Made");
    // The registry counts b and after; the window's own section is not among its controls.
    EXPECT_EQ(e.Registry().Controls().size(), 2u);
}

// A key written twice answers with its first line, in any case, whether the section is short
// or long; the placement keys around a malformed one still place the control.
TEST_F(Properties, ARepeatedKeyTakesItsFirstValueAndPlacementSurvivesABadNumber) {
    // Thirty keys x0 to x29 that stand before the real ones and make the section long. A single
    // arg() call fills both places marked %1, giving lines such as "x7=7".
    QString filler;
    for (int i = 0; i < 30; ++i)
        filler += QString("x%1=%1\n").arg(i);
    for (const QString& extra : {QString(), filler}) {
        SCOPED_TRACE(extra.isEmpty() ? "short section" : "long section");
        // The engine and the messages of the previous round are dropped first, so that the single
        // message expected below belongs to this round.
        Engine.reset();
        Dialogs.messages.clear();
        Build("[main]\ntype=form\n"
              "[l]\ntype=label\n" +
              extra +
              "Left=10\nwidth=80\nCAPTION=First\nWIDTH=999\ntop=abc\nheight=30\n"
              "caption=Second\nLEFT=70\n");
        auto* l = Find<TSkLabel>("l");
        EXPECT_EQ(l->FullCaption, "First");
        EXPECT_EQ(SkCtl(l)->Left(), 10);
        EXPECT_EQ(SkCtl(l)->Width(), 80);
        EXPECT_EQ(SkCtl(l)->Height(), 30);
        // top=abc is the one bad value and gives one message. The width and height next to it
        // still take effect, as the checks above show.
        ASSERT_EQ(Dialogs.messages.size(), 1u);
        EXPECT_TRUE(Dialogs.messages[0].Text.contains("abc"));
    }
}

TEST(PlacementValues, NumbersBeyondAnyScreenAreClampedWhereTheKeyIsRead) {
    using properties::kMaxExtent;
    const QString max = QString::number(kMaxExtent), min = QString::number(-kMaxExtent);
    struct Case {
        const char* key;
        const char* value;
        QString taken;
        bool absurd;
    };
    // The limit itself, 16384, is taken without a flag; 16385 becomes 16384 and is flagged. A
    // percentage is held to 1000 and keeps its sign. An anchor is limited field by field, with '*'
    // left as it is. Hexadecimal after '$' and a leading blank or plus are read as numbers too.
    const Case cases[] = {
        {"width", "120", "120", false},
        {"left", "-30", "-30", false},
        {"width", "16384", max, false},
        {"width", "16385", max, true},
        {"height", "999999999", max, true},
        {"top", "-999999999", min, true},
        {"left", "99999999999999999999999", max, true}, // beyond the int range too
        {"max_width", "$7FFFFFFF", max, true},
        {"min_height", " +20000", max, true},
        {"width", "abc", "abc", false}, // left for its conversion error
        {"width", "", "", false},
        {"width", "50%", "50%", false},
        {"height", "999999999%", "1000%", true},
        {"anchor", "10 * 999999999 -999999999", "10 * " + max + " " + min, true},
        {"anchor", "10 20 30 40", "10 20 30 40", false},
        {"margin", "2147483647", max, true}, // a kind's own size
        {"width_cell", "-99999", min, true},
        {"caption", "999999999", "999999999", false}, // not a placement key
        {"font", "Arial,999999999", "Arial,999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The flag starts as the opposite of the expected value, so a call that leaves it unset
        // fails in either case.
        bool absurd = !c.absurd;
        EXPECT_EQ(properties::ClampPlacement(c.key, c.value, &absurd), c.taken);
        EXPECT_EQ(absurd, c.absurd);
    }
}

// Descriptions count pixels of 96 dpi: on a desktop whose text is larger the placement
// grows with it; percentages, other keys and text stay.
TEST(PlacementValues, GrowWithTheDesktopsText) {
    // Every number of an anchor grows while '*' stays: "12 134 * 7" at 2.0 becomes "24 268 * 14".
    // The last row shows the upper limit at work: 16384 at 2.0 stays 16384 and does not become
    // 32768.
    struct Case {
        const char* key;
        const char* value;
        double scale;
        const char* taken;
    } cases[] = {
        {"width", "64", 2.0, "128"},        {"left", "-30", 1.5, "-45"},
        {"min_height", "540", 2.0, "1080"}, {"anchor", "12 134 * 7", 2.0, "24 268 * 14"},
        {"width", "50%", 2.0, "50%"},       {"width", "abc", 2.0, "abc"},
        {"caption", "12", 2.0, "12"},       {"font_size", "12", 2.0, "12"},
        {"width", "64", 1.0, "64"},         {"height", "16384", 2.0, "16384"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(properties::ScaleForText(c.key, c.value, c.scale), c.taken)
            << c.key << "=" << c.value << " at " << c.scale;
}

// A window is held to the desktop itself, not just to the general limit. With a 400 x 300 window
// on 1280 x 1024, an absurd left becomes 1280 - 400 = 880, which keeps the whole window in view,
// and an absurd negative top becomes 0.
TEST(PlacementValues, TheWindowFitsTheDesktopAndAnAbsurdPositionLandsOnIt) {
    const QRect desktop(0, 0, 1280, 1024);
    const QSize size(400, 300);
    struct Case {
        const char* key;
        const char* value;
        const char* taken;
        bool absurd;
    };
    // Being changed and being absurd are separate: width 1600 is cut to 1280 without a flag, and
    // left 3000 is kept though it lies off the desktop. In splash the limit of 16384 is applied to
    // the single fields and the rest of the text is kept.
    const Case cases[] = {
        {"width", "900", "900", false},
        {"width", "1600", "1280", false}, // made to fit, as a window manager would
        {"height", "999999999", "1024", true},
        {"min_width", "999999999", "1280", true},
        {"left", "3000", "3000", false}, // off the desktop, but a number a screen holds
        {"left", "999999999", "880", true},
        {"top", "-999999999", "0", true},
        {"splash", "pic.png*2*999999999*5*-999999999*9", "pic.png*2*16384*5*-16384*9", true},
        {"splash", "pic.png*2*10*5*100*9", "pic.png*2*10*5*100*9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        bool absurd = !c.absurd;
        EXPECT_EQ(properties::ClampWindowPlacement(c.key, c.value, desktop, size, &absurd),
                  c.taken);
        EXPECT_EQ(absurd, c.absurd);
    }
}

// Sends absurd numbers through a complete build: each one is limited and reported, and the window
// must still appear with all three of its controls.
TEST_F(Properties, AnAbsurdSizeIsReportedAndTheWindowStillShown) {
    TSkStract& e = Build("[main]\ntype=form\nwidth=999999999\nheight=999999999\n"
                         "[p]\ntype=panel\nleft=-999999999\nwidth=999999999\nheight=40\n"
                         "[half]\ntype=panel\nwidth=999999999%\nheight=20\n"
                         "[b]\ntype=button\nanchor=10 10 999999999 *\ncaption=Still\n");
    const QRect desktop = properties::DesktopRect();
    EXPECT_LE(Form->width(), desktop.width());
    EXPECT_LE(Form->height(), desktop.height());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(SkCtl(Find<QWidget>("p"))->Left(), -properties::kMaxExtent);
    EXPECT_EQ(SkCtl(Find<QWidget>("p"))->Width(), properties::kMaxExtent);
    EXPECT_EQ(Find<TSkPanel>("half")->WidthPercent, properties::kMaxPercent);
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->Caption(), "Still");
    EXPECT_EQ(e.Registry().Controls().size(), 3u);
    EXPECT_FALSE(Form->grab().isNull()); // the window paints
    const QStringList reports = Dialogs.texts();
    // One report for each absurd value: two for the window, two for p, one for the percentage of
    // half and one for the anchor of b.
    ASSERT_EQ(reports.size(), 6) << reports.join("|").toStdString();
    // The first argument is the key's line in the description, here the third. The window's width
    // is cut to the desktop's width, where a control's would be cut to 16384.
    EXPECT_TRUE(reports.contains(Report(3, "SetProperty. main: width=999999999 вне пределов "
                                           "экрана, взято " +
                                               QString::number(desktop.width()))))
        << reports.join("|").toStdString();
    EXPECT_TRUE(reports.contains(Report(16, "SetProperty. b: anchor=10 10 999999999 * вне "
                                            "пределов экрана, взято 10 10 16384 *")))
        << reports.join("|").toStdString();
}

// A cursor may be given by name or by number. The unknown name crNothing must give one message and
// leave the other two cursors working.
TEST_F(Properties, CursorsByNameOrNumberIncludingTheCourseCursors) {
    Build("[main]\ntype=form\n[a]\ntype=button\ncursor=crHandPoint\n"
          "[b]\ntype=label\ncursor=141\n[c]\ntype=label\ncursor=crNothing\n");
    EXPECT_EQ(Find<QWidget>("a")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(SkCtl(Find<QWidget>("b"))->CursorNumber(), 141);
    // All five numbers from 140 to 144 are checked, although the description uses 141 alone.
    for (int n = 140; n <= 144; ++n)
        EXPECT_TRUE(IsScreenCursorRegistered(n)) << n;
    // A cursor drawn from an image has the shape BitmapCursor in Qt, which tells it from a
    // standard cursor used as a fallback.
    EXPECT_EQ(Find<QWidget>("b")->cursor().shape(), Qt::BitmapCursor);
    ASSERT_EQ(Dialogs.messages.size(), 1u); // an unknown name is not a number either
    EXPECT_TRUE(Dialogs.texts()[0].contains("crNothing"));
}

TEST_F(Properties, AMissingReferenceIsReportedAndIgnored) {
    Build("[main]\ntype=form\n[sb]\ntype=sp_button\nmenu=nomenu\n");
    // The key's line comes first, as the checker gives it.
    EXPECT_EQ(Dialogs.texts(), QStringList({Report(5, "GetComponent. Не найден контрол: nomenu")}));
    // The failed lookup leaves the button without a menu, and the button itself is still made.
    EXPECT_EQ(Find<TSkSpeedButton>("sb")->menu(), nullptr);
}

} // namespace
