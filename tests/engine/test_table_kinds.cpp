// The grid, html grid, image strip and diagram kinds in windows built from description
// files: their keys, the strip's clicks, keys, buttons and hints, the diagram's strips and
// the grid print's refusal.
#include "engine/KindWindowTest.h"
#include "html/HtmlFixture.h"

#include "controls/skButton.h"
#include "controls/skControl.h"
#include "controls/skDiagram.h"
#include "controls/skForm.h"
#include "controls/skGrid.h"
#include "controls/uCourseMessage.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/skHtmlGrid.h"
#include "html/skListImg.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QScrollBar>
#include <QWebEngineView>
#include <memory>

namespace {

// Builds windows from description text and checks what the diagram, grid, html_grid and list_img
// kinds make of it. A test writes its data files to the course disk first, since the load keys are
// read while the window is built, then finds the controls by section name and compares their
// state. Html pages load and answer asynchronously, so checks on a page wait for it. Three
// channels are kept apart: commands sent out arrive in handed, error dialogs in dialogs, and
// course messages in courseMessages.
QByteArray description(const char* utf8) {
    // The three leading bytes are the UTF-8 byte order mark, which marks the text as UTF-8;
    // descriptions here carry Cyrillic values such as hint=Оценки.
    return QByteArray("\xEF\xBB\xBF") + QByteArray(utf8);
}

class TableKindsTest : public TKindWindowTest {
protected:
    void SetUp() override {
        // The shower is process-wide state and the lambda holds this fixture's pointer, so the
        // previous one is kept and must be put back before the fixture dies.
        previousShower = SetCourseMessageShower(
            [this](const QString& text, const QFont*) { courseMessages << text; });
    }
    void TearDown() override {
        // The engine goes before the form, and both go while the recording shower is still
        // installed, so a course message raised during destruction would still land in
        // courseMessages.
        engine.reset();
        form.reset();
        SetCourseMessageShower(previousShower);
    }
    TSkStract& build(const char* text) { return buildWindow(description(text)); }
    // Gives null when the control has another class than T, so tests assert on the result before
    // using it. Names pass through Latin-1, so a Cyrillic section name would not be found.
    template <class T> T* find(const char* name) {
        return qobject_cast<T*>(engine->Registry().FindControl(QString::fromLatin1(name)));
    }
    // Returns false if the viewer is still loading after 15 seconds; callers assert on it so that
    // later page checks don't run against a half-loaded page.
    static bool idle(THtmlViewer* v) {
        return WaitUntil([&] { return !v->IsLoading(); }, 15000);
    }
    static QString text(THtmlViewer* v) {
        QString out;
        bool done = false;
        // ReadText hands the text to a callback, and the wait below turns that into a plain return
        // value. The done flag ends the wait rather than the text itself, so a page with no text
        // counts as an answer too.
        v->ReadText([&](const QString& t) {
            out = t;
            done = true;
        });
        WaitUntil([&] { return done; });
        return out;
    }

    QStringList courseMessages;
    TCourseMessageShower previousShower;
};

const QByteArray kSubjects = "Algebra=40\r\nGeometry=80\r\nPhysics=20\r\n";

} // namespace

TEST_F(TableKindsTest, DiagramStripsFromItsDataFile) {
    course.disk(QStringLiteral("data\\marks.txt"), kSubjects);
    build("[main]\r\ntype=form\r\n"
          "[d]\r\ntype=diagram\r\nmaster=main\r\nleft=0\r\ntop=0\r\nwidth=164\r\n"
          "height_line=30\r\nmargin=2\r\nload=data\\marks.txt\r\nhint=Оценки\r\n");
    auto* d = find<TskDiagram>("d");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Bars().size(), 3u);
    // Three strips of height_line=30 give 90; the description sets no height of its own.
    EXPECT_EQ(d->height(), 90);
    EXPECT_EQ(d->MaxValue(), 80);
    EXPECT_EQ(SkCtl(d)->Hint(), QStringLiteral("Оценки"));
    const QStringList captions{"Algebra", "Geometry", "Physics"};
    // The largest value, 80, fills 160 of the 164 pixels, which makes 2 pixels per unit: 40 ends
    // at 80, 80 at 160 and 20 at 40.
    const int rights[] = {80, 160, 40};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TPoloska* p = d->Bars()[i];
        EXPECT_EQ(p->Caption, captions[i]);
        EXPECT_EQ(p->geometry(), QRect(0, 30 * i, 164, 30));
        EXPECT_EQ(p->Rects().Bar.Right, rights[i]);
        // The margin of 2 is taken off twice, so the bar ends at 26 within its 30 pixel strip.
        EXPECT_EQ(p->Rects().Bar.Bottom, 30 - 2 - 2);
    }
}

