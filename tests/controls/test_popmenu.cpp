// The skinned pop-up menu's item list.
#include "controls/skPopMenu.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Besides returning the captions, each call checks that the item list and the platform menu's
// actions hold the same objects in the same order, so it serves as a consistency check after every
// change.
QStringList Captions(const TSkPopMenu& m) {
    QStringList out;
    for (int i = 0; i < m.ItemCount(); ++i)
        out << m.ItemAt(i)->text();
    // The platform menu's own list stays parallel.
    EXPECT_EQ(m.actions().size(), m.ItemCount());
    for (int i = 0; i < m.ItemCount(); ++i)
        EXPECT_EQ(m.actions().at(i), m.ItemAt(i));
    return out;
}

} // namespace

TEST(PopMenu, CaptionsShortenedOnce) {
    TSkPopMenu m;
    // The limit is applied when an item is added, so it has to be set before the first AddItem.
    m.CaptionLength = 10;
    m.AddItem(QStringLiteral("hello big world"), QStringLiteral("a"));
    m.AddItem(QStringLiteral("abcdefghij"), QStringLiteral("b"));
    m.AddItem(QStringLiteral("short"), QStringLiteral("c"), QStringLiteral("Ctrl+K"));
    m.AddItem(QStringLiteral("no key"), QStringLiteral("d"), QStringLiteral("nonsense"));
    m.CaptionLength = 0;
    // Resetting the limit to 0 does not bring back the full texts. The first caption is cut at a
    // word and gets dots; the second has exactly 10 characters and no space, and is cut to 9
    // without dots.
    EXPECT_EQ(Captions(m), (QStringList{QStringLiteral("hello..."), QStringLiteral("abcdefghi"),
                                        QStringLiteral("short"), QStringLiteral("no key")}));
    EXPECT_EQ(m.ItemAt(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    // An unreadable shortcut text still gives an item, just one without a key.
    EXPECT_TRUE(m.ItemAt(3)->shortcut().isEmpty());
    EXPECT_EQ(m.ItemAt(0)->Action, QStringLiteral("a"));
}

TEST(PopMenu, InsertFindDelete) {
    TSkPopMenu m;
    // An index beyond the end appends, so the item lands at 0.
    TSkItem* first = m.InsertItem(5, QStringLiteral("only"), QString(), QStringLiteral("x"));
    EXPECT_EQ(Captions(m), QStringList{QStringLiteral("only")});
    EXPECT_EQ(first, m.ItemAt(0));
    m.ClearItems();
    for (const char* c : {"A", "B", "C", "D"})
        m.AddItem(QString::fromLatin1(c), QStringLiteral("act_") + QString::fromLatin1(c));
    TSkItem* n = m.InsertItem(2, QStringLiteral("new"), QString(), QStringLiteral("html_load*x"));
    EXPECT_EQ(Captions(m),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"),
                           QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(m.ItemAt(2), n);
    // Actions are looked up without regard to case, and so are the favourite keys below.
    EXPECT_EQ(m.FindItemByAction(QStringLiteral("HTML_LOAD*X")), n);
    EXPECT_EQ(m.FindItemByAction(QStringLiteral("nothing")), nullptr);
    n->FavoriteKey = QStringLiteral("Fav1");
    // Deleting returns the index the item had, or -1 when nothing matches.
    EXPECT_EQ(m.DeleteItemByKey(QStringLiteral("fav1")), 2);
    EXPECT_EQ(m.DeleteItemByKey(QStringLiteral("fav1")), -1);
    // With the item at 2 gone, D has moved from 4 to 3.
    EXPECT_EQ(m.DeleteItemByAction(QStringLiteral("ACT_D")), 3);
    EXPECT_EQ(Captions(m),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Index 3 is one past the end; it is ignored just like -1.
    m.DeleteItem(3);
    m.DeleteItem(-1);
    EXPECT_EQ(m.ItemCount(), 3);
    m.DeleteItem(0);
    EXPECT_EQ(Captions(m), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(m.ItemAt(2), nullptr);
    EXPECT_EQ(m.ItemAt(-1), nullptr);
}

TEST(PopMenu, EmptyMenuLookupsAndClicks) {
    TSkPopMenu m;
    EXPECT_EQ(m.DeleteItemByKey(QStringLiteral("k")), -1);
    EXPECT_EQ(m.DeleteItemByAction(QStringLiteral("k")), -1);
    EXPECT_EQ(m.FindItemByAction(QStringLiteral("k")), nullptr);
    EXPECT_EQ(m.CheckedIndex, -1);
    TSkItem* item = m.AddItem(QStringLiteral("Go"), QStringLiteral("go"));
    QSignalSpy clicked(&m, &TSkPopMenu::ItemClicked);
    // Triggering the item as the platform menu would must reach the menu's own signal once, with
    // the item as its argument.
    item->trigger();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<TSkItem*>(), item);
    m.ClearItems();
    EXPECT_EQ(m.ItemCount(), 0);
    EXPECT_EQ(m.ItemAt(0), nullptr);
    EXPECT_TRUE(m.actions().isEmpty());
}
