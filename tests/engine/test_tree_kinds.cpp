// The two tree kinds in built windows: tree files, clicks and keys, accordion and checks,
// the tree's history and buttons, the tree commands, favourites and saved positions.
#include "EngineFixture.h"

#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skTree.h"
#include "controls/skTreeEx.h"
#include "engine/skNavigation.h"
#include "util/uSettings.h"

#include <QScreen>
#include <QTest>

namespace {

// Builds small windows from script text, works their tree_ex and tree controls with simulated
// clicks, keys and engine commands, and checks what follows. A test writes a tree file, puts its
// path into a section body and has the engine build the window; actions run by the controls are
// then read from Handed and messages from Dialogs. Favourites and the window position pass through
// an ini file in the test's folder. They are written when the engine is destroyed, so a test that
// reads the store or simulates a restart resets Engine first.
const char kAlgebra[] = "Algebra\r\n\tEquations;alg\\eq.htm\r\n\tInequalities;alg\\ineq.htm\r\n"
                        "Geometry;geo.htm\r\n\tTriangles;geo\\tri.htm\r\n";

// Gives the tests a settings store of their own and the five-line sample tree, plus helpers that
// find items by caption and click them as a user would.
class TreeKinds : public EngineFixture {
protected:
    // The store is redirected before any engine exists, because building a window already reads
    // favourites and the saved position.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        TSettings::SetStoreOverride(Dir.filePath(QStringLiteral("settings.ini")));
        Tree = Write("tree.txt", QString::fromUtf8(kAlgebra));
    }
    // The engine goes first: destroying it writes favourites and the position, and these must
    // still land in the test's ini file, not in the default store.
    void TearDown() override {
        Engine.reset();
        TSettings::SetStoreOverride(QString());
    }
    // A window with `body` after its form section (reg_dat given).
    TSkStract& BuildWith(const QString& body) {
        // The form section stays open at the end of the prefix, so a body may begin with more form
        // keys, as the save_pos=1 test does, before its first section header.
        return Build("[main]\ntype=form\nreg_dat=Software\\TreeTest\n" + body);
    }
    // Searches all levels for the exact caption and returns the first match, so captions in a test
    // tree must be unique. An unknown caption gives nullptr, which most callers pass on unchecked.
    QTreeWidgetItem* item(QTreeWidget* t, const char* caption) {
        const auto found =
            t->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Scrolling comes first because visualItemRect is in viewport coordinates: an item out of view
    // would give a point that the viewport does not show.
    void click(QTreeWidget* t, QTreeWidgetItem* i) {
        t->scrollToItem(i);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(i).center());
    }
    // Lists captions in menu order, so comparing the result checks the order and the number of
    // items together.
    QStringList menuCaptions(TSkPopMenu* m) {
        QStringList out;
        for (int i = 0; i < m->ItemCount(); ++i)
            out << m->ItemAt(i)->text();
        return out;
    }
    QString Tree;
};

// Section text for a tree_ex named toc. The extra keys stand before load, so settings such as
// check=0 are in force when the items are created.
QString treeEx(const QString& file, const QString& extra = {}) {
    return "[toc]\ntype=tree_ex\nleft=0\ntop=0\nwidth=300\nheight=280\naction=go*page\n" + extra +
           "load=" + file + "\n";
}

