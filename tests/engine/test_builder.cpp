// Building windows: section order, errors that must not stop a build, lookups, splash,
// destruction.
#include "EngineFixture.h"

#include "controls/skButton.h"
#include "controls/skCheckBox.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skEditBox.h"
#include "controls/skLabel.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "controls/skPopMenu.h"
#include "controls/skProgressBar.h"
#include "controls/skRadioButton.h"
#include "controls/skSpeedButton.h"
#include "controls/skSplitter.h"
#include "controls/skTrackBar.h"
#include "engine/skScrollBox.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <map>

namespace {

using Builder = EngineFixture;

// Keeps the order of the list, so that a comparison checks the order of creation as well as the
// names.
QStringList names(const std::vector<QObject*>& objects) {
    QStringList out;
    for (QObject* o : objects)
        out << o->objectName();
    return out;
}

TEST_F(Builder, ParentsComeBeforeChildrenWhateverTheSectionOrder) {
    // The masters "P" and "MAIN" are written in another case than their sections on purpose: both
    // must still be matched. top has no master at all and belongs on the page, just as p does.
    TSkStract& e = Build("[g]\ntype=label\nmaster=c\n"
                         "[c]\ntype=Panel\nmaster=p\n"
                         "[s1]\ntype=button\nmaster=P\n"
                         "[p]\ntype=panel\nmaster=MAIN\n"
                         "[main]\ntype=form\n"
                         "[s2]\ntype=label\nmaster=p\n"
                         "[top]\ntype=button\n");
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    // depth first, siblings in file order: s1 stands before p in the file but after c
    EXPECT_EQ(names(e.Registry().Controls()), QStringList({"p", "c", "g", "s1", "s2", "top"}));
    auto* p = Find<TSkPanel>("p");
    auto* c = Find<TSkPanel>("c");
    ASSERT_TRUE(p && c);
    EXPECT_EQ(Find<QWidget>("g")->parentWidget(), c);
    EXPECT_EQ(c->parentWidget(), p);
    EXPECT_EQ(Find<QWidget>("s1")->parentWidget(), p);
    EXPECT_EQ(p->parentWidget(), e.Page());
    EXPECT_EQ(Find<QWidget>("top")->parentWidget(), e.Page());
    EXPECT_EQ(e.FormName, "main");
}

TEST_F(Builder, MenusAreMadeBeforeTheControlsThatNameThem) {
    // b stands first in the file and names m, which comes last. If controls were made in plain
    // file order, the menu would not exist yet when b looks it up.
    TSkStract& e = Build("[b]\ntype=sp_button\nmenu=m\n[main]\ntype=form\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n");
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    ASSERT_NE(e.Registry().Find<TSkPopMenu>("m"), nullptr);
    EXPECT_EQ(Find<TSkSpeedButton>("b")->menu(),
              static_cast<QMenu*>(e.Registry().Find<TSkPopMenu>("m")));
    EXPECT_EQ(names(e.Registry().Controls()), QStringList({"m", "b"}));
}

TEST_F(Builder, UnknownTypesAndUnplaceableSectionsAreReportedAndTheBuildGoesOn) {
    // Sections that fail in different ways stand between good ones, so that btn, m and ok show the
    // build carrying on after each failure.
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[x]\ntype=blah\n"
                         "[under_x]\ntype=button\nmaster=x\n"
                         "[lost]\ntype=label\nmaster=nowhere\n"
                         "[btn]\ntype=button\n"
                         "[under_btn]\ntype=label\nmaster=btn\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n"
                         "[under_m]\ntype=label\nmaster=m\n"
                         "[notype]\nmaster=main\n"
                         "[ok]\ntype=Button\n");
    EXPECT_EQ(Dialogs.texts(),
              QStringList({
                  // the type's line, or the header's without one; the master's
                  Report(4, "MakeObject. Объект x имеет неизвестный тип blah"),
                  Report(22, "MakeObject. Объект notype имеет неизвестный тип "),
                  Report(7, "Build. Объект under_x не размещён: не найден контейнер x"),
                  Report(10, "Build. Объект lost не размещён: не найден контейнер nowhere"),
                  Report(15, "Build. Объект under_btn не размещён: не найден контейнер btn"),
                  Report(21, "Build. Объект under_m не размещён: не найден контейнер m"),
              }));
    // m leads the list because menus are made ahead of the other controls. None of the failed
    // sections leaves an entry behind.
    EXPECT_EQ(names(e.Registry().Controls()), QStringList({"m", "btn", "ok"}));
    EXPECT_EQ(Dialogs.messages[0].Kind, dialogs::MsgKind::Error);
}

