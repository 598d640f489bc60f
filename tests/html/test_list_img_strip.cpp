// The image strip's items, page and commands, without a window.
#include "html/uListImgStrip.h"
#include "support/QtPrinters.h"
#include "util/uAppDir.h"

#include <gtest/gtest.h>

namespace {

// Items are given with relative names and expected back under c:\course, so the fixed folder makes
// the results the same on every machine.
class StripTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppDirOverride(QStringLiteral("C:\\course\\")); }
    void TearDown() override { SetAppDirOverride(QString()); }

    // Three pictures with both arrows and their end pictures.
    TStripList three() {
        TStripList s;
        // An entry reads thumbnail=target;hint. The capital B checks the lower-casing, the empty
        // third entry must yield no item, and the last one has no hint. Four entries therefore
        // give three items, with indexes 0 to 2.
        s.SetItems({"pics\\a_small.jpg=pics\\a.jpg;Первая картинка",
                    "pics\\B_small.jpg=pics\\B.jpg;Вторая", "", "pics\\c_small.jpg=pics\\c.jpg"});
        s.PrevPicture = QStringLiteral("img\\prev.gif");
        s.PrevStartPicture = QStringLiteral("img\\prev_end.gif");
        s.NextPicture = QStringLiteral("img\\next.gif");
        s.NextEndPicture = QStringLiteral("img\\next_end.gif");
        return s;
    }
    // A right-arrow press: the next item, sent.
    static QString right(TStripList& s) {
        // At the last item this asks for an index one past the end, and the strip has to cope with
        // it. Before any pick the index is 0, so the first press sends the second item, not the
        // first.
        s.SelectIndex(s.CurrentIndex() + 1);
        return s.Action(s.CurrentName());
    }
    // Finds an arrow by its place: the previous arrow's cell directly follows the opening of the
    // table, and the next arrow's cell comes just before its end. The strip must have items and
    // arrow pictures; an empty page has neither table line to search from.
    static QString arrowLine(const TStripList& s, bool last) {
        const QStringList lines = s.PageLines();
        const qsizetype table = lines.indexOf(QStringLiteral("<table border=\"0\"><tr>"));
        return last ? lines.at(lines.indexOf(QStringLiteral("</tr></table>")) - 1)
                    : lines.at(table + 1);
    }
};

} // namespace

TEST_F(StripTest, ItemsAreAbsoluteLowerCaseWithTheirHints) {
    TStripList s = three();
    // The two names change places: the input has the thumbnail first, the result has the target
    // first.
    EXPECT_EQ(s.Items(), (QStringList{"c:\\course\\pics\\a.jpg=c:\\course\\pics\\a_small.jpg",
                                      "c:\\course\\pics\\b.jpg=c:\\course\\pics\\b_small.jpg",
                                      "c:\\course\\pics\\c.jpg=c:\\course\\pics\\c_small.jpg"}));
    EXPECT_EQ(s.HintFor(QStringLiteral("c:\\course\\pics\\a.jpg")),
              QStringLiteral("Первая картинка"));
    EXPECT_EQ(s.HintFor(QStringLiteral("c:\\course\\pics\\c.jpg")), QString());
    EXPECT_EQ(s.HintFor(QStringLiteral("nothing")), QString());
    // With nothing picked the name is empty but the index is already 0, so the index alone cannot
    // tell "no pick" from "first item picked".
    EXPECT_EQ(s.CurrentName(), QString());
    EXPECT_EQ(s.CurrentIndex(), 0);
}

TEST_F(StripTest, PageOfTwoItemsAfterAPick) {
    TStripList s;
    s.SetItems({"a_s.jpg=a.jpg", "b_s.jpg"}); // the second has no target
    s.Center = true;
    s.Action(QStringLiteral("c:\\course\\a.jpg"));
    // The picked item loses its link and gets the red frame. The item without a target is a bare
    // image with neither frame nor link. No arrow pictures are set, so the row holds the two item
    // cells alone.
    EXPECT_EQ(s.PageLines(),
              (QStringList{"<html>", "<head></head>",
                           "<body Link=FFFFFF leftMargin=0 topMargin=1 rigthMargin=0>", "<center>",
                           "<table border=\"0\"><tr>", "<td>",
                           "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" "
                           "cellspacing=\"0\" bordercolor=\"#FF0000\"><tr><td><img "
                           "src=\"c:\\course\\a_s.jpg\"></td></tr></table>",
                           "</td>", "<td>", "<img src=\"c:\\course\\b_s.jpg\">", "</td>",
                           "</tr></table>", "</center>", "</body>", "</html>"}));
    // Before any pick every framed thumbnail is a white-framed link.
    TStripList fresh;
    fresh.SetItems({"a_s.jpg=a.jpg"});
    // Without centring or arrows, the lines before it are html, head, body, table and td, at 0 to
    // 4, so the thumbnail is at 5. Centring would move it to 6.
    EXPECT_EQ(fresh.PageLines().at(5),
              QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" "
                             "cellspacing=\"0\"  bordercolor=\"#FFFFFF\"><tr><td><a "
                             "href=\"c:\\course\\a.jpg\"><img src=\"c:\\course\\a_s.jpg\"></a>"
                             "</td></tr></table>"));
    EXPECT_TRUE(TStripList().PageLines().isEmpty());
}