TEST_F(TreeKinds, TreeExBuildsItemsWithRecordsAndCheckBoxesForLinks) {
    BuildWith(treeEx(Tree));
    auto* t = Find<TSkTreeEx>("toc");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    QTreeWidgetItem* algebra = t->topLevelItem(0);
    EXPECT_EQ(algebra->childCount(), 2);
    // Algebra has no link in the file, so it gets no record. DataOf returns null for such headings
    // and callers must allow for that.
    EXPECT_EQ(t->DataOf(algebra), nullptr);
    EXPECT_FALSE(t->ShowsCheckBox(algebra));
    // Five lines give four records, numbered in file order without the heading: Equations 0,
    // Inequalities 1, Geometry 2, Triangles 3.
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(t->Record(0)->Link, "alg\\eq.htm");
    // Links are matched without regard to case.
    EXPECT_EQ(t->FindItemByLink("ALG\\EQ.HTM"), item(t, "Equations"));
    EXPECT_EQ(t->FindItemByLink("none.htm"), nullptr);

    // CheckAll checks what has a link and leaves the rest; the records follow.
    Engine->RunCommand("treeex_check_all*toc");
    for (int i = 0; i < t->RecordCount(); ++i) {
        EXPECT_TRUE(t->Record(i)->Checked);
        EXPECT_EQ(t->Record(i)->Item->checkState(0), Qt::Checked);
    }
    // Qt draws a check box only where the check state role holds a value, so an invalid value
    // means that CheckAll gave the heading no box.
    EXPECT_FALSE(algebra->data(0, Qt::CheckStateRole).isValid());
    Engine->RunCommand("treeex_un_check_all*toc");
    EXPECT_FALSE(t->Record(2)->Checked);
    // check=0 before load: no check boxes at all.
    Engine.reset();
    BuildWith(treeEx(Tree, "check=0\n"));
    EXPECT_FALSE(Find<TSkTreeEx>("toc")->ShowsCheckBox(item(Find<TSkTreeEx>("toc"), "Equations")));
}

TEST_F(TreeKinds, ChoosingAnItemRunsTheActionOnceWithItsLink) {
    BuildWith(treeEx(Tree));
    auto* t = Find<TSkTreeEx>("toc");
    item(t, "Algebra")->setExpanded(true);
    click(t, item(t, "Equations"));
    EXPECT_EQ(Handed, QStringList({"go*page*alg\\eq.htm"}));
    EXPECT_EQ(t->SelectedLink(), "alg\\eq.htm");
    click(t, item(t, "Equations")); // again, on the chosen item: runs again
    EXPECT_EQ(Handed.size(), 2);
    // Emptied so that the next check sees only what the click on the heading causes.
    Handed.clear();
    click(t, item(t, "Algebra")); // no link: nothing runs
    EXPECT_TRUE(Handed.isEmpty());
    // treeex_go chooses by link; next and previous go through the visible items.
    // Chosen, Geometry opens and the Algebra branch closes.
    Engine->RunCommand("treeex_go*toc*GEO.htm");
    // GEO.htm finds the item stored as geo.htm, and the action below carries the link as the file
    // spells it, not as the command did.
    EXPECT_EQ(t->currentItem(), item(t, "Geometry"));
    EXPECT_EQ(Handed, QStringList({"go*page*geo.htm"}));
    EXPECT_FALSE(item(t, "Algebra")->isExpanded());
    // Geometry was opened by being chosen, so the next visible item is its child Triangles.
    Engine->RunCommand("treeex_next*toc");
    EXPECT_EQ(Handed.last(), "go*page*geo\\tri.htm");
    // Commands joined by // run in turn: Triangles to Geometry, then Geometry to Algebra. The
    // second step skips Equations and Inequalities because their branch is closed.
    Engine->RunCommand("treeex_prev*toc//treeex_prev*toc");
    EXPECT_EQ(t->currentItem(), item(t, "Algebra"));
    // The three are geo.htm from treeex_go, tri.htm from treeex_next and geo.htm again from the
    // first step back.
    EXPECT_EQ(Handed.size(), 3); // Algebra has no link
    EXPECT_FALSE(item(t, "Algebra")->isExpanded()) << "moving opens nothing on the way";
}

