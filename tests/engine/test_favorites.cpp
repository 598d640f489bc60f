// Favourites, saved positions and history menus without windows.
#include "engine/skFavorites.h"
#include "engine/skHistoryMenu.h"
#include "util/uSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using favorites::TFavoriteList;

// Gives each test a settings file in its own temporary folder. TearDown runs before the fixture's
// members are destroyed, so the override is replaced while the folder still exists.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TSettings::SetStoreOverride(dir.filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override { TSettings::SetStoreOverride(QString()); }
    QTemporaryDir dir;
    const QString key = QStringLiteral("Software\\Course");
};

// Both ends are included and numbers ascend: numbered(1, 2) gives pages 1 and 2, with the number
// in caption and file name alike. A `from` above `to` gives an empty list.
QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("Page %1=html_load*html*p%1.htm").arg(i);
    return out;
}

TEST(FavoriteList, NewestFirstAtMostTwenty) {
    TFavoriteList l;
    for (const QString& e : numbered(1, 21))
        EXPECT_TRUE(l.Add(e));
    // The 21st entry goes in at the front and pushes the oldest, page 1, off the end, so page 2 is
    // now last.
    EXPECT_EQ(l.Count(), 20);
    EXPECT_EQ(l.Entries().first(), "Page 21=html_load*html*p21.htm");
    EXPECT_EQ(l.Entries().last(), "Page 2=html_load*html*p2.htm");
}

// An entry is known by its whole value: 'tree*1' is not 'tree*12'.
TEST(FavoriteList, ValuesCompareWholeWithoutRegardToCase) {
    TFavoriteList l;
    ASSERT_TRUE(l.Add("Intro=tree*12"));
    EXPECT_TRUE(l.Add("First=tree*1"));
    EXPECT_FALSE(l.Add("Again=TREE*1")); // the same value under another caption
    // The refused Add changes nothing: the entry keeps its first caption and its place.
    EXPECT_EQ(l.Entries(), QStringList({"First=tree*1", "Intro=tree*12"}));
    QString removed;
    // Remove returns the index the entry had, or -1 when nothing matches; the optional second
    // argument receives the whole entry, caption included.
    EXPECT_EQ(l.Remove("tree*1", &removed), 0);
    EXPECT_EQ(removed, "First=tree*1");
    EXPECT_EQ(l.Entries(), QStringList({"Intro=tree*12"}));
    EXPECT_EQ(l.Remove("tree*1"), -1);
    EXPECT_EQ(l.Remove("intro=TREE*12"), 0); // the whole entry names it too
    EXPECT_EQ(l.Count(), 0);
}

TEST(FavoriteList, CaptionAndValue) {
    // The split is at the first '=', so a later one stays in the value.
    EXPECT_EQ(favorites::EntryCaption("Реки=html_load*html*a=b.htm"), "Реки");
    EXPECT_EQ(favorites::EntryValue("Реки=html_load*html*a=b.htm"), "html_load*html*a=b.htm");
    EXPECT_EQ(favorites::EntryCaption("plain"), "plain");
    EXPECT_EQ(favorites::EntryValue("plain"), "");
}

TEST_F(Store, TwentyOneKeepTwentyAcrossARestart) {
    TFavoriteList l;
    for (const QString& e : numbered(1, 21))
        l.Add(e);
    {
        TSettings s;
        // The list is newest first and its index becomes the number in the value's name: 20
        // entries fill favorite_0 to favorite_19.
        favorites::WriteStored(s, key, l.Entries());
    }
    TSettings s;
    EXPECT_EQ(s.ReadString(key, "favorite_0"), "Page 21=html_load*html*p21.htm");
    EXPECT_EQ(s.ReadString(key, "favorite_19"), "Page 2=html_load*html*p2.htm");
    EXPECT_FALSE(s.ValueExists(key, "favorite_20"));
    // The next run adds them back oldest first and ends with the same list.
    TFavoriteList again;
    for (const QString& e : favorites::ReadStored(s, key))
        again.Add(e);
    EXPECT_EQ(again.Entries(), l.Entries());
}

TEST_F(Store, FiveAtCloseAfterEightRemoveTheStaleThree) {
    TSettings s;
    favorites::WriteStored(s, key, numbered(1, 8));
    s.WriteString(key, "favorite_20", "Old=x"); // read as well, so it goes as well
    favorites::WriteStored(s, key, numbered(11, 15));
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(s.ReadString(key, favorites::ValueName(n)), numbered(11, 15)[n]);
    // Slots 5 to 7 are left from the longer list. The loop runs to 20 inclusive to cover the extra
    // value written above.
    for (int n = 5; n <= 20; ++n)
        EXPECT_FALSE(s.ValueExists(key, favorites::ValueName(n))) << n;
    // Another course's reg_dat sees none of them.
    EXPECT_TRUE(favorites::ReadStored(s, "Software\\Other").isEmpty());
}