// The data's maximum is 80. A max key of 200 lies above it and wins; a max key of 50 lies below it
// and changes nothing, so no bar can outgrow its strip.
TEST_F(TableKindsTest, DiagramMaximumOnlyRisesAndLineHeightResizes) {
    course.disk(QStringLiteral("marks.txt"), kSubjects);
    build("[main]\r\ntype=form\r\n"
          "[up]\r\ntype=diagram\r\nmaster=main\r\nwidth=164\r\nload=marks.txt\r\nmax=200\r\n"
          "[down]\r\ntype=diagram\r\nmaster=main\r\nwidth=164\r\nload=marks.txt\r\nmax=50\r\n"
          "height_line=25\r\n");
    auto* up = find<TskDiagram>("up");
    auto* down = find<TskDiagram>("down");
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->MaxValue(), 200);
    TPoloska* geometry = up->Bars()[1];
    // Each strip carries its own copy of the maximum, so raising the diagram's value has to reach
    // the strips as well. UpdateBar then recomputes the rectangle from it before Rects is read.
    EXPECT_EQ(geometry->MaxValue, 200);
    geometry->UpdateBar();
    EXPECT_EQ(geometry->Rects().Bar.Right, 64); // 80 of 200 on 160 pixels
    EXPECT_EQ(down->MaxValue(), 80);
    // The line height resizes the strips there are; the diagram keeps its height.
    EXPECT_EQ(down->Bars()[2]->height(), 25);
    // 60 is three strips of 20, the height from before height_line took effect; three strips of 25
    // would need 75.
    EXPECT_EQ(down->height(), 60);
    // Loading clears and starts from the data's own maximum.
    down->LoadFromList({"a=5", "b=10"});
    // The maximum falls from 80 to 10 here, so "only rises" holds within one load and not across
    // loads. The new height, 2 strips of 25, shows that a reload does use the changed line height.
    EXPECT_EQ(down->MaxValue(), 10);
    EXPECT_EQ(down->height(), 50);
}

// Covers three kinds of bad number in the data: text that is no number, one too large for a
// double, and a negative one. The first two become 0 and -3 is kept, but none of them lifts the
// maximum above 0.
TEST_F(TableKindsTest, DiagramBadValuesAndMissingFile) {
    course.disk(QStringLiteral("marks.txt"), "Chemistry=abc\r\nPhysics=1e999\r\nBiology=-3\r\n");
    build("[main]\r\ntype=form\r\n"
          "[d]\r\ntype=diagram\r\nmaster=main\r\nwidth=164\r\nload=marks.txt\r\n"
          "[gone]\r\ntype=diagram\r\nmaster=main\r\nload=nothing.txt\r\n"
          "[bad]\r\ntype=diagram\r\nmaster=main\r\nmax=lots\r\nheight_line=x\r\n");
    auto* d = find<TskDiagram>("d");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Bars().size(), 3u);
    EXPECT_EQ(d->MaxValue(), 0);
    for (TPoloska* p : d->Bars()) {
        // Grabbing renders the widget at once, so the paint code runs with a maximum of 0. The
        // scale must then come out as 0 instead of a division by zero.
        p->grab(); // paints
        EXPECT_EQ(p->PixelsPerUnit(), 0);
    }
    EXPECT_EQ(d->Bars()[0]->Caption, QStringLiteral("Chemistry"));
    EXPECT_EQ(d->Bars()[0]->ValueText(), QStringLiteral("0"));
    EXPECT_EQ(d->Bars()[1]->ValueText(), QStringLiteral("0"));
    EXPECT_EQ(d->Bars()[2]->ValueText(), QStringLiteral("-3"));
    const QStringList shown = dialogs.texts();
    // The dialogs follow the order of the description: the missing file of [gone], then max and
    // height_line of [bad]. The unreadable values in marks.txt raise no dialog.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Не найден файл \r\n") + course.native() + "nothing.txt");
    EXPECT_TRUE(shown[1].contains(QStringLiteral("'lots' is not a valid floating point value")));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("'x' is not a valid integer value")));
    // A bad key doesn't stop the control from being made; it stays in the window with its maximum
    // at 0.
    EXPECT_EQ(find<TskDiagram>("bad")->MaxValue(), 0);
}