TEST_F(Builder, AnEmptyFileSaysSoAndBuildsNothing) {
    // The file is not quite empty on disk: Write still puts the three bytes of the byte-order mark
    // into it, and these must not count as data.
    TSkStract& e = Build("");
    EXPECT_EQ(Dialogs.texts(), QStringList({"Нету данных в " + Path + ". Это безусловно End..."}));
    EXPECT_EQ(Dialogs.messages[0].Kind, dialogs::MsgKind::Plain);
    EXPECT_TRUE(e.Registry().Controls().empty());
    // The build gives up before it makes a page, and it must not leave the frame with painting
    // suspended, or the window would stay blank.
    EXPECT_EQ(Form->Pages, nullptr);
    EXPECT_FALSE(Form->SkinFrame->PaintSuspended());
}

TEST_F(Builder, LookupsReportMissesUnlessErrorsAreSwitchedOff) {
    TSkStract& e = Build("[main]\ntype=form\n[OK]\ntype=button\n[lbl]\ntype=label\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n"
                         "[b1]\ntype=sp_button\naction=tree_go*p1\n"
                         "[b2]\ntype=sp_button\naction=Tree_Go*p2\n"
                         "[c1]\ntype=combo_box\naction=go*insert\n");
    // The lookup ignores case, but the control keeps its name as the section header spells it.
    EXPECT_EQ(e.Registry().FindControl("ok")->objectName(), "OK");
    EXPECT_EQ(e.Registry().Find<TSkButton>("Ok")->objectName(), "OK");
    EXPECT_NE(e.Registry().Find<TSkPopMenu>("M"), nullptr);
    EXPECT_NE(e.Registry().Find<TSkLabel>("LBL"), nullptr);
    EXPECT_TRUE(Dialogs.messages.empty());

    EXPECT_EQ(e.Registry().FindControl("nope"), nullptr);
    EXPECT_EQ(e.Registry().Find<TSkButton>("lbl"), nullptr); // a label is no button
    // The two lookups word their misses differently: the plain one says GetControl, the typed one
    // GetComponent. A control of the wrong type counts as a miss too.
    EXPECT_EQ(Dialogs.texts(), QStringList({Report("GetControl. Не найден контрол: nope"),
                                            Report("GetComponent. Не найден контрол: lbl")}));
    Dialogs.messages.clear();
    // The switch silences the report only; the lookups still return null. It is turned back on
    // before the list is checked, so the later lookups would be heard.
    e.ShowErrors = false;
    EXPECT_EQ(e.Registry().FindControl("nope"), nullptr);
    EXPECT_EQ(e.Registry().Find<TSkLabel>("OK"), nullptr);
    e.ShowErrors = true;
    EXPECT_TRUE(Dialogs.messages.empty());

    // With an argument given, the command and its argument must both match: b1 has tree_go but p1,
    // so the search goes on to b2, whose "Tree_Go" matches in spite of its case. Without an
    // argument the first control with the command wins, which is b1.
    EXPECT_EQ(e.Registry().FindByCommand<TSkSpeedButton>("tree_go", "p2")->objectName(), "b2");
    EXPECT_EQ(e.Registry().FindByCommand<TSkSpeedButton>("tree_go")->objectName(), "b1");
    EXPECT_EQ(e.Registry().FindByCommand<TSkSpeedButton>("tree_go", "p3"), nullptr);
    EXPECT_EQ(e.Registry().FindByCommand<TSkComboBox>("go")->objectName(), "c1");
    // The command is compared whole: "go" on c1 does not answer to "gone".
    EXPECT_EQ(e.Registry().FindByCommand<TSkComboBox>("gone"), nullptr);
    EXPECT_TRUE(Dialogs.messages.empty()); // the by-command lookups never report
}

