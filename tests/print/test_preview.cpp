// The preview window: paging, zoom arithmetic, the magnifier and print-zoom limits, page
// panels, unknown commands, cancelling the first layout, and its two dialogs.
#include "PrintFixture.h"
#include "controls/skButton.h"
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skWindowValues.h"
#include "print/uGoPage.h"
#include "print/uPreviewForm.h"
#include "print/uPrintStatusForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace {

// Calls `act` once on the first top-level window of type T, at the first turn of the event
// loop after it is shown (inside a modal dialog's own loop): a poll of the windows could
// come after a quick layout had already closed its status dialog, and the preview would
// then wait for a user.
template <class T> void WhenShown(std::function<void(T*)> act) {
    // Watches the events of the whole application for one Show. The application owns it until it
    // deletes itself, so if no such window appears it stays installed and would act on the first
    // one a later test opens.
    class Watch : public QObject {
    public:
        explicit Watch(std::function<void(T*)> f) : QObject(qApp), Act(std::move(f)) {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject* o, QEvent* e) override {
            // Done and the removal of the filter keep `act` to one window, even if others of the
            // type are shown before the deferred deletion happens.
            if (e->type() == QEvent::Show && !Done)
                if (auto* w = qobject_cast<T*>(o); w && w->isWindow()) {
                    Done = true;
                    qApp->removeEventFilter(this);
                    // The window may be destroyed between its Show and the queued call, so it is
                    // held weakly and tested again before use.
                    QPointer<T> shown(w);
                    // `act` is moved out of the watcher because the watcher is about to be
                    // deleted. The zero timer puts the call after the Show has been handled, when
                    // the window's own loop is turning.
                    QTimer::singleShot(0, w, [shown, act = std::move(Act)] {
                        if (shown)
                            act(shown);
                    });
                    deleteLater();
                }
            // The event goes on to its receiver, so the window is shown as usual.
            return false;
        }
        std::function<void(T*)> Act;
        bool Done = false;
    };
    new Watch(std::move(act));
}

RHelpAction Command(const char* text) {
    RHelpAction a;
    a.Command = QString::fromUtf8(text);
    return a;
}

// The paint box shows the screen's cursor number n.
bool HasCursor(QWidget* w, int n) {
    // Shape alone does not tell picture cursors apart, as they all report Qt::BitmapCursor; the
    // images are therefore compared as well.
    const QCursor want = CursorFromNumber(n);
    return w->cursor().shape() == want.shape() &&
           w->cursor().pixmap().toImage() == want.pixmap().toImage();
}

bool Enabled(TSkSpeedButton* b) {
    // A missing button counts as disabled, so tests that expect a disabled one should also make
    // sure that it exists.
    return b && TSkControl::Of(b)->Enabled();
}

} // namespace

TEST_F(PrintTest, LaysTheDocumentOutAndPagesThroughIt) {
    Load(PagesDocument(3));
    // Starts as true, so that the check below proves Preview has written the flag.
    bool cancelled = true;
    auto form = Preview(&cancelled);
    ASSERT_FALSE(cancelled);
    ASSERT_EQ(form->PagePrinter()->PageCount(), 3);
    ASSERT_TRUE(form->NumberLabel());
    // The label counts pages from 1 while CurrentPage counts from 0: page 0 reads "1 из 3" here,
    // and page 2 reads "3 из 3" further down.
    EXPECT_EQ(form->NumberLabel()->FullCaption, QString::fromUtf8("Страница 1 из 3"));
    EXPECT_FALSE(Enabled(form->Button("first_page")));
    EXPECT_FALSE(Enabled(form->Button("prev_page")));
    EXPECT_TRUE(Enabled(form->Button("next_page")));
    EXPECT_TRUE(Enabled(form->Button("last_page")));
    EXPECT_TRUE(Enabled(form->Button("goto_page")));

    form->PreviewAction(Command("next_page"));
    EXPECT_EQ(form->CurrentPage(), 1);
    EXPECT_EQ(form->NumberLabel()->FullCaption, QString::fromUtf8("Страница 2 из 3"));
    EXPECT_TRUE(Enabled(form->Button("prev_page")));
    form->PreviewAction(Command("last_page"));
    EXPECT_EQ(form->CurrentPage(), 2);
    EXPECT_FALSE(Enabled(form->Button("next_page")));
    EXPECT_FALSE(Enabled(form->Button("last_page")));
    // Beyond the last page is the last page.
    form->GoToPage(10);
    EXPECT_EQ(form->CurrentPage(), 2);
    EXPECT_EQ(form->NumberLabel()->FullCaption, QString::fromUtf8("Страница 3 из 3"));
    form->PreviewAction(Command("first_page"));
    EXPECT_EQ(form->CurrentPage(), 0);
    // The description's controls reach the window through the engine.
    form->Button("next_page")->click();
    EXPECT_EQ(form->CurrentPage(), 1);
    form->ZoomBox()->setCurrentIndex(6);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
    // sent by hand. The zoom can then change only if the engine passes the control's command to
    // the window.
    emit form->ZoomBox()->activated(6); // the learner chose "100%"
    EXPECT_DOUBLE_EQ(form->Zoom(), 1.0);
    // A command the preview does not know is put in a dialog, so an empty list also shows that the
    // controls sent known ones.
    EXPECT_TRUE(Dialogs.texts().isEmpty()) << Dialogs.texts().join("|").toStdString();
}