TEST_F(TreeKinds, OneTopLevelBranchOpensAtATime) {
    BuildWith(treeEx(Tree));
    auto* t = Find<TSkTreeEx>("toc");
    item(t, "Algebra")->setExpanded(true);
    ASSERT_TRUE(item(t, "Algebra")->isExpanded());
    // Expanding from code, without a click or a choice, is enough to close the other top-level
    // branch.
    item(t, "Geometry")->setExpanded(true);
    EXPECT_FALSE(item(t, "Algebra")->isExpanded());
    EXPECT_TRUE(item(t, "Geometry")->isExpanded());
    // Choosing a top-level item opens it, closing the other.
    click(t, item(t, "Algebra"));
    EXPECT_TRUE(item(t, "Algebra")->isExpanded());
    EXPECT_FALSE(item(t, "Geometry")->isExpanded());
}

TEST_F(TreeKinds, SpaceAndDoubleClickInvertTheFocusedCheck) {
    BuildWith(treeEx(Tree));
    auto* t = Find<TSkTreeEx>("toc");
    QTreeWidgetItem* geo = item(t, "Geometry");
    // The click makes Geometry the current item; Space and SetFocusedChecked below act on that
    // item.
    click(t, geo);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_EQ(geo->checkState(0), Qt::Checked);
    // The state is kept twice, in the item's check state and in the record's Checked, and both
    // must change together.
    EXPECT_TRUE(t->DataOf(geo)->Checked);
    // The box was checked by Space, so one inversion brings it back to unchecked.
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(geo).center());
    EXPECT_EQ(geo->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(t->DataOf(geo)->Checked);
    t->SetFocusedChecked(true);
    EXPECT_TRUE(t->DataOf(geo)->Checked);
    // A heading has no check box: Space changes nothing.
    click(t, item(t, "Algebra"));
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_FALSE(item(t, "Algebra")->data(0, Qt::CheckStateRole).isValid());
}