TEST_F(Builder, LookupsFindTheFirstLiveControlOfTheNameAsItIsNow) {
    TSkStract& e = Build("[main]\ntype=form\n[x]\ntype=label\n[y]\ntype=label\n"
                         "[z]\ntype=button\n[Straße]\ntype=label\n");
    // QPointer, because x is deleted further down and y and z are renamed: the test needs handles
    // that do not depend on the names.
    QPointer<QObject> x = e.Registry().FindControl("X"), y = e.Registry().FindControl("y"),
                      z = e.Registry().FindControl("z");
    ASSERT_TRUE(x && y && z);
    // Full case folding would turn ß into ss and find the label here. The lookup must not do that,
    // while the rest of the letters may differ in case, as the next check shows.
    EXPECT_EQ(e.Registry().FindControl("STRASSE"),
              nullptr); // a case-insensitive match, not a folding
    EXPECT_EQ(e.Registry().FindControl("STRAßE")->objectName(), "Straße");
    Dialogs.messages.clear();
    e.ShowErrors = false;
    // Renamed: found by the new name only, behind an earlier control of the same name.
    y->setObjectName("X");
    // The registry must go by the object's present name. A name index filled once at build time
    // would still find y here and would miss it under "x" later on.
    EXPECT_EQ(e.Registry().FindControl("y"), nullptr);
    EXPECT_EQ(e.Registry().FindControl("x"), x.data());
    delete x.data();
    // A deleted control has to leave the registry by itself. Then y, hidden behind x until now,
    // becomes the first of that name.
    EXPECT_EQ(e.Registry().FindControl("x"), y.data());
    EXPECT_EQ(e.Registry().Find<TSkLabel>("X"), y.data());
    // Renamed before the first: it comes first again, in its place in creation order.
    z->setObjectName("x");
    // y and z now share a name. The plain lookup gives y, made earlier, while the typed lookup
    // passes over a label when asked for a button and reaches z.
    EXPECT_EQ(e.Registry().FindControl("x"), y.data());
    EXPECT_EQ(e.Registry().Find<TSkButton>("x"), z.data());
    EXPECT_EQ(e.Registry().Find<TSkLabel>("x"), y.data());
    // The kind belongs to the object and not to its name, so renaming leaves it as it was.
    EXPECT_EQ(e.Registry().KindOf(z), TKind::Button);
    EXPECT_EQ(e.Registry().KindOf(y), TKind::Label);
    EXPECT_EQ(e.Registry().KindOf(nullptr), TKind::Unknown); // not the kind of a deleted control
    // The window was made by the fixture and not by the engine, so the registry knows no kind for
    // it.
    EXPECT_EQ(e.Registry().KindOf(Form.get()), TKind::Unknown);
    e.ShowErrors = true;
    EXPECT_TRUE(Dialogs.messages.empty());
}