TEST_F(TableKindsTest, GridKeysTableFileAndPrintRefusal) {
    course.disk(QStringLiteral("results.txt"),
                cp("3#2\r\nИмя\r\nБалл\r\nАня\r\n5\r\nБоря\r\n4\r\n"));
    QByteArray big = "501#1\r\n";
    for (int i = 0; i < 501; ++i)
        big += QByteArray::number(i) + "\r\n";
    course.disk(QStringLiteral("big.txt"), big);
    build("[main]\r\ntype=form\r\n"
          "[g]\r\ntype=grid\r\nmaster=main\r\nwidth=300\r\nheight=200\r\nload=results.txt\r\n"
          "width_cell=80\r\nwidth_fix=120\r\ncolor_fix=#FF0000\r\ncolor_even=$00FF00\r\n"
          "draw_line=0\r\nprint_column=3\r\nfont_cell=Arial*11\r\naction=x\r\n"
          "[big]\r\ntype=grid\r\nmaster=main\r\nload=big.txt\r\n"
          "[plain]\r\ntype=grid\r\nmaster=main\r\n");
    auto* g = find<TSkGrid>("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->ColCount(), 2);
    // Cell takes the column first and the row second, so (0, 1) is the first column of the second
    // row.
    EXPECT_EQ(g->Cell(0, 1), QStringLiteral("Аня"));
    EXPECT_EQ(g->Cell(1, 2), QStringLiteral("4"));
    // width_fix applies to the fixed column 0 and width_cell to the ordinary ones.
    EXPECT_EQ(g->columnWidth(0), 120);
    EXPECT_EQ(g->columnWidth(1), 80);
    EXPECT_TRUE(g->OwnerDraw());
    EXPECT_FALSE(g->StripesByRows);
    EXPECT_EQ(g->PrintColumns, 3);
    EXPECT_EQ(g->CellFont.font.pointSize(), 11);
    // Owner drawing: fixed cells in the fixed colour, stripes by columns, none unset.
    EXPECT_EQ(g->CellLook(0, 2).Fill, QColor(0xFF, 0, 0));
    EXPECT_EQ(g->CellLook(1, 0).Fill, QColor(0xFF, 0, 0));
    EXPECT_FALSE(g->CellLook(1, 1).Fill.isValid()); // odd column, no odd colour
    // Compares addresses: the look points to the grid's own CellFont and not to a copy, so it is
    // valid only as long as the grid.
    EXPECT_EQ(g->CellLook(1, 1).Font, &g->CellFont);
    // A grid without keys is the platform grid's 5 x 5 with one fixed row and column.
    auto* plain = find<TSkGrid>("plain");
    EXPECT_EQ(plain->RowCount(), 5);
    EXPECT_EQ(plain->ColCount(), 5);
    EXPECT_FALSE(plain->OwnerDraw());

    // The refusal comes through the course message shower, exactly once, and leaves the 501 rows
    // of the grid as they were.
    engine->RunCommand(QStringLiteral("grid_print*big"));
    EXPECT_EQ(courseMessages, QStringList{QStringLiteral("Слишком большая таблица")});
    EXPECT_EQ(find<TSkGrid>("big")->RowCount(), 501);
}

TEST_F(TableKindsTest, FixedRowAndColumnStayWhileTheCellsScroll) {
    QByteArray table = "30#12\r\n";
    for (int i = 0; i < 30 * 12; ++i)
        table += QByteArray::number(i) + "\r\n";
    course.disk(QStringLiteral("wide.txt"), table);
    build("[main]\r\ntype=form\r\n"
          "[g]\r\ntype=grid\r\nmaster=main\r\nwidth=240\r\nheight=160\r\nload=wide.txt\r\n"
          "color_fix=#FF0000\r\ncolor_even=#00FF00\r\ncolor_noteven=#0000FF\r\n");
    auto* g = find<TSkGrid>("g");
    ASSERT_NE(g, nullptr);
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    // Without real scrolling in both directions the fixed cells would be in their places anyway,
    // and the colour checks below would prove nothing.
    ASSERT_GT(g->verticalScrollBar()->value(), 0);
    ASSERT_GT(g->horizontalScrollBar()->value(), 0);
    const QImage shot = g->viewport()->grab().toImage();
    const QColor fixedFill(0xFF, 0, 0);
    const int col = g->columnWidth(0), row = g->rowHeight(0);
    EXPECT_EQ(QColor(shot.pixel(col / 2, row / 2)), fixedFill);                 // corner
    EXPECT_EQ(QColor(shot.pixel(col / 2, shot.height() - row / 2)), fixedFill); // column 0
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 10, row / 2)), fixedFill);       // row 0
    // The bottom right corner holds an ordinary cell, which must show a stripe colour; this rules
    // out a grid painted red all over.
    EXPECT_NE(QColor(shot.pixel(shot.width() - 10, shot.height() - row / 2)), fixedFill);
    // A click on the fixed band selects nothing beneath it.
    g->clearSelection();
    // The point lies in column 0 halfway down, where the scrolled grid has an ordinary cell
    // underneath the fixed band.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(col / 2, shot.height() / 2));
    EXPECT_TRUE(g->selectedItems().isEmpty());
}