TEST_F(PrintTest, OnePageDisablesEveryNavigationButton) {
    Load(PagesDocument(1));
    auto form = Preview();
    ASSERT_EQ(form->PagePrinter()->PageCount(), 1);
    for (const char* c : {"next_page", "prev_page", "first_page", "last_page", "goto_page"}) {
        // Checked first because Enabled gives false for a missing button too, and the next line
        // would then pass for the wrong reason.
        ASSERT_TRUE(form->Button(c)) << c;
        EXPECT_FALSE(Enabled(form->Button(c))) << c;
    }
}

TEST_F(PrintTest, PagesPaintOnScreen) {
    // The body has no margin of its own, so white at the corner can only come from the page's
    // margins. The block is tall enough for the middle of the page to be black.
    Load(QStringLiteral("<html><body style=\"margin:0\"><div style=\"background:#000;"
                        "height:3000px\"></div></body></html>"));
    auto form = Preview();
    form->show();
    form->PreviewAction(Command("fit_page"));
    QImage shot = form->PaintBox1()->grab().toImage();
    // The black block fills the page inside its margins: the middle is dark, the corner white.
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    const QColor corner = shot.pixelColor(2, 2);
    EXPECT_LT(middle.lightness(), 60);
    EXPECT_GT(corner.lightness(), 200);
}

TEST_F(PrintTest, FitWholePageOnA4TakesTheHeightFit) {
    Load(PagesDocument(1));
    auto form = Preview();
    // A4 portrait at 600 dots per inch: 4961 x 7016 printer pixels.
    form->PagePrinter()->SetPaper(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 600);
    // 210 mm / 25.4 × 600 = 4960.6 and 297 mm / 25.4 × 600 = 7015.7, rounded to whole pixels. The
    // zoom figures below rest on these two numbers.
    ASSERT_EQ(form->PagePrinter()->PaperWidth(), 4961);
    ASSERT_EQ(form->PagePrinter()->PaperHeight(), 7016);
    form->resize(1000, 800);
    form->show();
    QScrollArea* box = form->ScrollBox();
    ASSERT_TRUE(box);
    // A scroll bar that came and went would take space from the viewport and change the fit, so
    // both are kept off to hold the client area at 800 × 600.
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box's skin may give it a frame: its client area is what counts.
    box->resize(800 + box->width() - box->viewport()->width(),
                600 + box->height() - box->viewport()->height());
    QApplication::processEvents();
    ASSERT_EQ(box->viewport()->size(), QSize(800, 600));
    form->PreviewAction(Command("fit_page"));
    // The fit leaves 20 screen pixels free, so 600 becomes 580: 580 / 96 = 6.042 inches over 7016
    // / 600 = 11.693 gives 0.5167. The width would allow 780 / 96 = 8.125 over 8.268, about 0.983,
    // so the smaller height fit decides.
    EXPECT_NEAR(form->Zoom(), (580.0 / 96) / (7016.0 / 600), 1e-9);
    EXPECT_NEAR(form->Zoom(), 0.517, 0.0005);
    EXPECT_EQ(form->ZoomBox()->currentIndex(), 0);
    // The label rounds: 51.67 % is shown as 52 %.
    EXPECT_EQ(form->ZoomLabel()->FullCaption, QString::fromUtf8("Экран 52%"));
    // The panel: trunc(96 × zoom × 7016 / 600) high, centred in the background.
    const int h = int(96 * form->Zoom() * 7016 / 600);
    // Truncated, not rounded: 96 × 0.5167 × 8.268 is about 410.1, so the panel is 410 wide.
    const int w = int(96 * form->Zoom() * 4961 / 600);
    EXPECT_EQ(form->PagePanel1()->size(), QSize(w, h));
    // The page just fills the height (580 + 20 > 599): it sits 10 from the top, centred
    // across.
    ASSERT_EQ(h, 580);
    EXPECT_EQ(form->BackgroundPanel()->size(), QSize(799, 600));
    // With a width of 410 the left edge is 399 - 205 = 194, both halves being whole-number
    // divisions.
    EXPECT_EQ(form->PagePanel1()->pos(), QPoint(799 / 2 - w / 2, 10));

    form->PreviewAction(Command("fit_width_page"));
    // The same 20 pixels come off the width: 780 / 96 = 8.125 inches over 4961 / 600 = 8.268 gives
    // about 0.983.
    EXPECT_NEAR(form->Zoom(), (780.0 / 96) / (4961.0 / 600), 1e-9);
    EXPECT_TRUE(form->Button("fit_width_page")->Down());
    EXPECT_FALSE(form->Button("fit_page")->Down());
}