TEST_F(Builder, EveryKindGoesToItsOwnListAndLookup) {
    TSkStract& e =
        Build("[main]\ntype=form\n"
              "[bt]\ntype=button\ncaption=bt\n[sb]\ntype=sp_button\ncaption=sb\n[pn]\ntype=panel\n"
              "[pp]\ntype=parent_panel\n[sp]\ntype=split\n[lb]\ntype=label\n"
              "[tb]\ntype=track_bar\n[ls]\ntype=list_box\n[sc]\ntype=scroll_box\n"
              "[ed]\ntype=edit_box\n[cb]\ntype=check_box\n[rb]\ntype=r_button\n"
              "[pg]\ntype=progress_bar\n[co]\ntype=combo_box\n[pc]\ntype=pic\n"
              "[se]\ntype=spin_edit\n[mn]\ntype=pop_menu\nglob_action=go\n");
    // One row for each control in the description above. A new section there needs a row here as
    // well, because the number of rows is compared with the number of controls at the end.
    const struct {
        const char* name;
        TKind kind;
        std::function<QObject*(const QString&)> find; // the kind's lookup, when it has one
    } rows[] = {
        {"bt", TKind::Button, [&](const QString& n) { return e.Registry().Find<TSkButton>(n); }},
        {"sb", TKind::SpButton,
         [&](const QString& n) { return e.Registry().Find<TSkSpeedButton>(n); }},
        {"pn", TKind::Panel, [&](const QString& n) { return e.Registry().Find<TSkPanel>(n); }},
        {"pp", TKind::ParentPanel,
         [&](const QString& n) { return e.Registry().Find<TParentPanel>(n); }},
        {"sp", TKind::Split, [&](const QString& n) { return e.Registry().Find<TSkSplitter>(n); }},
        {"lb", TKind::Label, [&](const QString& n) { return e.Registry().Find<TSkLabel>(n); }},
        {"tb", TKind::TrackBar,
         [&](const QString& n) { return e.Registry().Find<TSkTrackBar>(n); }},
        {"ls", TKind::ListBox, nullptr},
        {"sc", TKind::ScrollBox,
         [&](const QString& n) {
             return static_cast<QObject*>(e.Registry().Find<TTeScrollBox>(n));
         }},
        {"ed", TKind::EditBox, [&](const QString& n) { return e.Registry().Find<TSkEditBox>(n); }},
        {"cb", TKind::CheckBox, nullptr},
        {"rb", TKind::RButton, nullptr},
        {"pg", TKind::ProgressBar,
         [&](const QString& n) { return e.Registry().Find<TSkProgressBar>(n); }},
        {"co", TKind::ComboBox,
         [&](const QString& n) { return e.Registry().Find<TSkComboBox>(n); }},
        {"pc", TKind::Pic, nullptr},
        {"se", TKind::SpinEdit, nullptr},
        {"mn", TKind::PopMenu, [&](const QString& n) { return e.Registry().Find<TSkPopMenu>(n); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QObject* made = e.Registry().FindControl(r.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(e.Registry().KindOf(made), r.kind);
        // The list holds this control and nothing else, as the description has one section of each
        // kind. A control filed under a second kind would show up in that kind's row.
        EXPECT_EQ(e.Registry().KindList(r.kind), std::vector<QObject*>{made});
        if (r.find) {
            // The upper-case name checks for each typed lookup that case is ignored.
            EXPECT_EQ(r.find(QString::fromLatin1(r.name).toUpper()), made);
            // every other kind's lookup misses it
            e.ShowErrors = false;
            for (const auto& other : rows) {
                if (other.find && other.kind != r.kind) {
                    // Each lookup is tried with the names of the other kinds. These misses are
                    // expected, so reports are off for the length of the loop.
                    EXPECT_EQ(other.find(r.name), nullptr) << other.name;
                }
            }
            e.ShowErrors = true;
        }
    }
    // The form section is not counted: it describes the window and makes no control of its own.
    EXPECT_EQ(e.Registry().Controls().size(), std::size(rows));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    // The preparation: "default" skin objects, captions of their own.
    for (const char* n : {"bt", "sb", "pn", "sp", "lb", "tb", "ls", "sc"})
        EXPECT_EQ(SkCtl(Find<QWidget>(n))->SkinObject(), "default") << n;
    // These kinds start with no skin object, so a skin rule written for "default" does not reach
    // them.
    for (const char* n : {"pp", "ed", "cb", "rb", "pg", "co", "pc", "se"})
        EXPECT_EQ(SkCtl(Find<QWidget>(n))->SkinObject(), "") << n;
    // Neither section has a caption. The check box then shows its own name, while the radio button
    // stays empty.
    EXPECT_EQ(Find<TSkCheckBox>("cb")->text(), "cb");
    EXPECT_EQ(Find<TSkRadioButton>("rb")->text(), "");
    EXPECT_EQ(Find<TSkButton>("bt")->text(), ""); // a caption equal to the name goes
    EXPECT_EQ(Find<TSkSpeedButton>("sb")->text(), "");
}

// The application style under every skin sheet, counting the widgets it polishes.
class PolishCounter : public QProxyStyle {
public:
    // Fusion gives the same base on any machine, so the desktop's own style cannot change the
    // counts or the colours.
    PolishCounter() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    // Overriding one overload hides the other polish functions of the base class; the
    // using-declaration below brings them back.
    void polish(QWidget* w) override {
        // A widget not met before starts at zero, so its first polish makes the count 1.
        ++Polished[w];
        QProxyStyle::polish(w);
    }
    using QProxyStyle::polish;
    std::map<const QWidget*, int> Polished;
};

TEST_F(Builder, AHiddenWindowPolishesEachControlOnceWithItsNameAndSkinObject) {
    auto* counter = new PolishCounter;
    QStyle* previous = QApplication::style();
    // Only the name is kept for later: setting a new application style deletes the one it
    // replaces, so `previous` must not be used after the next line.
    const QString previousName = previous->name();
    QApplication::setStyle(counter); // the application owns it from here
    // The window's skin: the kinds' own skin object, a name and a skin key after it.
    const QString skin = Write("count.skn", "TSkLabel[skin=\"default\"] { color: #123456; }\n"
                                            "#named { color: #654321; }\n"
                                            "TSkPanel[skin=\"box\"] { background: #0000ff; }\n");
    // The fixture's Build() shows the window before the engine builds in it. This test needs it
    // hidden until the counts are taken, so it does the steps itself.
    Path = Write("struct_hidden.txt", "[main]\ntype=form\nskin=" + skin +
                                          "*\n"
                                          "[p]\ntype=panel\nskin=box\n"
                                          "[plain]\ntype=label\nmaster=p\ncaption=a\n"
                                          "[named]\ntype=label\nmaster=p\ncaption=b\n"
                                          "[late]\ntype=label\nmaster=p\nskin=other\n");
    Form = std::make_unique<TSkForm>();
    Form->resize(400, 300);
    Engine = std::make_unique<TSkStract>(Form.get(), Path);
    Engine->Build();
    // Made, named and shown once each; a skin key after the show polishes again.
    auto polished = [&](const char* name) { return counter->Polished[Find<QWidget>(name)]; };
    // A count of 1 means that the name and the "default" skin object were already in place when
    // the style first saw the label. Had either been set afterwards, a second polish would have
    // been needed for the rules to match.
    EXPECT_EQ(polished("plain"), 1);
    EXPECT_EQ(polished("named"), 1);
    // p and late carry a skin key of their own, which accounts for the second polish.
    EXPECT_EQ(polished("p"), 2);
    EXPECT_EQ(polished("late"), 2);
    Form->show();
    QApplication::processEvents();
    EXPECT_EQ(Find<QWidget>("plain")->palette().color(QPalette::WindowText), QColor("#123456"));
    // Both the "default" rule and the #named rule match this label. The name is the more specific
    // selector in a style sheet, so its colour wins.
    EXPECT_EQ(Find<QWidget>("named")->palette().color(QPalette::WindowText), QColor("#654321"));
    // late has the skin object "other", so the rule for "default" must no longer apply to it.
    EXPECT_NE(Find<QWidget>("late")->palette().color(QPalette::WindowText), QColor("#123456"));
    EXPECT_EQ(Find<QWidget>("p")->palette().color(QPalette::Window), QColor("#0000ff"));
    // The widgets go first, so that changing the style back has none of them left to polish. The
    // change also deletes the counter, which must not be read after it.
    Engine.reset();
    Form.reset();
    QApplication::setStyle(previousName);
}

// Counts the paint events of the splash window's bar once the build has made a control
// (the splash shows, and paints, before any), and the timer events delivered after that.
class SplashPaints : public QObject {
public:
    // Keeps a reference to the engine and asks its registry on paint events, so the filter has to
    // be removed while the engine is still alive.
    explicit SplashPaints(const TSkStract& e) : E(e) {}
    int Paints = 0;
    int TimersAfter = 0;
    // Installed on the application, it sees the events of all objects in this thread, hence the
    // checks for the bar's class and for the name of its window.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            if (auto* bar = qobject_cast<TSkProgressBar*>(o))
                if (bar->window()->objectName() == QLatin1String("splash") &&
                    !E.Registry().Controls().empty())
                    ++Paints;
        } else if (e->type() == QEvent::Timer && Paints > 0) {
            // Timer events before the first counted paint are left out, because the splash may
            // handle events while it is being shown.
            ++TimersAfter;
        }
        // The filter only watches: returning false lets the event go on to its receiver.
        return false;
    }

private:
    const TSkStract& E;
};

TEST_F(Builder, TheSplashBarIsPaintedWhileALargeWindowBuildsAndNoEventRunsMeanwhile) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(Dir.path() + "/splash.bmp");
    // The values after the picture are the step, then left, top, width and height of the bar: a
    // step of 1 and a bar of 56 x 8 at (4, 30), inside the 64 x 48 picture. splash_close_auto=0
    // keeps the splash after the build, so the bar can still be asked for below.
    QString text = "[main]\ntype=form\nsplash=" + hostfs::fromNative(Dir.path() + "/splash.bmp") +
                   "*1*4*30*56*8\nsplash_close_auto=0\n";
    // Twenty labels to a row, 20 pixels apart, with rows 2 pixels apart. Label 45 lands at left
    // 100, top 4, and the last, 2999, at left 380, top 298, which is still within the 400 x 300
    // window.
    for (int i = 0; i < 3000; ++i)
        text += QString("[l%1]\ntype=label\nleft=%2\ntop=%3\ncaption=L%1\n")
                    .arg(i)
                    .arg(i % 20 * 20)
                    .arg(i / 20 * 2);
    // Built by hand, since the filter has to go in after the engine is constructed and before it
    // builds.
    Path = Write("struct_splash.txt", text);
    Form = std::make_unique<TSkForm>();
    Form->resize(400, 300);
    Engine = std::make_unique<TSkStract>(Form.get(), Path);
    // A timer due all the time, as a countdown or a socket would be: a build that handled
    // events would run it against a half-made window.
    QTimer busy;
    busy.start(1);
    SplashPaints counter(*Engine);
    qApp->installEventFilter(&counter);
    Engine->Build();
    // Removed straight after the build, so events handled later cannot add to the counts.
    qApp->removeEventFilter(&counter);
    ASSERT_NE(Engine->SplashProgress(), nullptr);
    EXPECT_EQ(Engine->Registry().Controls().size(), 3000u);
    // One paint could come from the bar's first change alone; a second shows that it goes on being
    // painted as the build moves along.
    EXPECT_GE(counter.Paints, 2);
    // Painting a widget directly delivers its paint event without running the event loop. If the
    // build ran the loop to refresh the bar, `busy`, due each millisecond, would be delivered too
    // and counted here.
    EXPECT_EQ(counter.TimersAfter, 0);
}