TEST_F(Store, ReadSkipsEmptyAndMissingValuesOldestFirst) {
    TSettings s;
    s.WriteString(key, "favorite_0", "New=n");
    s.WriteString(key, "favorite_1", "");
    s.WriteString(key, "favorite_3", "Old=o");
    // A gap doesn't end the reading: slot 1 is empty and slot 2 missing, yet slot 3 is found.
    // Higher numbers are older, so it comes first.
    EXPECT_EQ(favorites::ReadStored(s, key), QStringList({"Old=o", "New=n"}));
}

TEST(SavedPosition, TextAndFitting) {
    favorites::TSavedPosition p{QRect(100, 40, 800, 600), false};
    // The text puts top before left, while QRect takes left first: (100, 40) is written as 40;100.
    EXPECT_EQ(favorites::PositionText(p), "40;100;800;600;0");
    favorites::TSavedPosition q;
    ASSERT_TRUE(favorites::ParsePosition("40;100;800;600;1", q));
    EXPECT_EQ(q.Bounds, QRect(100, 40, 800, 600));
    EXPECT_TRUE(q.Maximized);
    // In turn: no text, too few fields, a field that is no number, a zero width.
    for (const char* bad : {"", "40;100;800", "a;100;800;600;0", "40;100;0;600;0"})
        EXPECT_FALSE(favorites::ParsePosition(bad, q)) << bad;

    const QRect area(0, 0, 1280, 1000);
    struct Row {
        QRect saved, fitted;
    } rows[] = {
        {{100, 40, 800, 600}, {100, 40, 800, 600}},    // inside: unchanged
        {{2200, 300, 800, 600}, {480, 300, 800, 600}}, // right of the screen
        {{-500, -80, 800, 600}, {0, 0, 800, 600}},     // above and left
        {{300, 200, 1920, 1200}, {0, 0, 1280, 1000}},  // a larger screen's window
    };
    // The size is cut to the area first, then the window is moved just far enough: a left of 2200
    // becomes 1280 - 800 = 480, while top 300 stays because 300 + 600 fits into 1000.
    for (const Row& r : rows)
        EXPECT_EQ(favorites::FitIntoArea(r.saved, area), r.fitted);
}

TEST(HistoryMenu, HtmlListsAroundTheCurrentPage) {
    std::vector<historymenu::TEntry> e{
        {"Третья", "C:\\c\\p3.htm"}, {"Вторая", "C:\\c\\p2.htm"}, {"Первая", "C:\\c\\p1.htm"}};
    // The flags go by position: entries older than the current one, newer ones, or the whole list.
    historymenu::TLists back{true, false, false};
    // On the newest of three pages: the two older ones, the older last.
    auto lines = historymenu::HtmlLines(back, "html", 0, e, "label*lbl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Caption, "Вторая");
    // The number is the entry's index in the history, where 0 is the newest. The action and the
    // page's file follow "//".
    EXPECT_EQ(lines[0].Command, "html_go_history*html*1//label*lbl*C:\\c\\p2.htm");
    EXPECT_EQ(lines[1].Caption, "Первая");
    // No glob_action: nothing after "//".
    EXPECT_EQ(historymenu::HtmlLines(back, "html", 0, e, "")[0].Command,
              "html_go_history*html*1//");
    historymenu::TLists prev{false, true, false};
    EXPECT_TRUE(historymenu::HtmlLines(prev, "html", 0, e, "").empty());
    lines = historymenu::HtmlLines(prev, "html", 2, e, "");
    ASSERT_EQ(lines.size(), 2u);
    // Newer entries keep the history's order, so the newest comes first, not the one nearest the
    // current page.
    EXPECT_EQ(lines[0].Caption, "Третья");
}

TEST(HistoryMenu, TreeFullChecksTheSelectedNodeAndLeavesOutGoneOnes) {
    std::vector<historymenu::TEntry> e(4);
    for (int i = 0; i < 4; ++i)
        e[i].Caption = QString::number(i);
    e[1].Selected = true;
    e[2].Alive = false;
    const auto full = historymenu::TreeLines({false, false, true}, "tree", 1, e);
    // Entry 2 is not alive, which leaves 0, 1 and 3.
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(full[1].Command, "tree_go_history*tree*1");
    EXPECT_TRUE(full[1].Checked);
    EXPECT_FALSE(full[0].Checked);
    EXPECT_EQ(full[2].Caption, "3");
    const auto back = historymenu::TreeLines({true, false, false}, "tree", 1, e);
    ASSERT_EQ(back.size(), 1u);
    // The command keeps the index from the full history, 3, although this is the menu's only line;
    // counting menu lines instead would lead to another node.
    EXPECT_EQ(back[0].Command, "tree_go_history*tree*3");
}

} // namespace