TEST_F(StripTest, ArrowsAtBothEnds) {
    TStripList s = three();
    s.ActionPrefix = QStringLiteral("show");
    // At the first item the previous arrow is the plain start picture, without a link.
    EXPECT_EQ(arrowLine(s, false), QStringLiteral("<td><img src=\"img\\prev_end.gif\"></td>"));
    EXPECT_EQ(arrowLine(s, true),
              QStringLiteral("<td><a href=\"$next\"><img src=\"img\\next.gif\" Active></a></td>"));
    EXPECT_FALSE(s.CanGoPrev());
    EXPECT_TRUE(s.CanGoNext());

    // The first press goes from index 0 to 1, where both neighbours exist, so the previous arrow
    // becomes a link. The second reaches index 2, the last, and the next arrow turns into its end
    // picture.
    EXPECT_EQ(right(s), QStringLiteral("show*c:\\course\\pics\\b.jpg"));
    EXPECT_EQ(arrowLine(s, false),
              QStringLiteral("<td><a href=\"$prev\"><img src=\"img\\prev.gif\" Active></a></td>"));
    EXPECT_EQ(right(s), QStringLiteral("show*c:\\course\\pics\\c.jpg"));
    EXPECT_EQ(arrowLine(s, true), QStringLiteral("<td><img src=\"img\\next_end.gif\"></td>"));
    EXPECT_FALSE(s.CanGoNext());
    // A third press sends the last item again.
    EXPECT_EQ(right(s), QStringLiteral("show*c:\\course\\pics\\c.jpg"));
    // That press asked for index 3 of three items; the selection stays at 2.
    EXPECT_EQ(s.CurrentIndex(), 2);

    // The arrows' links step the same way, back to the first and no further.
    EXPECT_EQ(s.Action(QStringLiteral("prev")), QStringLiteral("show*c:\\course\\pics\\b.jpg"));
    EXPECT_EQ(s.Action(QStringLiteral("prev")), QStringLiteral("show*c:\\course\\pics\\a.jpg"));
    // Already at the first item: the step changes nothing, yet the command is still sent.
    EXPECT_EQ(s.Action(QStringLiteral("prev")), QStringLiteral("show*c:\\course\\pics\\a.jpg"));
    EXPECT_EQ(s.Action(QStringLiteral("next")), QStringLiteral("show*c:\\course\\pics\\b.jpg"));
}

TEST_F(StripTest, ClickCommandsAndUnknownNames) {
    TStripList s = three();
    s.ActionPrefix = QStringLiteral("show");
    EXPECT_EQ(s.Action(QStringLiteral("c:\\course\\pics\\b.jpg")),
              QStringLiteral("show*c:\\course\\pics\\b.jpg"));
    EXPECT_EQ(s.CurrentIndex(), 1);
    // The image follows the red cell directly, with no anchor between, so this also proves that
    // the picked thumbnail is not a link.
    EXPECT_TRUE(s.PageLines().join(u'\n').contains(QStringLiteral(
        "bordercolor=\"#FF0000\"><tr><td><img src=\"c:\\course\\pics\\b_small.jpg\">")));
    // A name that is no item's selects the first item, with no item framed red.
    EXPECT_EQ(s.Action(QStringLiteral("other")), QStringLiteral("show*other"));
    // The index falls back to 0 although the name matches no item. The red frame goes by the name,
    // so the first item must not look picked.
    EXPECT_EQ(s.CurrentIndex(), 0);
    EXPECT_FALSE(s.PageLines().join(u'\n').contains(QStringLiteral("#FF0000")));
    // Without a prefix the target alone is sent.
    s.ActionPrefix.clear();
    EXPECT_EQ(s.Action(QStringLiteral("c:\\course\\pics\\c.jpg")),
              QStringLiteral("c:\\course\\pics\\c.jpg"));
}

TEST_F(StripTest, EmptyStripIgnoresSelections) {
    TStripList s;
    // Neither call may leave a name or an index behind, since there is no item for them to refer
    // to. A step by link then has nothing to send and returns an empty string.
    s.SelectItem(QStringLiteral("x"));
    s.SelectIndex(0);
    EXPECT_EQ(s.CurrentName(), QString());
    EXPECT_EQ(s.CurrentIndex(), 0);
    EXPECT_EQ(s.Action(QStringLiteral("next")), QString());
    EXPECT_EQ(s.CurrentName(), QString());
}
