// Content trees linked to an html view: the tree follows the pages the view shows (links,
// commands, history moves), and history menus list the view's pages.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "controls/skForm.h"
#include "controls/skPopMenu.h"
#include "controls/skTree.h"
#include "controls/skTreeEx.h"
#include "engine/kinds/skHtmlKind.h"
#include "engine/skNavigation.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "support/DialogRecorder.h"
#include "util/uSettings.h"

#include <QApplication>
#include <memory>

namespace {

// Links a content tree to an html view and checks that the tree's selection follows whatever page
// the view shows. The fixture writes three pages that link to one another and a contents list
// naming them, and each test adds its own tree section to the shared window. Pages are then
// changed by tree choice, link click, command or history menu; after each change the test waits
// for the page before it reads the selection, because loading is asynchronous.
QByteArray page(const char* title, const char* body) {
    return cp(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
                  .arg(QString::fromUtf8(title), QString::fromUtf8(body))
                  .toUtf8()
                  .constData());
}

class TreeHtml : public TKindWindowTest {
protected:
    void SetUp() override {
        // Sends settings to a file in the course's own folder, so a run neither reads nor changes
        // the real ones. It is set before any window is built.
        TSettings::SetStoreOverride(course.dir.filePath(QStringLiteral("settings.ini")));
        course.disk(QStringLiteral("content\\p1.htm"),
                    page("Первая", "<a id=n href='rivers/p2.htm'>дальше</a>"));
        course.disk(QStringLiteral("content\\rivers\\p2.htm"),
                    page("Вторая", "<a id=b href='../p3.htm#top'>третья</a>"));
        course.disk(QStringLiteral("content\\p3.htm"), page("Третья", "<a name=top>3</a>"));
        // Tabs set the nesting, and a semicolon parts the caption from the page. P2.htm is in
        // capitals here but not on disk, so the tree finds its item only if paths are compared
        // without case.
        course.disk(QStringLiteral("toc.txt"),
                    cp("Курс\r\n\tПервая;content\\p1.htm\r\n\tВторая;content\\rivers\\P2.htm\r\n"
                       "Третья;content\\p3.htm\r\n"));
    }
    void TearDown() override {
        // The engine goes while the override is still in place, so settings written during its
        // destruction would still go to the test's file.
        engine.reset();
        TSettings::SetStoreOverride(QString());
    }
    TSkStract& build(const QString& tree) {
        const QString text =
            "[main]\r\ntype=form\r\n"
            "[html]\r\ntype=html\r\nleft=310\r\ntop=0\r\nwidth=320\r\nheight=300\r\n"
            "[hist]\r\ntype=pop_menu\r\nhistory_back=html\r\nglob_action=nil\r\n" +
            tree;
        return buildWindow("\xEF\xBB\xBF" + text.toUtf8(), QSize(640, 320));
    }
    TSkHtml* html() { return FindHtml(*engine, QStringLiteral("html")); }
    bool shows(const char* file) {
        const QString want = course.win() + QString::fromLatin1(file);
        // Both conditions are needed: right after a click the viewer may still be idle on the old
        // page, and during a load the new page is not ready. A timeout gives false.
        return WaitUntil([&] {
            return !html()->Viewer()->IsLoading() &&
                   html()->Viewer()->CurrentFile().compare(want, Qt::CaseInsensitive) == 0;
        });
    }
    QString selectedCaption(QTreeWidget* t) {
        // In a Qt tree an item can be current without being selected, so both are checked; an
        // empty string means that nothing is selected.
        return t->currentItem() && t->currentItem()->isSelected() ? t->currentItem()->text(0)
                                                                  : QString();
    }
};

const char kTreeEx[] = "[toc]\r\ntype=tree_ex\r\nleft=0\r\ntop=0\r\nwidth=300\r\nheight=300\r\n"
                       "action=html_load*html\r\nload=toc.txt\r\nlink_html=html\r\n";

TEST_F(TreeHtml, TheExtendedTreeFollowsLinksCommandsAndHistory) {
    build(QString::fromLatin1(kTreeEx));
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
    auto* toc = qobject_cast<TSkTreeEx*>(engine->Registry().FindControl(QStringLiteral("toc")));
    // Choosing an item loads its page through the tree's action.
    toc->GoToItem(toc->FindItemByLink(QStringLiteral("content\\p1.htm")));
    ASSERT_TRUE(shows("content\\p1.htm"));
    EXPECT_EQ(selectedCaption(toc), QStringLiteral("Первая"));
    // A link in the page, relative to the page: the tree is in step, and following the
    // page ran nothing of the tree's own.
    ClickInPage(html()->Viewer(), QStringLiteral("document.getElementById('n')"));
    ASSERT_TRUE(shows("content\\rivers\\p2.htm"));
    EXPECT_EQ(selectedCaption(toc), QStringLiteral("Вторая"));
    ClickInPage(html()->Viewer(), QStringLiteral("document.getElementById('b')"));
    ASSERT_TRUE(shows("content\\p3.htm"));
    EXPECT_EQ(selectedCaption(toc), QStringLiteral("Третья"));
    // Three pages were shown and three are recorded. If following a page ran the tree's action
    // again, that extra load could show up here.
    EXPECT_EQ(html()->Viewer()->History().Count(), 3);
    // Back goes with it.
    engine->RunCommand(QStringLiteral("html_back*html"));
    ASSERT_TRUE(shows("content\\rivers\\p2.htm"));
    EXPECT_EQ(selectedCaption(toc), QStringLiteral("Вторая"));
    engine->RunCommand(QStringLiteral("html_forward*html"));
    ASSERT_TRUE(shows("content\\p3.htm"));

    // On the newest of three pages the back menu lists the two older ones, older last.
    TSkPopMenu* hist = engine->Registry().Find<TSkPopMenu>(QStringLiteral("hist"));
    ASSERT_TRUE(navigation::FillHistoryMenu(*engine, hist));
    ASSERT_EQ(hist->ItemCount(), 2);
    EXPECT_EQ(hist->ItemAt(0)->text(), QStringLiteral("Вторая"));
    EXPECT_EQ(hist->ItemAt(1)->text(), QStringLiteral("Первая"));
    // The second entry carries 2, the number of steps back from p3.htm over p2.htm to p1.htm.
    EXPECT_TRUE(hist->ItemAt(1)->Action.startsWith(QStringLiteral("html_go_history*html*2//nil*")));
    hist->ItemAt(1)->trigger();
    ASSERT_TRUE(shows("content\\p1.htm"));
    EXPECT_EQ(selectedCaption(toc), QStringLiteral("Первая"));
    // A page no item names clears the selection.
    course.disk(QStringLiteral("content\\other.htm"), page("Другая", "x"));
    engine->RunCommand(QStringLiteral("html_load*html*content\\other.htm"));
    ASSERT_TRUE(shows("content\\other.htm"));
    EXPECT_EQ(selectedCaption(toc), QString());
    // The load and history commands are carried out by the engine itself, so none of them reaches
    // the outside handler.
    EXPECT_TRUE(handed.isEmpty()) << handed.join("|").toStdString();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(TreeHtml, ThePlainTreeFollowsTooAndRecordsIt) {
    build("[tree]\r\ntype=tree\r\nleft=0\r\ntop=0\r\nwidth=300\r\nheight=300\r\n"
          "action=html_load*html\r\nload=toc.txt\r\nopen_block=1\r\nlink_html=html\r\n");
    auto* tree = qobject_cast<TSkTree*>(engine->Registry().FindControl(QStringLiteral("tree")));
    // The cast picks the ILinkedTree part of the tree, whose address may differ from that of the
    // widget, so that like is compared with like.
    EXPECT_EQ(html()->LinkedTree, static_cast<ILinkedTree*>(tree));
    engine->RunCommand(QStringLiteral("html_load*html*content\\p1.htm"));
    ASSERT_TRUE(shows("content\\p1.htm"));
    EXPECT_EQ(selectedCaption(tree), QStringLiteral("Первая"));
    ClickInPage(html()->Viewer(), QStringLiteral("document.getElementById('n')"));
    ASSERT_TRUE(shows("content\\rivers\\p2.htm"));
    EXPECT_EQ(selectedCaption(tree), QStringLiteral("Вторая"));
    // The tree keeps a history of its own, newest first: index 0 is Вторая, though that page was
    // opened by a link and not from the tree.
    EXPECT_EQ(tree->History.Count(), 2);
    EXPECT_EQ(tree->History.Caption(0), QStringLiteral("Вторая"));
    // Going back in the tree loads the page again.
    engine->RunCommand(QStringLiteral("tree_back*tree"));
    ASSERT_TRUE(shows("content\\p1.htm"));
    // Pos counts steps back from the newest entry, so one tree_back gives 1.
    EXPECT_EQ(tree->History.Pos, 1);
    // The view outlives a tree that goes first.
    delete tree;
    EXPECT_EQ(html()->LinkedTree, nullptr);
    html()->SyncLinkedTree(QStringLiteral("content\\p3.htm"));
}

} // namespace