TEST_F(Builder, SplashShowsItsPictureAndProgressBar) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(Dir.path() + "/splash.bmp");
    const QString pic = hostfs::fromNative(Dir.path() + "/splash.bmp");
    TSkStract& e = Build("[main]\ntype=form\nsplash=" + pic +
                         "*5*10*20*30*6\nsplash_close_auto=0\n"
                         "[a]\ntype=label\n[b]\ntype=label\n");
    ASSERT_NE(e.SplashWindow(), nullptr);
    // The splash window takes its size from the picture.
    EXPECT_EQ(e.SplashWindow()->size(), QSize(64, 48));
    ASSERT_NE(e.SplashProgress(), nullptr);
    EXPECT_EQ(e.SplashProgress()->geometry(), QRect(10, 20, 30, 6));
    EXPECT_EQ(e.SplashStep, 5);
    EXPECT_EQ(e.SplashProgress()->Position(), 100); // not closed by itself: filled
    // With a step of 5, 98 would become 103. The bar does not carry the 3 over and does not stop
    // at 100, but starts again at 5.
    e.SplashProgress()->SetPosition(98);
    e.StepSplashProgress();
    EXPECT_EQ(e.SplashProgress()->Position(), 5); // past 100 starts again at the step
    e.CloseSplash();
    // Closing twice must do no harm, as the build and the owner may both ask for it.
    e.CloseSplash();
    EXPECT_EQ(e.SplashWindow(), nullptr);

    // a picture alone: no bar, and it closes by itself at the end of the build
    Engine.reset();
    // The first engine is gone by now, so `e` must not be used any more. It had to go before this
    // call, because Build() replaces the window that engine was working on.
    TSkStract& e2 = Build("[main]\ntype=form\nsplash=" + pic + "\n");
    EXPECT_EQ(e2.SplashWindow(), nullptr);
    EXPECT_TRUE(Dialogs.messages.empty());
}