TEST_F(TableKindsTest, HtmlGridRendersOnceWithEveryKey) {
    course.disk(QStringLiteral("t.txt"), cp("2#2\r\nРека\r\nДлина\r\nВолга\r\n3530\r\n"));
    build("[main]\r\ntype=form\r\n"
          "[hg]\r\ntype=html_grid\r\nmaster=main\r\nleft=0\r\ntop=0\r\nwidth=400\r\n"
          "height=200\r\nload=t.txt\r\nwidth_row=90\r\ncolor_noteven=#DDEEFF\r\ncenter=1\r\n"
          "size_bordur=2\r\n");
    auto* hg = find<TskHtmlGrid>("hg");
    ASSERT_NE(hg, nullptr);
    ASSERT_TRUE(idle(hg->Viewer()));
    const QString html = hg->Grid().Output();
    // The width of 180 is 2 columns of width_row=90, and cellspacing takes its 2 from size_bordur.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<table width=\"180\" height=\"100%\" border=\"0\" "
                                               "cellpadding=\"5\" cellspacing=\"2\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td Width=\"90\" bgcolor=\"#DDEEFF\">Река</td>")));
    EXPECT_TRUE(hg->Center);
    EXPECT_TRUE(WaitUntil([&] { return text(hg->Viewer()).contains(QStringLiteral("3530")); }));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(TableKindsTest, StripClicksKeysButtonsAndHints) {
    course.disk(QStringLiteral("pics\\a_s.png"), PictureBytes(40, 40, "PNG", Qt::red));
    course.disk(QStringLiteral("pics\\b_s.png"), PictureBytes(40, 40, "PNG", Qt::green));
    course.disk(QStringLiteral("pics\\c_s.png"), PictureBytes(40, 40, "PNG", Qt::blue));
    course.disk(QStringLiteral("strip.txt"),
                cp("pics\\a_s.png=pics\\a.jpg;Первая\r\npics\\b_s.png=pics\\b.jpg;Вторая\r\n"
                   "pics\\c_s.png=pics\\c.jpg;Третья\r\n"));
    build("[main]\r\ntype=form\r\n"
          "[prev]\r\ntype=button\r\nmaster=main\r\nleft=0\r\ntop=100\r\naction=own_prev\r\n"
          "[next]\r\ntype=button\r\nmaster=main\r\nleft=100\r\ntop=100\r\naction=own_next\r\n"
          "[s]\r\ntype=list_img\r\nmaster=main\r\nleft=0\r\ntop=0\r\nwidth=400\r\nheight=80\r\n"
          "action=show\r\nnext_button=next\r\nprev_button=prev\r\nload=strip.txt\r\n"
          "[missing]\r\ntype=list_img\r\nmaster=main\r\nnext_button=nobody\r\n");
    auto* s = find<TListImg>("s");
    auto* prev = find<TSkButton>("prev");
    auto* next = find<TSkButton>("next");
    ASSERT_TRUE(s && prev && next);
    EXPECT_EQ(s->NextButton(), next);
    // Linked before the list was loaded, the buttons still start as its items allow.
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(find<TListImg>("missing")->NextButton(), nullptr);
    // A next_button that names no control leaves the link null and costs one dialog; the window is
    // still built, and strip s beside it works.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(
        dialogs.texts()[0].endsWith(QStringLiteral("GetComponent. Не найден контрол: nobody")));
    THtmlViewer* v = s->View()->Viewer();
    ASSERT_TRUE(idle(v));

    // Targets are sent as full paths under the course folder and in lower case, so the expected
    // values are lowered as well.
    const QString a = (course.win() + QStringLiteral("pics\\a.jpg")).toLower();
    const QString b = (course.win() + QStringLiteral("pics\\b.jpg")).toLower();
    const QString c = (course.win() + QStringLiteral("pics\\c.jpg")).toLower();
    // A click on the second thumbnail sends its target after the prefix.
    ClickInPage(v, QStringLiteral("document.querySelectorAll('a')[1]"));
    // The click travels through the page and comes back asynchronously, unlike the button clicks
    // further down, whose commands are checked at once.
    ASSERT_TRUE(WaitUntil([&] { return !handed.isEmpty(); }));
    EXPECT_EQ(handed, QStringList{QStringLiteral("show*") + b});
    EXPECT_EQ(s->Strip().CurrentIndex(), 1);
    EXPECT_TRUE(prev->isEnabled());

    // The linked next button goes to the strip, not to its own action; at the end the
    // last item is sent again and the button is disabled.
    handed.clear();
    next->click();
    EXPECT_EQ(handed, QStringList{QStringLiteral("show*") + c});
    EXPECT_FALSE(next->isEnabled());
    // The strip already stands on its last item, so a step forward has nowhere to go: c is sent
    // again and handed now holds it twice.
    s->StripKey(39);
    EXPECT_EQ(handed, (QStringList{QStringLiteral("show*") + c, QStringLiteral("show*") + c}));
    handed.clear();
    prev->click();
    EXPECT_EQ(handed, QStringList{QStringLiteral("show*") + b});
    // The arrow keys in the page step too.
    handed.clear();
    // QWebEngineView passes its input to an inner child widget, its focus proxy, so key events
    // have to be sent there and not to the view.
    QWidget* surface = v->WebView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::keyClick(surface, Qt::Key_Left);
    EXPECT_EQ(handed, QStringList{QStringLiteral("show*") + a});
    QTest::keyClick(surface, Qt::Key_Right);
    // handed is not cleared between the two keys, so it holds both steps: from b left to a, then
    // right to b again.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("show*") + a, QStringLiteral("show*") + b}));

    // The page follows: the current thumbnail is framed red.
    ASSERT_TRUE(idle(v));
    // The last step ended on b, so its thumbnail must carry the frame. The page is polled because
    // the redraw may come after the command.
    EXPECT_TRUE(WaitUntil([&] {
        return RunPageScript(
                   v, QStringLiteral("document.querySelector('table[bordercolor=\"#FF0000\"] "
                                     "img').getAttribute('src')"))
            .toString()
            .endsWith(QStringLiteral("b_s.png"));
    }));

    // Hovering a thumbnail gives the view its hint; leaving links clears it.
    s->StripHover(c);
    EXPECT_EQ(SkCtl(s->View())->Hint(), QStringLiteral("Третья"));
    EXPECT_EQ(s->View()->toolTip(), QStringLiteral("Третья"));
    s->StripHover(QString());
    EXPECT_EQ(s->View()->toolTip(), QString());

    // A list without items empties the strip; its buttons and keys then send nothing.
    course.disk(QStringLiteral("empty.txt"), "\r\n");
    s->LoadStrip(QStringLiteral("empty.txt"));
    EXPECT_EQ(s->Strip().Count(), 0);
    ASSERT_TRUE(idle(v));
    EXPECT_EQ(RunPageScript(v, QStringLiteral("document.images.length")).toInt(), 0);
    handed.clear();
    next->click();
    s->StripKey(37);
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(TableKindsTest, StripReportsTheLinkUnderThePointer) {
    course.disk(QStringLiteral("a_s.png"), PictureBytes(40, 40, "PNG"));
    course.disk(QStringLiteral("strip.txt"), cp("a_s.png=a.jpg;Подсказка\r\n"));
    build("[main]\r\ntype=form\r\n"
          "[s]\r\ntype=list_img\r\nmaster=main\r\nleft=0\r\ntop=0\r\nwidth=300\r\nheight=80\r\n"
          "load=strip.txt\r\nscroll=0\r\n");
    auto* s = find<TListImg>("s");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->View()->HBarAllowed());
    THtmlViewer* v = s->View()->Viewer();
    ASSERT_TRUE(idle(v));
    // The event bubbles, so a listener above the link sees it too. The trailing 1 gives the script
    // a plain number as its result.
    RunPageScript(v, QStringLiteral("document.querySelector('a').dispatchEvent("
                                    "new MouseEvent('mouseover', {bubbles: true})), 1"));
    EXPECT_TRUE(WaitUntil([&] { return s->View()->toolTip() == QStringLiteral("Подсказка"); }));
    RunPageScript(v, QStringLiteral("document.body.dispatchEvent(new MouseEvent('mouseover', "
                                    "{bubbles: true})), 1"));
    EXPECT_TRUE(WaitUntil([&] { return s->View()->toolTip().isEmpty(); }));

    // The pointer itself over the thumbnail: the hint and the zoom cursor.
    const QVariantList at = RunPageScript(v, QStringLiteral("(function () {"
                                                            "var r = document.querySelector('a "
                                                            "img').getBoundingClientRect();"
                                                            "return [r.left + r.width / 2, r.top "
                                                            "+ r.height / 2]; })()"))
                                .toList();
    ASSERT_EQ(at.size(), 2);
    QWidget* surface = v->WebView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    // A page drops input until it has shown its first frames: move again until it tells.
    auto hovered = [&] { return s->View()->toolTip() == QStringLiteral("Подсказка"); };
    for (int i = 0; i < 40 && !hovered(); ++i) {
        // Moving away first makes the second move a real entry onto the thumbnail in each round;
        // the 40 rounds of up to 500 ms allow about 20 seconds.
        QTest::mouseMove(surface, QPoint(5, 70));
        QTest::mouseMove(surface, QPoint(at[0].toInt(), at[1].toInt()));
        WaitUntil(hovered, 500);
    }
    EXPECT_TRUE(hovered());
    // Qt reports BitmapCursor for a cursor made from a picture, so this tells the zoom cursor from
    // the standard hand or arrow.
    EXPECT_TRUE(WaitUntil([&] { return surface->cursor().shape() == Qt::BitmapCursor; }, 3000));
}