TEST_F(PrintTest, TwoPagesSideBySideUntilAFitIsChosen) {
    Load(PagesDocument(3));
    auto form = Preview();
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(form->Button("one_page")->Down());
    EXPECT_FALSE(form->PagePanel2()->isVisibleTo(form.get()));
    form->PreviewAction(Command("two_page"));
    EXPECT_TRUE(form->Button("two_page")->Down());
    EXPECT_FALSE(form->Button("one_page")->Down());
    // Index 2 is "Вручную": with two pages the zoom is neither of the two fits nor one of the
    // listed percentages.
    EXPECT_EQ(form->ZoomBox()->currentIndex(), 2);
    ASSERT_TRUE(form->PagePanel2()->isVisibleTo(form.get()));
    EXPECT_EQ(form->PagePanel2()->size(), form->PagePanel1()->size());
    EXPECT_EQ(form->PagePanel2()->x(), form->PagePanel1()->x() + form->PagePanel1()->width() + 20);
    EXPECT_EQ(form->PagePanel2()->y(), form->PagePanel1()->y());

    // A fit is worked out for a single page, so choosing one also leaves the two-page view and
    // hides the second panel.
    form->PreviewAction(Command("fit_page"));
    EXPECT_TRUE(form->Button("one_page")->Down());
    EXPECT_FALSE(form->Button("two_page")->Down());
    EXPECT_FALSE(form->PagePanel2()->isVisibleTo(form.get()));
}