TEST_F(Builder, DestroyingTheEngineDestroysWhatItMadeButNotTheWindow) {
    TSkStract& e = Build("[main]\ntype=form\n[p]\ntype=panel\n[b]\ntype=button\nmaster=p\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n");
    // QPointer turns null when its object is deleted, which is how the checks below see that the
    // engine freed all three, including b, which sits inside p.
    QPointer<QObject> p = e.Registry().FindControl("p"), b = e.Registry().FindControl("b"),
                      m = e.Registry().FindControl("m");
    ASSERT_TRUE(p && b && m);
    Engine.reset();
    EXPECT_TRUE(!p && !b && !m);
    // The window belongs to the fixture and has to survive. The engine hides it, so that no
    // emptied window stays on the screen.
    ASSERT_NE(Form, nullptr);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->OnAction); // nothing points back at the destroyed engine
}

TEST_F(Builder, AWindowDestroyedBeforeItsEngineLeavesTheEngineNothingToFree) {
    TSkStract& e = Build("[main]\ntype=form\nskin=" + Write("a.skn", "QWidget {}") +
                         "*\n[p]\ntype=panel\n[b]\ntype=button\nmaster=p\n"
                         "[m]\ntype=pop_menu\nglob_action=go\n");
    std::map<QString, int> destroyed;
    // A copy of the list, because the registry empties its own as the controls die.
    const std::vector<QObject*> made = e.Registry().Controls();
    ASSERT_EQ(made.size(), 3u);
    // The name is captured by value now, so the handler does not have to ask an object that is
    // already being destroyed.
    for (QObject* o : made)
        QObject::connect(o, &QObject::destroyed,
                         [&destroyed, name = o->objectName()] { ++destroyed[name]; });

    Form.reset(); // takes everything the engine put on it along
    // Exactly one destruction each, although b could be reached both through its parent p and
    // through the registry.
    EXPECT_EQ(destroyed, (std::map<QString, int>{{"b", 1}, {"m", 1}, {"p", 1}}));
    // The engine must notice that its window has gone and drop the pointer, along with the entries
    // in the registry and in the lists by kind.
    EXPECT_EQ(e.Window(), nullptr);
    EXPECT_TRUE(e.Registry().Controls().empty());
    EXPECT_TRUE(e.Registry().KindList(TKind::Button).empty());
    EXPECT_TRUE(e.Registry().KindList(TKind::Panel).empty());
    EXPECT_TRUE(e.Registry().KindList(TKind::PopMenu).empty());
    // A second delete of a control or a touch of the gone window stops the ASan run here.
    Engine.reset();
}