TEST_F(TreeKinds, MissingAndDamagedFilesGiveOneMessage) {
    QFile bin(Dir.filePath("bin.txt"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // The explicit length is needed because the data begins with a zero byte, at which a length
    // taken from the C string would stop. Repeating it gives 10000 bytes.
    bin.write(QByteArray("\x00\x01\x02\xFF tree\r\n", 10).repeated(1000));
    bin.close();
    // The script takes paths in the Windows form, while the expected messages name the same files
    // by their native paths.
    const QString binPath = hostfs::fromNative(Dir.filePath("bin.txt"));
    const QString missing = hostfs::fromNative(Dir.filePath("missing.txt"));
    BuildWith(treeEx(missing) + "[tree]\ntype=tree\nload=" + binPath + "\n");
    EXPECT_EQ(Find<TSkTreeEx>("toc")->topLevelItemCount(), 0);
    EXPECT_EQ(Find<TSkTree>("tree")->topLevelItemCount(), 0);
    // Messages come in section order, the missing file of toc before the damaged file of tree, and
    // each bad file adds exactly one.
    EXPECT_EQ(Dialogs.texts(),
              QStringList({"Не найден файл \r\n" + Dir.filePath("missing.txt"),
                           "Файл дерева повреждён: " + Dir.filePath("bin.txt") +
                               "\r\nЭто не текстовый файл, дерево осталось пустым."}));
}

// The plain tree counterpart of treeEx. Its action is show, so a node with a link runs
// show*<link>.
QString plainTree(const QString& file, const QString& extra = {}) {
    return "[tree]\ntype=tree\nleft=0\ntop=0\nwidth=300\nheight=200\naction=show\n" + extra +
           "load=" + file + "\n";
}

TEST_F(TreeKinds, TreeNodesCarryLinksAndNumbers) {
    BuildWith(plainTree(Tree));
    auto* t = Find<TSkTree>("tree");
    // Headings count as nodes here, unlike the records of tree_ex, so all five lines are included.
    ASSERT_EQ(t->NodeCount(), 5);
    EXPECT_EQ(t->ContentFile, Tree);
    EXPECT_EQ(t->FindNodeByLink("Geo\\Tri.htm"), item(t, "Triangles"));
    t->SelectNode(item(t, "Algebra"));
    EXPECT_EQ(t->SelectedLink(), "");
    EXPECT_EQ(t->SelectedNumber(), 0);
    t->SelectNode(item(t, "Geometry"));
    // SelectedNumber and AbsoluteIndex are different counts. Geometry, the fourth node, has number
    // 4, while index 4 belongs to Triangles, the fifth node, because indexes start at 0. The
    // heading Algebra gives number 0.
    EXPECT_EQ(t->SelectedNumber(), 4);
    EXPECT_EQ(t->AbsoluteIndex(item(t, "Triangles")), 4);
    // A click on a node runs "show*<link>"; a heading runs nothing.
    t->expandAll();
    click(t, item(t, "Inequalities"));
    EXPECT_EQ(Handed, QStringList({"show*alg\\ineq.htm"}));
    click(t, item(t, "Algebra"));
    EXPECT_EQ(Handed.size(), 1);
    // Moving with the keyboard runs the node reached.
    t->setFocus();
    // SelectNode only moves the selection; the action comes from the key press that follows.
    t->SelectNode(item(t, "Equations"));
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(Handed.last(), "show*alg\\ineq.htm");
    // tree_go selects by link without running it.
    Handed.clear();
    Engine->RunCommand("tree_go*tree*GEO.HTM");
    EXPECT_EQ(t->Selected(), item(t, "Geometry"));
    EXPECT_TRUE(Handed.isEmpty());
}

TEST_F(TreeKinds, HistoryKeepsTwentyAndGoingBackThenChoosing) {
    QString lines;
    for (int i = 0; i < 25; ++i)
        lines += QStringLiteral("N%1;p%1.htm\r\n").arg(i);
    BuildWith(plainTree(Write("many.txt", lines)));
    auto* t = Find<TSkTree>("tree");
    for (int i = 0; i < 25; ++i)
        t->SelectNode(t->topLevelItem(i));
    // Each selection enters the history at the front and the oldest entries fall off after twenty.
    // Entry k is therefore node 24 - k: entry 0 is node 24 and entry 19 is node 5, with nodes 0 to
    // 4 gone.
    EXPECT_EQ(t->History.Count(), 20);
    EXPECT_EQ(t->HistoryNode(0), t->topLevelItem(24));
    EXPECT_EQ(t->HistoryNode(19), t->topLevelItem(5));
    EXPECT_EQ(t->HistoryNode(20), nullptr);

    // Two steps back move Pos from 0 to 2, which is node 22.
    Engine->RunCommand("tree_back*tree//tree_back*tree");
    EXPECT_EQ(t->History.Pos, 2);
    EXPECT_EQ(t->Selected(), t->topLevelItem(22));
    // The exact list also shows that the 25 SelectNode calls above ran no action.
    EXPECT_EQ(Handed, QStringList({"show*p23.htm", "show*p22.htm"})); // each step runs its node
    // Walking through the history moves Pos without adding entries.
    EXPECT_EQ(t->History.Count(), 20);
    Engine->RunCommand("tree_forward*tree");
    EXPECT_EQ(t->History.Pos, 1);
    // Chosen while Pos is 1, node 3 goes to the front and Pos returns to 0. The list then starts
    // 3, 24, 23, so the step that was still ahead is kept, not cut off.
    t->SelectNode(t->topLevelItem(3));
    EXPECT_EQ(t->History.Pos, 0);
    EXPECT_EQ(t->HistoryNode(0), t->topLevelItem(3));
    EXPECT_EQ(t->HistoryNode(1), t->topLevelItem(24)); // the newer entries stayed
    // Outside the history nothing moves.
    Engine->RunCommand("tree_go_history*tree*20//tree_forward*tree");
    // Entries run from 0 to 19, so 20 is out of range, and at Pos 0 there is nothing newer to go
    // forward to.
    EXPECT_EQ(t->Selected(), t->topLevelItem(3));
    // New content drops the old history with its nodes.
    t->LoadContent(Tree);
    EXPECT_EQ(t->History.Count(), 0);
}

TEST_F(TreeKinds, NextAndPreviousButtonsFollowTheSelection) {
    // The tree names a button made before it; a later button names the tree.
    BuildWith("[b_prev]\ntype=sp_button\nleft=310\ntop=0\n" + plainTree(Tree, "but_prev=b_prev\n") +
              "[b_next]\ntype=sp_button\nleft=310\ntop=30\nbut_next_tree=tree\n"
              "action=tree_next*tree\n");
    // No message means that both ways of linking a button and a tree found their partner.
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
    auto* t = Find<TSkTree>("tree");
    auto* next = Find<TSkSpeedButton>("b_next");
    auto* prev = Find<TSkSpeedButton>("b_prev");
    EXPECT_EQ(t->NextButton, next);
    t->SelectNode(item(t, "Algebra"));
    EXPECT_TRUE(next->isEnabled());
    // Algebra is the first node, so there is nothing to go back to.
    EXPECT_FALSE(prev->isEnabled());
    next->click(); // collapsed: the next visible node is Geometry
    EXPECT_EQ(t->Selected(), item(t, "Geometry"));
    // Unlike SelectNode, tree_next runs the action of the node it reaches.
    EXPECT_EQ(Handed, QStringList({"show*geo.htm"}));
    // Geometry is collapsed, so its child does not count and Geometry is the last visible node.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    Engine->RunCommand("tree_next*tree"); // the last visible node: nothing, no action
    EXPECT_EQ(t->Selected(), item(t, "Geometry"));
    EXPECT_EQ(Handed.size(), 1);
    Engine->RunCommand("tree_expand*tree");
    EXPECT_TRUE(item(t, "Algebra")->isExpanded());
    EXPECT_TRUE(t->isVisible());
    Engine->RunCommand("tree_collapse*tree");
    EXPECT_FALSE(item(t, "Algebra")->isExpanded());
    Engine->RunCommand("tree_show_or_hide*tree");
    EXPECT_FALSE(t->isVisible());
    Engine->RunCommand("tree_show_or_hide*tree");
    EXPECT_TRUE(t->isVisible());
    // Hiding and showing must leave the tree at the left=0, top=0 given in its section.
    EXPECT_EQ(t->pos(), QPoint(0, 0));
}

TEST_F(TreeKinds, OpenBlockExpandsEverythingWithoutButtons) {
    BuildWith(plainTree(Tree, "open_block=1\n"));
    auto* t = Find<TSkTree>("tree");
    EXPECT_TRUE(item(t, "Algebra")->isExpanded());
    EXPECT_TRUE(item(t, "Geometry")->isExpanded());
    // With the root undecorated Qt draws no expanders beside the top-level items.
    EXPECT_FALSE(t->rootIsDecorated());
    // The double click still toggles the selected node.
    t->SelectNode(item(t, "Algebra"));
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {},
                       t->visualItemRect(item(t, "Algebra")).center());
    EXPECT_FALSE(item(t, "Algebra")->isExpanded());
}

// Captions and actions pair up by position: the first item adds the current page of toc, the
// second does nothing. The last_caption item closes the menu, and favourites go between these two
// groups. glob_action is put before a favourite's value to form its action.
const char kFavoriteMenu[] = "[fav]\ntype=pop_menu\ncaption=Добавить;Удалить\n"
                             "action=treeex_add_favorite*toc;nil\nlast_caption=Очистить\n"
                             "last_action=nil\nglob_action=go*page\nfavorite=1\n";

TEST_F(TreeKinds, FavouritesSitBetweenTheGroupsAndSurviveARestart) {
    QString lines;
    for (int i = 1; i <= 21; ++i)
        lines += QStringLiteral("Page %1;p%1.htm\r\n").arg(i);
    const QString file = Write("pages.txt", lines);
    const QString body = treeEx(file) + QString::fromUtf8(kFavoriteMenu);
    BuildWith(body);
    auto* t = Find<TSkTreeEx>("toc");
    auto* fav = Engine->Registry().Find<TSkPopMenu>("fav");
    for (int i = 0; i < 21; ++i) {
        // The add command takes the tree's current item, so each page is made current before the
        // menu item is triggered.
        t->GoToItem(t->topLevelItem(i));
        fav->ItemAt(0)->trigger(); // "Добавить"
    }
    // Two leading items, one closing item and twenty favourites. Of the 21 pages added, the
    // oldest, Page 1, has dropped out.
    ASSERT_EQ(fav->ItemCount(), 2 + 1 + 20);
    // Favourites start at index 2 with the newest first, so index 2 is Page 21 and index 21 is
    // Page 2.
    EXPECT_EQ(fav->ItemAt(2)->text(), "Page 21");
    EXPECT_EQ(fav->ItemAt(2)->Action, "go*page*p21.htm");
    EXPECT_EQ(fav->ItemAt(2)->FavoriteKey, "p21.htm");
    EXPECT_EQ(fav->ItemAt(21)->text(), "Page 2");
    EXPECT_EQ(fav->ItemAt(22)->text(), "Очистить");
    // Adding a listed page again changes nothing.
    fav->ItemAt(0)->trigger();
    EXPECT_EQ(fav->ItemCount(), 23);
    Handed.clear();
    // Index 3 is the second newest favourite, Page 20.
    fav->ItemAt(3)->trigger();
    EXPECT_EQ(Handed, QStringList({"go*page*p20.htm"}));

    Engine.reset(); // closing writes them
    {
        TSettings s;
        // Each is stored as caption=value under favorite_N, with N counted from the newest, so
        // twenty fill the names 0 to 19.
        EXPECT_EQ(s.ReadString("Software\\TreeTest", "favorite_0"), "Page 21=p21.htm");
        EXPECT_EQ(s.ReadString("Software\\TreeTest", "favorite_19"), "Page 2=p2.htm");
        EXPECT_FALSE(s.ValueExists("Software\\TreeTest", "favorite_20"));
    }
    BuildWith(body);
    fav = Engine->Registry().Find<TSkPopMenu>("fav");
    ASSERT_EQ(fav->ItemCount(), 23);
    // Loading must keep the stored order. Adding them one by one at the front would turn the list
    // round.
    EXPECT_EQ(fav->ItemAt(2)->text(), "Page 21");
    EXPECT_EQ(fav->ItemAt(21)->text(), "Page 2");
    // menu_del_favore takes the value; the rest close up and the next save drops the stale.
    Engine->RunCommand("menu_del_favore*p21.htm");
    EXPECT_EQ(fav->ItemAt(2)->text(), "Page 20");
    EXPECT_EQ(Engine->Navigation->Favorites.Count(), 19);
    Engine.reset();
    TSettings s;
    EXPECT_EQ(s.ReadString("Software\\TreeTest", "favorite_0"), "Page 20=p20.htm");
    // Nineteen favourites fill names 0 to 18. A value left in favorite_19 by the earlier save
    // would come back as a favourite at the next start.
    EXPECT_FALSE(s.ValueExists("Software\\TreeTest", "favorite_19"));
}

// Stored 'Intro=tree*12' no longer blocks 'tree*1', and deleting 'tree*1' deletes that one.
TEST_F(TreeKinds, AFavouriteIsKnownByItsWholeValue) {
    {
        // Written before the window is built, since the build reads the stored favourites into the
        // menu.
        TSettings s;
        s.WriteString("Software\\TreeTest", "favorite_0", "Intro=tree*12");
    }
    BuildWith(plainTree(Tree) +
              "[fav]\ntype=pop_menu\nglob_action=nil\nfavorite=1\ncaption=Добавить\n"
              "action=tree_add_favorite*tree\n");
    auto* t = Find<TSkTree>("tree");
    auto* fav = Engine->Registry().Find<TSkPopMenu>("fav");
    ASSERT_EQ(menuCaptions(fav), QStringList({"Добавить", "Intro"}));
    t->SelectNode(t->topLevelItem(0)); // Algebra, absolute index 0: "show*0"
    // tree*1 is the beginning of the stored tree*12, so a search by part of the text would take it
    // for a duplicate and refuse it.
    navigation::AddFavorite(*Engine, "First=tree*1");
    EXPECT_EQ(menuCaptions(fav), QStringList({"Добавить", "First", "Intro"}));
    // Deleting by part of the text could remove Intro instead, whose value contains this one.
    navigation::DeleteFavorite(*Engine, "tree*1");
    EXPECT_EQ(menuCaptions(fav), QStringList({"Добавить", "Intro"}));
    // With glob_action nil the item runs the value itself.
    fav->ItemAt(0)->trigger();
    EXPECT_EQ(fav->ItemAt(1)->text(), "Algebra");
    // Algebra has no link, so its favourite holds the tree's action with the absolute index, 0 for
    // the first node.
    EXPECT_EQ(fav->ItemAt(1)->Action, "show*0");
    fav->ItemAt(1)->trigger();
    EXPECT_EQ(Handed, QStringList({"show*0"}));
    // Removes the favourite of the selected node, which is still Algebra.
    Engine->RunCommand("tree_del_favorite*tree");
    EXPECT_EQ(menuCaptions(fav), QStringList({"Добавить", "Intro"}));
    EXPECT_TRUE(Dialogs.messages.empty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(TreeKinds, FavouriteReportsWithoutRegDatOrGlobAction) {
    // Calls Build directly because BuildWith would supply reg_dat. The menu asks for favourites,
    // so building it tries to read them and reports the missing path.
    Build("[main]\ntype=form\n[fav]\ntype=pop_menu\ncaption=A\naction=x\nfavorite=1\n" +
          treeEx(Tree));
    EXPECT_EQ(Dialogs.texts(),
              QStringList({Report("ReadFavorite. Укажите путь в реестре (reg_dat для form)")}));
    // Cleared after each stage so that the reports of reading, adding and writing are compared
    // separately.
    Dialogs.messages.clear();
    auto* t = Find<TSkTreeEx>("toc");
    t->GoToItem(item(t, "Geometry"));
    Engine->RunCommand("treeex_add_favorite*toc");
    Engine->RunCommand("treeex_add_favorite*toc"); // listed already: no second report
    t->GoToItem(item(t, "Triangles"));
    Engine->RunCommand("treeex_add_favorite*toc"); // the menu is reported once
    EXPECT_EQ(Dialogs.texts(),
              QStringList({Report("fav.AddFavorite. Пропишите в меню glob_action для работы "
                                  "избранного")}));
    // Without glob_action the menu gets no item for a favourite, so only its own caption A
    // remains.
    EXPECT_EQ(Engine->Registry().Find<TSkPopMenu>("fav")->ItemCount(), 1);
    Dialogs.messages.clear();
    Engine.reset();
    // Closing the window tries to save the favourites added above and again finds no path.
    EXPECT_EQ(Dialogs.texts(),
              QStringList({Report("WriteReg. Укажите путь в реестре (reg_dat для form)")}));
}

TEST_F(TreeKinds, TreeHistoryMenuIsRefilledWhenShown) {
    BuildWith(plainTree(Tree) + "[hist]\ntype=pop_menu\nhistory_full=tree\nglob_action=nil\n"
                                "[back]\ntype=pop_menu\nhistory_back=tree\nglob_action=nil\n");
    auto* t = Find<TSkTree>("tree");
    t->expandAll();
    for (const char* n : {"Algebra", "Equations", "Geometry"})
        t->SelectNode(item(t, n));
    // The history is Geometry 0, Equations 1, Algebra 2, and the step back puts Pos on 1.
    Engine->RunCommand("tree_back*tree");
    auto* hist = Engine->Registry().Find<TSkPopMenu>("hist");
    // The menu is filled by a direct call here, without being shown on the screen.
    EXPECT_TRUE(navigation::FillHistoryMenu(*Engine, hist));
    EXPECT_EQ(menuCaptions(hist), QStringList({"Geometry", "Equations", "Algebra"}));
    // The full history menu ticks the entry at Pos, here Equations, and not the newest one.
    EXPECT_TRUE(hist->ItemAt(1)->isChecked());
    EXPECT_FALSE(hist->ItemAt(0)->isChecked());
    auto* back = Engine->Registry().Find<TSkPopMenu>("back");
    EXPECT_TRUE(navigation::FillHistoryMenu(*Engine, back));
    // The back menu lists only entries older than Pos: with Pos 1 that leaves entry 2, Algebra.
    EXPECT_EQ(menuCaptions(back), QStringList({"Algebra"}));
    back->ItemAt(0)->trigger();
    EXPECT_EQ(t->Selected(), item(t, "Algebra"));
    // The first item of the back menu stands for history entry 2, not 0, so choosing it must add
    // the offset of the current position. It moves Pos instead of making a new entry.
    EXPECT_EQ(t->History.Pos, 2);
    // Not a history menu: false, untouched.
    Build("[main]\ntype=form\n[m]\ntype=pop_menu\ncaption=A\naction=x\n");
    EXPECT_FALSE(navigation::FillHistoryMenu(*Engine, Engine->Registry().Find<TSkPopMenu>("m")));
    EXPECT_EQ(Engine->Registry().Find<TSkPopMenu>("m")->ItemCount(), 1);
}

TEST_F(TreeKinds, SavedPositionComesBackInsideTheWorkArea) {
    const QString body = "save_pos=1\n[p]\ntype=panel\n";
    BuildWith(body);
    Form->setGeometry(120, 90, 420, 310);
    // Lets pending move and resize events through, so that the bounds read next are those the
    // window really has.
    QApplication::processEvents();
    const QRect before = Form->NormalBounds();
    Engine.reset();
    TSettings s;
    const QString stored = s.ReadString("Software\\TreeTest", "pos_main");
    // Top comes before left in the stored text. Bounds at left 120, top 90, size 420 by 310 would
    // be stored as 90;120;420;310;0.
    EXPECT_EQ(stored, QStringLiteral("%1;%2;%3;%4;0")
                          .arg(before.top())
                          .arg(before.left())
                          .arg(before.width())
                          .arg(before.height()));
    Engine = std::make_unique<TSkStract>(Form.get(), Path);
    // Moves the form away from the saved place first; otherwise the check after the build would
    // hold even if nothing were restored.
    Form->setGeometry(0, 0, 200, 200);
    Engine->Build();
    EXPECT_EQ(Form->geometry(), before);
    // Saved on a larger screen, far to the right: shown whole on this one.
    Engine.reset();
    // Must come after the reset, since closing the engine writes pos_main itself and would replace
    // this value. It means top 50, left 5000, width 3000 and height 2500.
    s.WriteString("Software\\TreeTest", "pos_main", "50;5000;3000;2500;0");
    // Puts the value into the store before another engine reads it, because this settings object
    // stays alive during the build.
    s.Flush();
    Engine = std::make_unique<TSkStract>(Form.get(), Path);
    Engine->Build();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole rectangle must lie within the work area, so a saved position that is too far right
    // or a size that is too large has to be corrected, not just the corner.
    EXPECT_TRUE(area.contains(Form->geometry()))
        << Form->geometry().x() << " " << Form->geometry().width();
}

} // namespace