TEST_F(PrintTest, ZoomBoxHasTwelveItemsWithTheirFactors) {
    Load(PagesDocument(1));
    auto form = Preview();
    TSkComboBox* zoom = form->ZoomBox();
    ASSERT_TRUE(zoom);
    const QStringList items = {"Страница целиком",
                               "По ширине страницы",
                               "Вручную",
                               "25%",
                               "50%",
                               "75%",
                               "100%",
                               "125%",
                               "150%",
                               "200%",
                               "300%",
                               "400%"};
    ASSERT_EQ(zoom->count(), items.size());
    for (int i = 0; i < zoom->count(); ++i)
        EXPECT_EQ(zoom->itemText(i), items[i]);
    // The first three items name modes and have no fixed factor, so item i goes with factors[i -
    // 3]: item 6, "100%", gives 1 and item 11, "400%", gives 4.
    const double factors[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
    for (int i = 3; i < 12; ++i) {
        zoom->setCurrentIndex(i);
        // The command carries no value; the factor is taken from the box's current item, so the
        // index has to be set first.
        form->PreviewAction(Command("zoom"));
        EXPECT_DOUBLE_EQ(form->Zoom(), factors[i - 3]) << i;
    }
}

TEST_F(PrintTest, MagnifierStopsAtItsLimits) {
    Load(PagesDocument(1));
    auto form = Preview();
    form->show();
    // The magnifier is the tool a new preview starts with, so the clicks below zoom without
    // choosing it.
    ASSERT_TRUE(form->Button("zoom_page")->Down());
    for (int i = 0; i < 40; ++i)
        form->PageMouseDown(Qt::LeftButton, {}, 10, 10);
    // The limit is tested before a step, not after it. With steps of 1.25 taken while the zoom is
    // under 20, the last one starts below 20 and ends below 25, so the result lies from 20 up to
    // 25.
    EXPECT_GE(form->Zoom(), 20);
    EXPECT_LT(form->Zoom(), 25);
    EXPECT_EQ(form->ZoomBox()->currentIndex(), 2);
    const double top = form->Zoom();
    form->PageMouseDown(Qt::LeftButton, {}, 10, 10);
    // Compared exactly on purpose: a click at the limit must leave the zoom untouched, not merely
    // close.
    EXPECT_EQ(form->Zoom(), top);
    // From 25 down to 0.08 is a factor of 312.5, about 26 steps of 1.25, so 80 clicks are more
    // than enough. The last step starts above 0.1 and therefore ends above 0.08.
    for (int i = 0; i < 80; ++i)
        form->PageMouseDown(Qt::RightButton, {}, 10, 10);
    EXPECT_LE(form->Zoom(), 0.1);
    EXPECT_GT(form->Zoom(), 0.08);
}

TEST_F(PrintTest, MagnifierCentresTheClickedPoint) {
    Load(PagesDocument(1));
    auto form = Preview();
    form->resize(700, 500);
    form->show();
    form->ZoomBox()->setCurrentIndex(6); // 100%: the page is larger than the box
    form->PreviewAction(Command("zoom"));
    // Kept from before the click, because the click resizes the panel and its coordinates belong
    // to the old size.
    const QSize before = form->PagePanel1()->size();
    const double fx = 0.75, fy = 0.25;
    form->PageMouseDown(Qt::LeftButton, {}, int(before.width() * fx), int(before.height() * fy));
    const QWidget* p = form->PagePanel1();
    EXPECT_EQ(p->width(), int(96 * form->Zoom() * form->PagePrinter()->PaperWidth() /
                              form->PagePrinter()->PixelsPerInchX()));
    QScrollArea* box = form->ScrollBox();
    auto expected = [&](QScrollBar* bar, int point, int half) {
        // A point near the edge of the page cannot be brought to the centre; the bar then stops at
        // the end of its range.
        return std::clamp(point - half, bar->minimum(), bar->maximum());
    };
    // The click position was cut to a whole pixel, so the fraction is taken from that and not from
    // 0.75. On a panel 793 wide the click is at 594, which is 0.7491 of it. The panel's own offset
    // in the background is added last.
    const int px = int(p->width() * (int(before.width() * fx) / double(before.width()))) + p->x();
    const int py =
        int(p->height() * (int(before.height() * fy) / double(before.height()))) + p->y();
    EXPECT_EQ(box->horizontalScrollBar()->value(),
              expected(box->horizontalScrollBar(), px, box->width() / 2));
    EXPECT_EQ(box->verticalScrollBar()->value(),
              expected(box->verticalScrollBar(), py, box->height() / 2));
    // Guards against an empty success: if the page did not scroll at all, the expected value and
    // the real one would both be 0.
    EXPECT_GT(box->horizontalScrollBar()->value(), 0);
}

TEST_F(PrintTest, HandToolDragsThePage) {
    Load(PagesDocument(1));
    auto form = Preview();
    form->resize(600, 400);
    form->show();
    form->ZoomBox()->setCurrentIndex(9); // 200%
    form->PreviewAction(Command("zoom"));
    // Three cursors are told apart here: 140 for the magnifier, 143 for the hand at rest and 144
    // while it drags.
    EXPECT_TRUE(HasCursor(form->PaintBox1(), 140));
    form->PreviewAction(Command("move_page"));
    EXPECT_TRUE(form->Button("move_page")->Down());
    EXPECT_FALSE(form->Button("zoom_page")->Down());
    EXPECT_TRUE(HasCursor(form->PaintBox1(), 143));
    EXPECT_TRUE(HasCursor(form->PaintBox2(), 143));
    EXPECT_FALSE(HasCursor(form->PaintBox1(), 140));
    QScrollArea* box = form->ScrollBox();
    // Starting away from 0 leaves the bars room to move either way.
    box->horizontalScrollBar()->setValue(100);
    box->verticalScrollBar()->setValue(100);
    form->PageMouseDown(Qt::LeftButton, {}, 200, 200);
    EXPECT_TRUE(HasCursor(form->PaintBox1(), 144));
    form->PageMouseMove(170, 150);
    // The page follows the pointer, so the bars move against it: 200 to 170 is 30 to the left,
    // giving 100 + 30 = 130, and 200 to 150 is 50 up, giving 100 + 50 = 150.
    EXPECT_EQ(box->horizontalScrollBar()->value(), 130);
    EXPECT_EQ(box->verticalScrollBar()->value(), 150);
    form->PageMouseUp();
    EXPECT_TRUE(HasCursor(form->PaintBox1(), 143));
    // With the button released a move must not scroll, however far it goes.
    form->PageMouseMove(0, 0);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 130);
}