TEST_F(Builder, MaximiseButtonsFollowTheWindowState) {
    // but_max names two buttons: the first is shown while the window is maximised, the second
    // while it is not.
    TSkStract& e = Build("[main]\ntype=form\nbut_max=b_restore*b_max\n"
                         "[b_max]\ntype=sp_button\n[b_restore]\ntype=sp_button\n");
    e.ShowMaxButtons(true);
    // isHidden asks about the button's own state, so the answer does not depend on whether its
    // parents are on the screen.
    EXPECT_FALSE(Find<QWidget>("b_restore")->isHidden());
    EXPECT_TRUE(Find<QWidget>("b_max")->isHidden());
    e.ShowMaxButtons(false);
    EXPECT_TRUE(Find<QWidget>("b_restore")->isHidden());
    EXPECT_FALSE(Find<QWidget>("b_max")->isHidden());
    // Called ahead of the change, so it cannot go by the window's present state: the restore
    // button has to appear although the window is still normal.
    e.FrameMaximizing(); // a window in normal state is about to be maximised
    EXPECT_FALSE(Find<QWidget>("b_restore")->isHidden());
    EXPECT_TRUE(Dialogs.messages.empty());
}

TEST_F(Builder, ASecondEngineBuildsOnANewPageAndActivatePageSwitches) {
    TSkStract& first = Build("[main]\ntype=form\n[a]\ntype=label\n");
    const QString second = Write("second.txt", "[other]\ntype=form\n[b]\ntype=label\n");
    // Shares the fixture's window. As a local it is destroyed at the end of the test, before the
    // first engine and the window.
    TSkStract two(Form.get(), second);
    two.Build();
    // The second build adds a page and leaves the first engine's page alone. Pages count from 0,
    // so the new one has index 1 and is named "p1".
    EXPECT_EQ(Form->Pages->PageCount(), 2);
    EXPECT_EQ(Form->Pages->Page(1)->objectName(), "p1");
    EXPECT_EQ(two.PageIndex, 1);
    EXPECT_EQ(two.Registry().FindControl("b")->parent(), Form->Pages->Page(1));
    // Each engine brings its own page to the front, whichever of them was built last.
    first.ActivatePage();
    EXPECT_EQ(Form->Pages->PageIndex(), 0);
    two.ActivatePage();
    EXPECT_EQ(Form->Pages->PageIndex(), 1);
    Form->DescriptionFile = Path; // the first engine's reports name its own file again
}

