// Pop-up menus, hot keys and the hint of wide list-box items.
#include "EngineFixture.h"

#include "controls/skListBox.h"
#include "controls/skPopMenu.h"
#include "util/uShell.h"
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

using Menus = EngineFixture;

// Lists the items' commands in menu order; an item without a command gives an empty string, so
// positions still match the captions.
QStringList actions(TSkPopMenu* m) {
    QStringList out;
    for (int i = 0; i < m->ItemCount(); ++i)
        out << m->ItemAt(i)->Action;
    return out;
}

TEST_F(Menus, ItemsTakeTheirCommandOrTheMenusDefault) {
    // Semicolons separate the entries, and captions pair with actions by position. The empty
    // second action of m1 makes Print fall back to glob_action, which gives open, help,
    // form_close.
    TSkStract& e = Build("[main]\ntype=form\n"
                         "[m1]\ntype=pop_menu\ncaption=Open;Print;Exit\naction=open;;form_close\n"
                         "glob_action=help\ncheck=1\n"
                         "[m2]\ntype=pop_menu\ncaption=A;B\naction=go\nlast_caption=Z\n"
                         "last_action=zz\nfavorite=1\nhistory_back=html\n"
                         "[m3]\ntype=pop_menu\ncaption=Only\n"
                         "[m4]\ntype=pop_menu\nglob_action=x\ncheck=9\nlength=3\n");
    TSkPopMenu* m1 = e.Registry().Find<TSkPopMenu>("m1");
    EXPECT_EQ(actions(m1), QStringList({"open", "help", "form_close"}));
    EXPECT_EQ(m1->MainCount, 3);
    // The check key counts from 0, so check=1 marks Print, the second item.
    EXPECT_TRUE(m1->ItemAt(1)->isChecked());
    EXPECT_FALSE(m1->ItemAt(0)->isChecked());
    TSkPopMenu* m2 = e.Registry().Find<TSkPopMenu>("m2");
    // m2 has one action for two captions and no glob_action, so B stays empty. The last_caption
    // item Z follows the main ones and is counted apart, in LastCount.
    EXPECT_EQ(actions(m2), QStringList({"go", "", "zz"}));
    EXPECT_EQ(m2->MainCount, 2);
    EXPECT_EQ(m2->LastCount, 1);
    EXPECT_EQ(m2->HistoryTarget, "html");
    EXPECT_TRUE(m2->HistoryBack);
    EXPECT_EQ(e.FavoriteMenus, "m2");
    // A caption with neither action nor glob_action yields no items, and the first message below
    // reports it.
    EXPECT_EQ(e.Registry().Find<TSkPopMenu>("m3")->ItemCount(), 0);
    // m4 has no items for check=9 to mark, and no message comes of it.
    EXPECT_EQ(e.Registry().Find<TSkPopMenu>("m4")->CaptionLength, 3);
    // A favourite menu needs the form's reg_dat to keep its favourites.
    EXPECT_EQ(Dialogs.texts(),
              QStringList({"Для меню m3 надо указать все параметры:\r\nCaption, Action и можно Key",
                           Report("ReadFavorite. Укажите путь в реестре (reg_dat для form)")}));
}

TEST_F(Menus, AnItemsClickRunsItsCommand) {
    // A star separates a command from its arguments. The engine carries out the label command
    // itself, while own*x is handed to the owner.
    TSkStract& e = Build("[main]\ntype=form\n[m]\ntype=pop_menu\ncaption=A;B\n"
                         "action=label*lbl*from menu;own*x\n[lbl]\ntype=label\n");
    TSkPopMenu* m = e.Registry().Find<TSkPopMenu>("m");
    m->ItemAt(0)->trigger();
    m->ItemAt(1)->trigger();
    EXPECT_EQ(qobject_cast<QLabel*>(e.Registry().FindControl("lbl"))->text(), "from menu");
    EXPECT_EQ(Handed, QStringList({"own*x"}));
}

TEST_F(Menus, SystemMenuIsReplacedAndRestored) {
    TSkStract& e = Build("[main]\ntype=form\n[a]\ntype=pop_menu\nglob_action=x\nmenu_system=1\n");
    EXPECT_EQ(Form->SkinFrame->SystemMenu(),
              static_cast<QMenu*>(e.Registry().Find<TSkPopMenu>("a")));
    // The first engine is destroyed before the second one is built.
    Engine.reset();
    // Menu a installs itself and b, coming later with menu_system=0, puts the form's default menu
    // back, so the order of the sections matters.
    TSkStract& e2 = Build("[main]\ntype=form\n[a]\ntype=pop_menu\nglob_action=x\nmenu_system=1\n"
                          "[b]\ntype=pop_menu\nglob_action=x\nmenu_system=0\n");
    (void)e2;
    EXPECT_EQ(Form->SkinFrame->SystemMenu(), Form->DefaultMenu);
}