TEST_F(PrintTest, PrintZoomStopsAtItsLimits) {
    Load(LinesDocument(60));
    auto form = Preview();
    form->show();
    // Taken before the print zoom changes, as enlarging the print must spread the same lines over
    // more pages.
    const int pagesAt100 = form->PagePrinter()->PageCount();
    form->PreviewAction(Command("print_zoom"));
    EXPECT_TRUE(form->PrintZoomMode());
    EXPECT_TRUE(form->Button("print_zoom")->Down());
    // Left clicks enlarge the print while it is under 150 %: 125 %, then 156.25 %.
    for (int i = 0; i < 4; ++i)
        form->PageMouseDown(Qt::LeftButton, {}, 10, 10);
    // PrintScale is the inverse of the percentage: 156.25 % is held as 0.64. Two of the four
    // clicks take effect; the others find the print already at or over 150 %.
    EXPECT_NEAR(100 / form->PagePrinter()->PrintScale, 156.25, 1e-9);
    EXPECT_EQ(form->PrintZoomLabel()->FullCaption, QString::fromUtf8("Печать 156%"));
    EXPECT_GT(form->PagePrinter()->PageCount(), pagesAt100);
    // Right clicks make it smaller while it is over 50 %: down to 40.96 %.
    for (int i = 0; i < 9; ++i)
        form->PageMouseDown(Qt::RightButton, {}, 10, 10);
    // From 156.25 the steps are 125, 100, 80, 64, 51.2 and 40.96. The step at 51.2 is still
    // allowed because that is over 50; the last three of the nine clicks change nothing.
    EXPECT_NEAR(100 / form->PagePrinter()->PrintScale, 40.96, 1e-9);
    // The viewer keeps its print scale for the next preview.
    auto next = Preview();
    EXPECT_NEAR(next->PagePrinter()->PrintScale, 100 / 40.96, 1e-9);
    EXPECT_NEAR(100 / next->PagePrinter()->PrintScale, 40.96, 1e-9);
}

TEST_F(PrintTest, UnknownCommandIsShownWhole) {
    Load(PagesDocument(1));
    auto form = Preview();
    form->PreviewAction(Command("xyz*1"));
    // The message holds the argument after the star as well as the command's name.
    EXPECT_EQ(Dialogs.texts(), QStringList{"xyz*1"});
}

TEST_F(PrintTest, OrientationLaysTheDocumentOutAgain) {
    Load(PagesDocument(2));
    auto form = Preview();
    TPagePrinter* pages = form->PagePrinter();
    // The document must start out upright, or the reversed comparison after the command would
    // prove nothing.
    ASSERT_LT(pages->PaperWidth(), pages->PaperHeight());
    // Leaves the first page, so the check below can tell a kept page from a reset to page 0.
    form->GoToPage(1);
    form->PreviewAction(Command("orient_page"));
    EXPECT_EQ(pages->Orientation(), 1);
    EXPECT_GT(pages->PaperWidth(), pages->PaperHeight());
    EXPECT_TRUE(form->Button("orient_page")->Down());
    EXPECT_EQ(form->CurrentPage(), 1);
    form->PreviewAction(Command("orient_page"));
    EXPECT_EQ(pages->Orientation(), 0);
    EXPECT_FALSE(form->Button("orient_page")->Down());
}

