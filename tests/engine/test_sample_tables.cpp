// The sample course's "Реки в цифрах" window: a printable grid, an HTML grid, a bar diagram
// and an image strip, built from the course's own files (its screenshot is taken from the
// player itself, tests/e2e/test_tables_e2e.cpp).
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "archive/gPackArchive.h"
#include "controls/skButton.h"
#include "controls/skDiagram.h"
#include "controls/skForm.h"
#include "controls/skGrid.h"
#include "controls/skListBox.h"
#include "engine/skCursors.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlGrid.h"
#include "html/skListImg.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <memory>

namespace {

class SampleTables : public TSampleWindowTest {
protected:
    void SetUp() override { OpenSample("struct_tables.txt"); }
    static bool idle(THtmlViewer* v) {
        return WaitUntil([&] { return !v->IsLoading(); }, 20000);
    }

    DialogRecorder dialogs;
};

} // namespace

TEST_F(SampleTables, AllFourShowTheLessonsFigures) {
    auto* grid = find<TSkGrid>("grid_rivers");
    auto* lakes = find<TskHtmlGrid>("hgrid_lakes");
    auto* diagram = find<TskDiagram>("diagram_rivers");
    auto* strip = find<TListImg>("strip_pics");
    auto* pic = find<TSkHtml>("html_pic");
    ASSERT_TRUE(grid && lakes && diagram && strip && pic);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->Cell(0, 3), QStringLiteral("Волга"));
    EXPECT_TRUE(grid->OwnerDraw());
    EXPECT_EQ(lakes->Grid().RowCount(), 5);
    EXPECT_TRUE(lakes->Grid().Output().contains(QStringLiteral(">Байкал</td>")));
    ASSERT_EQ(diagram->Bars().size(), 5u);
    EXPECT_EQ(diagram->MaxValue(), 5410);
    EXPECT_EQ(diagram->Bars()[2]->Caption, QStringLiteral("Волга"));
    EXPECT_EQ(diagram->height(), 5 * 28);
    EXPECT_EQ(strip->Strip().Count(), 3);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // A pick in the strip opens its page beside it.
    ASSERT_TRUE(idle(strip->View()->Viewer()));
    ASSERT_TRUE(idle(pic->Viewer()));
    find<TSkButton>("but_next_pic")->click();
    ASSERT_TRUE(idle(pic->Viewer()));
    EXPECT_TRUE(pic->Viewer()->CurrentFile().endsWith(QStringLiteral("pic_lake.htm")))
        << pic->Viewer()->CurrentFile().toStdString();
    EXPECT_TRUE(handed.isEmpty()); // html_load is the engine's own
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(SampleTables, TheSectionsListOpensTheWindow) {
    TSkListBox box;
    box.LoadItems(QStringLiteral("items_list.txt"));
    ASSERT_GT(box.count(), 0);
    EXPECT_EQ(box.ItemValue(box.count() - 1), QStringLiteral("form_show*struct_tables.txt"));
}