TEST_F(Menus, HotKeysComeFromMenuItemsAndHotKeySections) {
    QStringList shell;
    // The hook writes to a local list by reference, so the previous hook has to be restored before
    // the test returns.
    const TShellOpenHook previous = SetShellOpenHook(
        [&](const QString& f, const QString& p, const QString&) { shell << f + "|" + p; });
    Build("[main]\ntype=form\n"
          "[m]\ntype=pop_menu\ncaption=Open;Save\naction=open;save\nkey=Ctrl+O;nonsense\n"
          "[keys]\ntype=hot_key\nhelp=F1*help*C:\\c\\course.hlp\nfirst=F2*own*1\n"
          "second=F2*own*2\n");
    // Two menu items and three hot_key lines make five; the unreadable key "nonsense" still takes
    // up an entry.
    EXPECT_EQ(Form->HotKeys.Count(), 5);
    EXPECT_EQ(Form->HotKeys.EntryCommand(0), "open");
    EXPECT_EQ(Form->HotKeys.EntryShortcut(1), 0); // a shortcut nobody knows never matches
    EXPECT_EQ(Form->HotKeys.EntryPage(0), Engine->PageIndex);
    Form->FormKeyDown(Qt::Key_O, Qt::ControlModifier);
    // Two entries share F2 and only the earlier one runs, hence own*1 without own*2.
    Form->FormKeyDown(Qt::Key_F2, Qt::NoModifier);
    Form->FormKeyDown(Qt::Key_F1, Qt::NoModifier);
    SetShellOpenHook(previous);
    EXPECT_EQ(Handed, QStringList({"open", "own*1"}));
    // The help command opens its file through the shell with empty parameters, so nothing follows
    // the bar.
    EXPECT_EQ(shell, QStringList({"C:\\c\\course.hlp|"}));
}

TEST_F(Menus, WideListItemsShowTheirWholeTextOverTheItem) {
    Build("[main]\ntype=form\n[lb]\ntype=list_box\nwidth=200\nheight=120\n");
    auto* lb = qobject_cast<TSkListBox*>(Engine->Registry().FindControl("lb"));
    // The text grows until it passes 300 pixels in the current font, so it cannot fit the 200
    // pixel list whatever that font is.
    QString wide = "W";
    while (QFontMetrics(QApplication::font()).horizontalAdvance(wide) <= 300)
        wide += "W";
    lb->AddItem("short", "");
    lb->AddItem(wide, "");
    QApplication::processEvents();
    TSkStract::THint hint;
    const QRect row1 = lb->visualItemRect(lb->item(1));
    ASSERT_TRUE(TSkStract::ListBoxHint(lb, row1.center(), hint));
    EXPECT_EQ(hint.Text, wide);
    // The rectangle is in viewport coordinates: one row lies above this item, so its top equals
    // one row height.
    EXPECT_EQ(hint.Rect.top(), row1.height());
    EXPECT_EQ(hint.Rect.height(), row1.height());
    // The hint starts 2 pixels left of the viewport and 1 above the item; with rows 18 high that
    // is the point (-2, 17).
    EXPECT_EQ(hint.ScreenPos, lb->viewport()->mapToGlobal(QPoint(-2, row1.height() - 1)));
    // the application's hint handler shows it, also once a dialog built after this window
    // has gone
    {
        // Both objects end with this block, the engine before its form, since locals are destroyed
        // in reverse order.
        TSkForm dialog;
        TSkStract dialogEngine(&dialog, Write("struct_dlg.txt", "[dlg]\ntype=form\n"));
        dialogEngine.Build();
    }
    const QPoint at = row1.center();
    // The request is sent to the viewport, whose coordinates the item rectangles use, and it needs
    // the same point in screen coordinates as well.
    QHelpEvent request(QEvent::ToolTip, at, lb->viewport()->mapToGlobal(at));
    QApplication::sendEvent(lb->viewport(), &request);
    QLabel* tip = nullptr;
    // Qt shows tooltips in a private label class, so the tip is found by class name among the
    // visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), wide);
    QToolTip::hideText();
    // A text that fits its row gets no hint.
    EXPECT_FALSE(TSkStract::ListBoxHint(lb, lb->visualItemRect(lb->item(0)).center(), hint));
    EXPECT_FALSE(TSkStract::ListBoxHint(lb, QPoint(5, 110), hint)); // below the items
}

} // namespace