TEST_F(PrintTest, CancelledReformattingKeepsTheLayout) {
    Load(PagesDocument(3));
    auto form = Preview();
    form->GoToPage(2);
    // Set after Preview has returned, so it catches the status dialog of the second layout and not
    // the first. It must come before the command, which runs that layout through to its end.
    WhenShown<TPrnStatusForm>([](TPrnStatusForm* s) { s->CancelButton()->click(); });
    form->PreviewAction(Command("orient_page"));
    // The cancelled turn is undone as a whole: orientation, button, page count and current page
    // are all as they were.
    EXPECT_EQ(form->PagePrinter()->Orientation(), 0);
    EXPECT_FALSE(form->Button("orient_page")->Down());
    EXPECT_EQ(form->PagePrinter()->PageCount(), 3);
    EXPECT_EQ(form->CurrentPage(), 2);
}

TEST_F(PrintTest, CancelDuringTheFirstLayoutClosesThePreview) {
    Load(PagesDocument(3));
    // Set before Preview this time, because the first layout runs inside that call.
    WhenShown<TPrnStatusForm>([](TPrnStatusForm* s) { s->CancelButton()->click(); });
    bool cancelled = false;
    auto form = Preview(&cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PrintTest, EscapeCancelsTheStatusDialog) {
    Load(PagesDocument(3));
    WhenShown<TPrnStatusForm>([](TPrnStatusForm* s) {
        // Sent straight to the dialog, so the test does not depend on which window has the
        // keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(s, &press);
    });
    bool cancelled = false;
    auto form = Preview(&cancelled);
    EXPECT_TRUE(cancelled);
}

TEST_F(PrintTest, StatusDialogShowsThePageWorkedOn) {
    TPrnStatusForm status;
    EXPECT_EQ(status.windowTitle(), QString::fromUtf8("Статус"));
    EXPECT_EQ(status.ClientWidth(), 245);
    EXPECT_EQ(status.ClientHeight(), 94);
    EXPECT_EQ(status.CancelButton()->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(status.CancelButton()->geometry(), QRect(88, 56, 75, 25));
    // The caption the label holds until the first progress report replaces it.
    EXPECT_EQ(status.StatusLabel()->FullCaption, QStringLiteral("XXXXXXXX"));
    bool stop = false;
    // Page 0 stands for the formatting that comes before any page is worked on, so it gets a word
    // instead of a number.
    status.OnPageProgress(0, stop);
    EXPECT_EQ(status.StatusLabel()->FullCaption, QString::fromUtf8("Форматирование"));
    status.OnPageProgress(3, stop);
    EXPECT_EQ(status.StatusLabel()->FullCaption, QString::fromUtf8("Номер страницы 3"));
    EXPECT_FALSE(stop);
    // Cancelling does not stop anything at once: the next report passes it on through `stop`. That
    // report also leaves the caption at page 3, as page 4 will not be done.
    status.CancelButtonClick();
    status.OnPageProgress(4, stop);
    EXPECT_TRUE(stop);
    EXPECT_EQ(status.StatusLabel()->FullCaption, QString::fromUtf8("Номер страницы 3"));
}

TEST_F(PrintTest, GoToPageSpinKeepsToThePagesAndEscapeCancels) {
    TGoPageForm dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Перейти на страницу"));
    EXPECT_EQ(dialog.ClientWidth(), 231);
    EXPECT_EQ(dialog.ClientHeight(), 138);
    // The maximum is the number of pages and the lowest value is 1, so 0 becomes 1, and 7 becomes
    // 3. Stepping up from 3 stays there.
    dialog.PageNum->SetMaximum(3);
    dialog.PageNum->SetValue(0);
    EXPECT_EQ(dialog.PageNum->Value(), 1);
    dialog.PageNum->SetValue(7);
    EXPECT_EQ(dialog.PageNum->Value(), 3);
    dialog.PageNum->stepUp();
    EXPECT_EQ(dialog.PageNum->Value(), 3);

    // ShowModal does not return until the dialog closes, so the keys have to be arranged
    // beforehand.
    WhenShown<TGoPageForm>([](TGoPageForm* d) {
        // Escape goes to the number field, where the user would be typing, and must still close
        // the dialog from there. Both press and release are sent, as a real key would send them.
        d->PageNum->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d->PageNum, &press);
        QApplication::sendEvent(d->PageNum, &release);
    });
    EXPECT_EQ(dialog.ShowModal(), dialogs::mrCancel);
}

TEST_F(PrintTest, GoToPageMovesThePreview) {
    Load(PagesDocument(3));
    auto form = Preview();
    WhenShown<TGoPageForm>([](TGoPageForm* d) {
        // The dialog opens on the current page counted from 1, so page 0 of the preview shows as
        // 1.
        EXPECT_EQ(d->PageNum->Value(), 1);
        EXPECT_EQ(d->PageNum->Maximum, 3);
        d->PageNum->SetValue(3);
        d->OKBtn->click();
    });
    form->PreviewAction(Command("goto_page"));
    // The 3 chosen in the dialog is turned back into index 2.
    EXPECT_EQ(form->CurrentPage(), 2);
    EXPECT_FALSE(Enabled(form->Button("next_page")));

    WhenShown<TGoPageForm>([](TGoPageForm* d) {
        // Asks for a different page before cancelling; otherwise a wrongly accepted value could go
        // unnoticed.
        d->PageNum->SetValue(1);
        d->CancelBtn->click();
    });
    form->PreviewAction(Command("goto_page"));
    EXPECT_EQ(form->CurrentPage(), 2);
}

TEST_F(PrintTest, PageNumbersAreDrawnOnThePages) {
    Load(PagesDocument(2));
    auto form = Preview();
    TPagePrinter* pages = form->PagePrinter();
    const QSize size(400, 566);
    // Each call paints the same page on a fresh white image of the same size, so two results can
    // be compared pixel by pixel.
    auto draw = [&] {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        pages->PaintPage(p, 1, QRect(QPoint(0, 0), size));
        return image;
    };
    const QImage plain = draw();
    form->PreviewAction(Command("num_page"));
    EXPECT_TRUE(form->PageNumbersOn());
    EXPECT_TRUE(form->Button("num_page")->Down());
    const QImage numbered = draw();
    // The number sits near the top right corner, above the page's margin.
    const QRect corner(size.width() * 3 / 4, 0, size.width() / 4, size.height() / 12);
    // On 400 × 566 the corner is the 100 × 47 piece starting at x 300. It must change, while the
    // lower half of the page must not.
    EXPECT_NE(plain.copy(corner), numbered.copy(corner));
    EXPECT_EQ(plain.copy(0, size.height() / 2, size.width(), size.height() / 2),
              numbered.copy(0, size.height() / 2, size.width(), size.height() / 2));
    form->PreviewAction(Command("num_page"));
    EXPECT_FALSE(form->PageNumbersOn());
    // Turning the numbers off has to give back exactly the first picture, with no trace of them
    // left.
    EXPECT_EQ(draw(), plain);
}

TEST_F(PrintTest, SavesThePagesAsPdf) {
    Load(PagesDocument(3));
    auto form = Preview();
    const QString plain = Course.win() + QStringLiteral("plain.pdf");
    const QString numbered = Course.win() + QStringLiteral("numbered.pdf");
    // The queued name is the answer the save dialog will give, so it must be set before the
    // command.
    Dialogs.files = {plain};
    form->PreviewAction(Command("save_pdf"));
    ASSERT_EQ(Dialogs.filters, QStringList{"PDF (*.pdf)"});
    // The engine's own PDF, with its text.
    EXPECT_EQ(PdfInfo(hostfs::toNative(plain)).Pages, 3);
    EXPECT_TRUE(PdfText(hostfs::toNative(plain)).contains(QStringLiteral("Page 3")));
    // With page numbers the pages are pictures with the numbers on them.
    form->PreviewAction(Command("num_page"));
    Dialogs.files = {numbered};
    // Ctrl+S, as the window's shortcut (a key press needs an active window, which a busy
    // display without a window manager does not always give).
    QShortcut* save = nullptr;
    // The shortcut is found by its keys; if none matches, the pointer stays null and the test ends
    // at the assertion.
    for (QShortcut* sc : form->findChildren<QShortcut*>())
        if (sc->key() == QKeySequence(Qt::CTRL | Qt::Key_S))
            save = sc;
    ASSERT_TRUE(save);
    emit save->activated();
    // The extracted text has a form feed after each page, so splitting on it gives one piece per
    // page, and the empty end piece is dropped.
    const QStringList pages =
        PdfText(hostfs::toNative(numbered)).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(PdfInfo(hostfs::toNative(numbered)).Pages, 3);
    ASSERT_GE(pages.size(), 3);
    // The page is a picture, so its own words are not text in this file. What can be extracted is
    // just the number drawn over it: "1", "2", "3".
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i].simplified(), QString::number(i + 1));
    // A cancelled save dialog writes nothing.
    Dialogs.files.clear();
    // With no file queued the dialog answers as if cancelled.
    form->PreviewAction(Command("save_pdf"));
    EXPECT_TRUE(Dialogs.texts().isEmpty());
}