TEST_F(Builder, ParentPanelsKeepTheirPercentThroughFrameResizes) {
    TSkStract& e = Build("[main]\ntype=form\n[pp]\ntype=parent_panel\nwidth=30%\nheight=50%\n"
                         "[c]\ntype=panel\nwidth=100\nheight=40\nanchor=* * * *\n");
    auto* pp = Find<TParentPanel>("pp");
    auto* c = Find<TSkPanel>("c");
    // Opens the resize: painting stays suspended until FormSized has laid the controls out for the
    // new size, so the steps between are not shown.
    e.FrameResized();
    EXPECT_TRUE(Form->SkinFrame->PaintSuspended());
    Form->resize(800, 600);
    QApplication::processEvents();
    // Given the client size and not the 800 x 600 asked for, as that is the area the layout works
    // with.
    e.FormSized(Form->ClientWidth(), Form->ClientHeight());
    EXPECT_FALSE(Form->SkinFrame->PaintSuspended());
    EXPECT_EQ(pp->WidthPercent, 30);
    // Whole-number division comes first, so the rest below a hundred is lost: a page 750 wide
    // gives 7 * 30 = 210 and not 225. The expected value has to be worked out in the same order as
    // the layout does it.
    EXPECT_EQ(pp->width(), e.Page()->width() / 100 * 30);
    EXPECT_EQ(pp->height(), e.Page()->height() / 100 * 50);
    // The starred anchor keeps c in the middle of the page: at a page width of 750 its left edge
    // is (750 - 100) / 2 = 325.
    EXPECT_EQ(c->x(), (e.Page()->width() - 100) / 2); // centred again
}

TEST_F(Builder, ResizeCommandReachesTheOwner) {
    TSkStract& e = Build("[main]\ntype=form\naction_resize=1\n");
    // Drops whatever was handed on while the window was being built, so that only the next call is
    // compared.
    Handed.clear();
    e.FormSized(320, 200);
    // The command carries the two numbers passed in, not the window's real size of 400 x 300.
    EXPECT_EQ(Handed, QStringList({"resize_form*320*200"}));
}

} // namespace