TEST_F(PrintTest, LayoutReportsFormattingThenEachPageAndStopsWhereAsked) {
    Load(PagesDocument(3));
    TPagePrinter pages;
    QList<int> seen;
    ASSERT_EQ(pages.Layout(Viewer.get(), [&](int p, bool&) { seen << p; }), TPrintResult::Done);
    // Formatting may be reported as 0 more than once while the engine works, so the length has a
    // lower bound only; the last three reports must be the pages in order.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.first(), 0);
    EXPECT_EQ(seen.mid(seen.size() - 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(pages.PageCount(), 3);

    // A stop at page 2 of a new layout keeps the pages there were.
    Load(PagesDocument(5));
    seen.clear();
    EXPECT_EQ(pages.Layout(Viewer.get(),
                           [&](int p, bool& stop) {
                               seen << p;
                               // Set at page 2 alone, so formatting and page 1 go through. The
                               // last number seen is then 2, and the count is still 3 although the
                               // document now has 5 pages.
                               stop = p == 2;
                           }),
              TPrintResult::Cancelled);
    EXPECT_EQ(seen.last(), 2);
    EXPECT_EQ(pages.PageCount(), 3);
    // A stop while the engine lays out ends the wait at once.
    EXPECT_EQ(pages.Layout(Viewer.get(), [](int, bool& stop) { stop = true; }),
              TPrintResult::Cancelled);
    EXPECT_EQ(pages.PageCount(), 3);
}

TEST_F(PrintTest, LayoutEndsWhenTheProgramEnds) {
    Load(PagesDocument(2));
    TPagePrinter pages;
    // Once the program ends, event loops return at once: the layout must not wait on.
    const TPrintResult result =
        pages.Layout(Viewer.get(), [](int, bool&) { TSkForm::ProgramEnding = true; });
    // The flag is static and shared by every form, so it is cleared before the checks; left set,
    // it would make later layouts end as well.
    TSkForm::ProgramEnding = false;
    EXPECT_EQ(result, TPrintResult::Cancelled);
    // This printer had no earlier layout to keep, so a cancelled first one leaves it without
    // pages.
    EXPECT_EQ(pages.PageCount(), 0);
}

TEST_F(PrintTest, WithoutItsDescriptionThePreviewStillShowsThePages) {
    // Must happen before Preview, which builds the window's controls from this file. The assertion
    // also shows that the file was there to remove.
    ASSERT_TRUE(QFile::remove(Course.dir.filePath(QStringLiteral("struct_print.txt"))));
    Load(PagesDocument(2));
    auto form = Preview();
    EXPECT_EQ(form->PagePrinter()->PageCount(), 2);
    // The controls come from the description, so without it these accessors return null; the pages
    // and their panels do not depend on it.
    EXPECT_FALSE(form->Button("next_page"));
    EXPECT_FALSE(form->ZoomBox());
    ASSERT_FALSE(Dialogs.texts().isEmpty());
    EXPECT_TRUE(Dialogs.texts().first().contains(QStringLiteral("struct_print.txt")));
    form->show();
    // Paging and resizing normally update the buttons, the label and the zoom box. Here they have
    // to get through with those missing.
    form->GoToPage(1);
    form->FormResize();
    EXPECT_EQ(form->CurrentPage(), 1);
    // More than one pixel wide shows that the panel was really given a size for the page.
    EXPECT_GT(form->PagePanel1()->width(), 1);
}
