/*
 * Builds the print preview window: it has a viewer's document laid out into pages, shows one or
 * two of them in a scroll box, and turns toolbar commands into page moves, zooming, new layouts,
 * printing and PDF saving. The toolbar comes from an engine that may be absent, so looked-up
 * controls can be null and are tested before use. Commands change the current page, the zoom and
 * the pressed buttons; FormResize derives the panel sizes from them, and the paint boxes call back
 * into PaintPage. Scale or orientation must be set before FormatPages runs, and the page position
 * refreshed after it. Closing drops pages and controls and sets FClosed, which turns later
 * commands into no-ops.
 */
#include "print/uPreviewForm.h"

#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "controls/skWindowValues.h"
#include "controls/uCourseMessage.h"
#include "html/uHtmlViewer.h"
#include "print/uGoPage.h"
#include "print/uPrintDialog.h"
#include "print/uPrintStatusForm.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kCursorZoom = 140;
constexpr int kCursorHandOpened = 143;
constexpr int kCursorHandClosed = 144;

// The order is part of the logic: FormResize tests items 0, 1 and 2 by index as whole page, page
// width and manual, and items 3 to 11 take their factor from kZoomFactors.
const char* const kZoomItems[] = {"Страница целиком",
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
// Runs parallel to kZoomItems from its fourth entry on: item 6, "100%", reads kZoomFactors[6 - 3],
// which is 1. An item added to one table needs its partner in the other and a new upper bound in
// FormResize.
const double kZoomFactors[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};

// The platform's Format for the caption patterns: %d (with width), %f and %.Nf (two decimals
// unless given), %g, %n (thousands grouped), %s and %%; the values are taken in turn.
QString FormatPattern(const QString& pattern, const QList<QVariant>& values) {
    // Groups are the minus sign, width, precision and kind. A percent sign that starts no valid
    // spec does not match and is copied through as plain text.
    static const QRegularExpression spec(
        QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([dfgnsDFGNS%])"));
    QString out;
    int at = 0;
    int next = 0;
    auto it = spec.globalMatch(pattern);
    while (it.hasNext()) {
        const auto m = it.next();
        out += pattern.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QChar kind = m.captured(4).at(0).toLower();
        // Handled before a value is taken, so a literal percent sign uses up none of the values.
        if (kind == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        // With too few values the spec gets an invalid QVariant, which prints as 0 for the number
        // kinds and as nothing for %s; surplus values are ignored.
        const QVariant v = next < values.size() ? values[next++] : QVariant();
        const bool left = !m.captured(1).isEmpty();
        const int width = m.captured(2).toInt();
        // An absent precision also converts to 0, so its length is what tells "%.0f" from "%f": 80
        // prints as "80" with the first and "80.00" with the second.
        const bool hasPrec = m.capturedLength(3) > 0;
        const int prec = m.captured(3).toInt();
        QString text;
        if (kind == QLatin1Char('d'))
            text = QString::number(v.toLongLong());
        else if (kind == QLatin1Char('f'))
            text = QString::number(v.toDouble(), 'f', hasPrec ? prec : 2);
        else if (kind == QLatin1Char('n'))
            text = QLocale(QLocale::Russian).toString(v.toDouble(), 'f', hasPrec ? prec : 2);
        else if (kind == QLatin1Char('g'))
            text = QString::number(v.toDouble(), 'g', hasPrec ? prec : 15);
        else
            text = v.toString();
        // The width only pads and never cuts: "%5.1f" with 12.34 gives "12.3" and then " 12.3",
        // while a longer text stays whole.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    out += pattern.mid(at);
    return out;
}

} // namespace

// A page of the preview: paints through the window; the first one also takes the mouse.
class TPreviewPaintBox : public QWidget {
public:
    TPreviewPaintBox(TfrmPreviewForm* form, QWidget* parent, int which)
        : QWidget(parent), Form(form), Which(which) {}
    // Not owned. The form deletes the boxes in FormCloseQuery before it drops the printer they
    // paint from.
    TfrmPreviewForm* Form;
    // Box 1 shows the current page, box 2 the page after it in two-page mode.
    const int Which; // 1 or 2

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Form->PaintPage(this, p);
    }
    // Positions are relative to the box. The box fills its panel, so PageMouseDown can divide them
    // by the panel's size.
    void mousePressEvent(QMouseEvent* e) override {
        if (Which == 1)
            Form->PageMouseDown(e->button(), e->modifiers(), int(e->position().x()),
                                int(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (Which == 1)
            Form->PageMouseMove(int(e->position().x()), int(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (Which == 1)
            Form->PageMouseUp();
    }
};

// `cancelled` is the only sign that the first layout did not go through; the window is built to
// the end either way.
TfrmPreviewForm::TfrmPreviewForm(QWidget* owner, THtmlViewer* viewer, bool& cancelled)
    : TSkForm(owner), FViewer(viewer), FPrinter(std::make_unique<TPagePrinter>()) {
    setObjectName(QStringLiteral("frmPreviewForm"));
    setWindowTitle(QString::fromUtf8("Предварительный просмотр"));
    resize(783, 540);
    // Set before FormatPages below, because the layout works with the scale the printer object
    // holds at that moment.
    FPrinter->PrintScale = ViewerPrintScale(viewer);
    if (viewer)
        FPrinter->DocumentName = viewer->DocumentTitle();

    // Kept in a field as well as passed to the engine, since PreviewAction looks commands up in
    // the same table.
    FCommands = PreviewCommands();
    FEngine = MakePrintDescription(*this, QStringLiteral("struct_print.txt"), FCommands);
    if (FEngine)
        FScrollBox = FEngine->ScrollBox(QStringLiteral("ScrollBox"));
    // The pages live inside the engine's scroll box; without one they go straight onto the form's
    // first page, which is created if needed.
    QWidget* host = FScrollBox ? FScrollBox->widget() : nullptr;
    if (!host)
        host = Pages ? Pages->Page(0) : CreatePages()->Page(0);
    FBackground = new QFrame(host);
    FBackground->setObjectName(QStringLiteral("PreviewBackground"));
    FBackground->setFrameShape(QFrame::NoFrame);
    FBackground->setAutoFillBackground(true);
    // The selector names this one frame, because a plain background rule would be inherited by the
    // page panels and boxes inside it.
    FBackground->setStyleSheet(QStringLiteral("QFrame#PreviewBackground{background:#808080;}"));
    FBackground->setGeometry(0, 0, 553, 353);
    // The name serves both as object name and as style selector, so the two must match. The
    // geometry is provisional; FormResize replaces the size and position.
    auto makePanel = [this](const QString& name, int left) {
        auto* panel = new QFrame(FBackground);
        panel->setObjectName(name);
        panel->setFrameShape(QFrame::NoFrame);
        panel->setStyleSheet(QStringLiteral("QFrame#%1{background:#ffffff;}").arg(name));
        panel->setGeometry(left, 32, 209, 265);
        return panel;
    };
    FPanel1 = makePanel(QStringLiteral("PagePanel1"), 44);
    FPanel2 = makePanel(QStringLiteral("PagePanel2"), 260);
    FBox1 = new TPreviewPaintBox(this, FPanel1, 1);
    FBox2 = new TPreviewPaintBox(this, FPanel2, 2);
    FBox1->setObjectName(QStringLiteral("PaintBox1"));
    FBox2->setObjectName(QStringLiteral("PaintBox2"));
    FBox1->setGeometry(FPanel1->rect());
    FBox2->setGeometry(FPanel2->rect());
    // eventFilter uses these resize events to keep each paint box as large as its panel.
    FPanel1->installEventFilter(this);
    FPanel2->installEventFilter(this);
    FBackground->show();
    FPanel1->show();
    FBox1->show();
    FBox2->show();
    FPanel2->hide();
    if (FScrollBox)
        FScrollBox->viewport()->installEventFilter(this);

    cancelled = FormatPages();

    if (FEngine) {
        FFirst = FEngine->SpeedButtonByCommand(QStringLiteral("first_page"));
        FPrev = FEngine->SpeedButtonByCommand(QStringLiteral("prev_page"));
        FNext = FEngine->SpeedButtonByCommand(QStringLiteral("next_page"));
        FLast = FEngine->SpeedButtonByCommand(QStringLiteral("last_page"));
        FGoto = FEngine->SpeedButtonByCommand(QStringLiteral("goto_page"));
        FFitPage = FEngine->SpeedButtonByCommand(QStringLiteral("fit_page"));
        FFitWidth = FEngine->SpeedButtonByCommand(QStringLiteral("fit_width_page"));
        FOnePage = FEngine->SpeedButtonByCommand(QStringLiteral("one_page"));
        FTwoPage = FEngine->SpeedButtonByCommand(QStringLiteral("two_page"));
        FZoomPage = FEngine->SpeedButtonByCommand(QStringLiteral("zoom_page"));
        FMovePage = FEngine->SpeedButtonByCommand(QStringLiteral("move_page"));
        FNumPage = FEngine->SpeedButtonByCommand(QStringLiteral("num_page"));
        FPrintZoomButton = FEngine->SpeedButtonByCommand(QStringLiteral("print_zoom"));
        FOrient = FEngine->SpeedButtonByCommand(QStringLiteral("orient_page"));
        FSavePdf = FEngine->SpeedButtonByCommand(QStringLiteral("save_pdf"));
        FZoomBox = FEngine->ComboBoxByCommand(QStringLiteral("zoom"));
        FLabelNumber = FEngine->Label(QStringLiteral("label_number"));
        FLabelZoom = FEngine->Label(QStringLiteral("label_zoom"));
        FLabelZoomPrint = FEngine->Label(QStringLiteral("label_zoom_print"));
    }
    // Buttons given the same number belong together: fit page with fit width, one page with two
    // pages, zoom with move.
    auto group = [](TSkSpeedButton* b, int g) {
        if (b)
            b->SetGroupIndex(g);
    };
    group(FFitPage, 3);
    group(FFitWidth, 3);
    group(FOnePage, 2);
    group(FTwoPage, 2);
    group(FZoomPage, 1);
    group(FMovePage, 1);
    group(FNumPage, -3);
    group(FPrintZoomButton, -2);
    group(FOrient, -1);
    SetButtonDown(FOnePage, true);
    SetButtonDown(FZoomPage, true);
    SetBoxesCursor(kCursorZoom);
    if (FOrient)
        FOrient->setProperty("tag", 0);
    if (FZoomBox) {
        // Keeps the filling of the list from signalling a change of selection as if the user had
        // made it.
        QSignalBlocker hold(FZoomBox);
        FZoomBox->ClearItems();
        for (const char* item : kZoomItems)
            FZoomBox->AddItem(QString::fromUtf8(item), QString());
        FZoomBox->SetReadOnly(true);
    }
    // The captions as loaded are the patterns. They must be read before the first GoToPage,
    // ShowPrintZoom or FormResize that finds these labels, which overwrites them with formatted
    // text.
    if (FLabelNumber)
        FPatternNumber = FLabelNumber->FullCaption;
    if (FLabelZoom)
        FPatternZoom = FLabelZoom->FullCaption;
    if (FLabelZoomPrint)
        FPatternZoomPrint = FLabelZoomPrint->FullCaption;
    FPrintZoom = false;
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &TfrmPreviewForm::SavePdf);

    // FormCreate
    GoToPage(0);
    UpdatePageButtons();
    ShowPrintZoom();
}

// Covers a window destroyed without having been closed; after an earlier close the call returns at
// once.
TfrmPreviewForm::~TfrmPreviewForm() {
    FormCloseQuery();
}

QWidget* TfrmPreviewForm::PaintBox1() const {
    return FBox1;
}

QWidget* TfrmPreviewForm::PaintBox2() const {
    return FBox2;
}

TSkSpeedButton* TfrmPreviewForm::Button(const QString& command) const {
    return FEngine ? FEngine->SpeedButtonByCommand(command) : nullptr;
}

double TfrmPreviewForm::PrintScale() const {
    return FPrinter ? FPrinter->PrintScale : 1.0;
}

// The printer's copy serves the next layout here, the viewer's copy the next preview. Nothing is
// laid out again by this call, so a caller that wants new pages runs FormatPages afterwards.
void TfrmPreviewForm::SetPrintScale(double s) {
    if (FPrinter)
        FPrinter->PrintScale = s;
    SetViewerPrintScale(FViewer, s);
}

void TfrmPreviewForm::SetButtonDown(TSkSpeedButton* b, bool down) {
    if (b)
        b->SetDown(down);
}

// A missing button counts as not pressed, so a toolbar without two_page stays in one-page mode.
bool TfrmPreviewForm::IsDown(TSkSpeedButton* b) const {
    return b && b->Down();
}

// Signals are held so that a selection made by code is not taken for the user's choice, which
// could lead back into FormResize.
void TfrmPreviewForm::SetZoomItem(int index) {
    if (!FZoomBox)
        return;
    QSignalBlocker hold(FZoomBox);
    FZoomBox->setCurrentIndex(index);
}

void TfrmPreviewForm::SetBoxesCursor(int cursor) {
    if (FBox1)
        FBox1->setCursor(CursorFromNumber(cursor));
    if (FBox2)
        FBox2->setCursor(CursorFromNumber(cursor));
}

// The printed size is the inverse of the scale: a scale of 1.25 shows as 100 / 1.25 = 80. The
// percent sign is added here and not expected in the pattern.
void TfrmPreviewForm::ShowPrintZoom() {
    if (FLabelZoomPrint)
        FLabelZoomPrint->SetFullCaption(FormatPattern(FPatternZoomPrint, {100.0 / PrintScale()}) +
                                        QLatin1Char('%'));
}

// Each showing starts at the first page again. FormResize comes last, when the scroll box can
// report the size it has on screen.
void TfrmPreviewForm::showEvent(QShowEvent* e) {
    TSkForm::showEvent(e);
    // FormShow
    GoToPage(0);
    UpdatePageButtons();
    ShowPrintZoom();
    if (FEngine)
        for (TSkSpeedButton* b : FEngine->SpeedButtons())
            b->update();
    FormResize();
}

void TfrmPreviewForm::resizeEvent(QResizeEvent* e) {
    TSkForm::resizeEvent(e);
    FormResize();
}

// Only watches: the event is passed on in every case. A box that lagged behind its panel would
// draw the page at the wrong size, since PaintPage fills the box's own rectangle.
bool TfrmPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == FPanel1 && FBox1)
            FBox1->setGeometry(FPanel1->rect());
        else if (watched == FPanel2 && FBox2)
            FBox2->setGeometry(FPanel2->rect());
        else if (FScrollBox && watched == FScrollBox->viewport())
            FormResize(); // the scroll box follows the window after the window's own resize
    }
    return TSkForm::eventFilter(watched, event);
}

// The preview's commands, by the names the format table gives them; the engine runs them
// with the window it built, a caller without one through PreviewAction.
TPrintCommands TfrmPreviewForm::PreviewCommands() {
    // Once closed, its controls and pages are gone.
    auto row = [this](const char* name, std::function<void()> run) {
        // The flag is tested when the command runs, not when the row is built, so rows held
        // elsewhere turn harmless once the window has closed.
        return TPrintCommand{name, [this, run = std::move(run)] {
                                 if (!FClosed)
                                     run();
                             }};
    };
    // Run twice because the first pass resizes the scrolled content, which can show or hide scroll
    // bars and so change the viewport that the second pass measures.
    auto zoom = [this] {
        FormResize();
        FormResize();
    };
    // Switches to the manual item first, so the present zoom is kept: a page fitted at 0.6 becomes
    // two pages at 0.6. With a fit item still selected, FormResize would force the view back to
    // one page.
    auto pages = [this](bool two) {
        if (FZoomBox) {
            SetZoomItem(2);
            FormResize();
            FormResize();
        }
        SetButtonDown(FFitPage, false);
        SetButtonDown(FFitWidth, false);
        SetButtonDown(FTwoPage, two);
        SetButtonDown(FOnePage, !two);
        FormResize();
    };
    // Two-page mode is released before the resize, since FormResize leaves the fit buttons alone
    // while it is on; the one-page button is pressed there.
    auto fit = [this](bool width) {
        SetButtonDown(FFitPage, !width);
        SetButtonDown(FFitWidth, width);
        SetButtonDown(FTwoPage, false);
        SetZoomItem(width ? 1 : 0);
        FormResize();
        FormResize();
    };
    // The print zoom button is released because PageMouseDown tests it first; left down, it would
    // take the clicks meant for either tool.
    auto tool = [this](bool zoom) {
        SetBoxesCursor(zoom ? kCursorZoom : kCursorHandOpened);
        SetButtonDown(FZoomPage, zoom);
        SetButtonDown(FMovePage, !zoom);
        SetButtonDown(FPrintZoomButton, false);
    };
    TPrintCommands commands;
    // PreviewAction lowers the case of the command before comparing, so names in this table must
    // be lower case to be found.
    commands.Rows = {
        row("resize_form", [] {}),
        row("zoom", zoom),
        row("print", [this] { PrintWithDialog(); }),
        row("print_select", [this] { PrintWithDialog(); }),
        row("orient_page", [this] { ToggleOrientation(); }),
        row("first_page",
            [this] {
                GoToPage(0);
                UpdatePageButtons();
            }),
        row("prev_page",
            [this] {
                GoToPage(FCurrentPage - 1);
                UpdatePageButtons();
            }),
        row("next_page",
            [this] {
                GoToPage(FCurrentPage + 1);
                UpdatePageButtons();
            }),
        row("last_page",
            [this] {
                GoToPage(FPrinter->PageCount() - 1);
                UpdatePageButtons();
            }),
        row("goto_page", [this] { ShowGoToPage(); }),
        row("zoom_page", [tool] { tool(true); }),
        row("move_page", [tool] { tool(false); }),
        row("one_page", [pages] { pages(false); }),
        row("two_page", [pages] { pages(true); }),
        row("fit_page", [fit] { fit(false); }),
        row("fit_width_page", [fit] { fit(true); }),
        row("print_zoom",
            [this] {
                // Shares the magnifier's cursor and button state; only the print zoom button tells
                // PageMouseDown that a click changes the printed size and not the view.
                FPrintZoom = !FPrintZoom;
                SetButtonDown(FPrintZoomButton, FPrintZoom);
                SetButtonDown(FZoomPage, true);
                SetBoxesCursor(kCursorZoom);
            }),
        row("num_page", [this] { TogglePageNumbers(); }),
        row("print_event", [this] { PrintEvenPages(); }),
        row("print_no_event", [this] { PrintOddPages(); }),
        row("save_pdf", [this] { SavePdf(); }),
    };
    // Receives the commands that match no row and shows their text as a message.
    commands.Other = [this](const QString& text) {
        if (!FClosed)
            dialogs::ShowMessage(text);
    };
    return commands;
}

// Cuts the command at "//", then at the first "*", and compares the rest without case or outer
// spaces: "Next_Page*1//note" runs next_page. A text with no matching row goes whole to the
// fallback.
void TfrmPreviewForm::PreviewAction(const RHelpAction& action) {
    const QString text = action.Command;
    const int cut = text.indexOf(QStringLiteral("//"));
    QString first = cut >= 0 ? text.left(cut) : text;
    const int star = first.indexOf(QLatin1Char('*'));
    const QString name = (star >= 0 ? first.left(star) : first).trimmed().toLower();
    for (const TPrintCommand& c : FCommands.Rows)
        if (name == QLatin1String(c.Name)) {
            const std::function<void()> run = c.Run; // a row may close the window
            run();
            return;
        }
    const auto other = FCommands.Other;
    other(text);
}

// Takes a 0-based page and brings it into range. Beyond the end it calls itself once with the last
// page: with 5 pages, 5 becomes 4. A negative number becomes 0, which is also where an empty
// document ends up. In range it does not touch the buttons, so callers follow it with
// UpdatePageButtons.
void TfrmPreviewForm::GoToPage(int n) {
    if (!FPrinter)
        return;
    FCurrentPage = n;
    const int count = FPrinter->PageCount();
    if (count < n + 1) {
        if (count - 1 != n) {
            GoToPage(count - 1);
            UpdatePageButtons();
        }
        return;
    }
    if (FCurrentPage < 0)
        FCurrentPage = 0;
    if (FLabelNumber)
        FLabelNumber->SetFullCaption(FormatPattern(FPatternNumber, {FCurrentPage + 1, count}));
    if (FBox1)
        FBox1->update();
    if (FBox2)
        FBox2->update();
}

// Works only from FCurrentPage and the page count, so it has to run after either may have changed.
// On the last of 5 pages, index 4, next and last go off while previous and first stay on.
void TfrmPreviewForm::UpdatePageButtons() {
    if (!FPrinter)
        return;
    const int count = FPrinter->PageCount();
    const bool next = FCurrentPage + 1 < count;
    const bool prev = FCurrentPage > 0;
    auto enable = [](TSkSpeedButton* b, bool on) {
        if (b)
            TSkControl::Of(b)->SetEnabled(on);
    };
    enable(FNext, next);
    enable(FPrev, prev);
    enable(FFirst, prev);
    enable(FLast, next);
    enable(FGoto, count > 1);
}

// The dialog counts pages from 1 and FCurrentPage from 0, hence the shift by one each way:
// entering 3 goes to index 2.
void TfrmPreviewForm::ShowGoToPage() {
    if (!FPrinter)
        return;
    TGoPageForm dialog(this);
    dialog.lbIMessage->setFont(MessageFont);
    dialog.PageNum->SetMaximum(FPrinter->PageCount());
    dialog.PageNum->SetValue(FCurrentPage + 1);
    if (dialog.ShowModal() == dialogs::mrOk) {
        GoToPage(dialog.PageNum->Value() - 1);
        UpdatePageButtons();
    }
}

// Recomputes the whole view from the zoom item, the pressed buttons and the viewport, so it can be
// called after any change. The guard matters because resize events can arrive before the panels
// exist or after closing.
void TfrmPreviewForm::FormResize() {
    if (!FPrinter || !FPanel1 || FClosed)
        return;
    // 1. the page buttons follow the zoom box
    if (FOnePage && FTwoPage && !IsDown(FOnePage) && !IsDown(FTwoPage))
        SetButtonDown(FOnePage, true);
    // Left out in two-page mode, where the page command has already released both fit buttons.
    if (FZoomBox && FFitPage && FFitWidth && !IsDown(FTwoPage)) {
        const int item = FZoomBox->currentIndex();
        SetButtonDown(FFitPage, item == 0);
        SetButtonDown(FFitWidth, item == 1);
    }
    // 2. the zoom
    const double f = FormPixelsPerInch;
    const int w = FScrollBox ? FScrollBox->viewport()->width() : width();
    const int h = FScrollBox ? FScrollBox->viewport()->height() : height();
    const double pw = FPrinter->PaperWidth();
    const double ph = FPrinter->PaperHeight();
    // At least 1, as both values are divisors below.
    const double dx = std::max(1, FPrinter->PixelsPerInchX());
    const double dy = std::max(1, FPrinter->PixelsPerInchY());
    // Screen inches available divided by paper inches; the 20 pixels are the margins of 10 on
    // either side. A viewport 980 high at 96 per inch offers 10 inches, and paper of 7016 pixels
    // at 600 dpi is 11.69 inches high, so the zoom is about 0.855.
    auto heightFit = [&] { return ((h - 20) / f) / (ph / dy); };
    auto widthFit = [&] { return ((w - 20) / f) / (pw / dx); };
    double zoom = FZoom;
    if (FZoomBox) {
        if (FZoomBox->currentIndex() < 0)
            SetZoomItem(0);
        const int item = FZoomBox->currentIndex();
        if (item == 0) {
            // One known dimension is enough: a zero one makes its own fit infinite in a viewport
            // larger than the margins, and the minimum then takes the other.
            if (ph > 0 || pw > 0)
                zoom = std::min(heightFit(), widthFit());
        } else if (item == 1) {
            zoom = widthFit();
        } else if (item == 2) {
            zoom = FZoom;
        } else if (item >= 3 && item <= 11) {
            zoom = kZoomFactors[item - 3];
        } else {
            zoom = 1;
        }
        // Both fits are computed for a single page, so choosing one ends two-page mode.
        if (item == 0 || item == 1) {
            SetButtonDown(FOnePage, true);
            SetButtonDown(FTwoPage, false);
        }
    } else if (ph > 0 && pw > 0) {
        zoom = std::min(heightFit(), widthFit());
    }
    // Written as a negated comparison so that NaN is caught too. A viewport of 20 pixels or less
    // gives a zero or negative fit and also keeps the last zoom.
    if (!(zoom > 0) || !std::isfinite(zoom))
        zoom = FZoom > 0 ? FZoom : 1.0; // no paper size: the zoom stays
    // 3. the page panels
    const int panelH = std::max(1, int(std::trunc(f * zoom * ph / dy)));
    // Paper pixels become inches, then screen pixels: 4960 at 600 dpi and zoom 1 give 96 × 4960 /
    // 600 = 793.6, cut to 793. The lower bound of 1 keeps a panel from vanishing.
    const int panelW = std::max(1, int(std::trunc(f * zoom * pw / dx)));
    FPanel1->resize(panelW, panelH);
    const bool two = IsDown(FTwoPage);
    FPanel2->setVisible(two);
    if (two)
        FPanel2->resize(panelW, panelH);
    // 4. the background
    int a = panelW + 20;
    // Margins and gap included: two panels of 300 make 640, that is 10 before the first, 20
    // between them and 10 after the second.
    if (two)
        a += panelW + 20;
    const int bgH = std::max(panelH + 20, h - 1);
    const int bgW = std::max(a, w - 1);
    FBackground->resize(bgW, bgH);
    // 5. the places
    const int top = bgH > panelH + 20 ? bgH / 2 - panelH / 2 : 10;
    // Centres the pages when there is room to spare: one panel of 300 gives a = 320, and on a
    // background of 800 it starts at 400 - 150 = 250, leaving 250 on both sides.
    const int left = a < bgW ? bgW / 2 - (a - 20) / 2 : 10;
    FPanel1->move(left, top);
    FPanel2->move(left + panelW + 20, top);
    if (FScrollBox && FScrollBox->widget()) {
        QWidget* inner = FScrollBox->widget();
        const QSize view = FScrollBox->viewport()->size();
        // The scroll range follows this size, so it must reach the background's far edge yet never
        // be smaller than the viewport.
        inner->resize(std::max(view.width(), FBackground->geometry().right() + 1),
                      std::max(view.height(), FBackground->geometry().bottom() + 1));
    }
    // 6. the zoom is kept and shown
    FZoom = zoom;
    if (FLabelZoom)
        FLabelZoom->SetFullCaption(FormatPattern(FPatternZoom, {zoom * 100}) + QLatin1Char('%'));
}

void TfrmPreviewForm::PaintPage(TPreviewPaintBox* box, QPainter& painter) {
    if (!FPrinter)
        return;
    int index = FCurrentPage;
    if (box->Which == 2) {
        if (!IsDown(FTwoPage))
            return;
        ++index;
    }
    // On the last page in two-page mode the second box has no page to show and stays a blank
    // sheet.
    if (index < 0 || index >= FPrinter->PageCount())
        return;
    // The page picture spans the whole paper, which fills the box.
    FPrinter->PaintPage(painter, index, box->rect());
}

// Tools are tried in a fixed order: print zoom, then magnifier, then hand. The first one pressed
// takes the click.
void TfrmPreviewForm::PageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (!FPrinter)
        return;
    if (IsDown(FPrintZoomButton)) {
        const double s = PrintScale();
        double next = s;
        // The limit is tested before the step, so the last step may pass it. Right clicks print
        // smaller: 100% goes to 80, 64, 51.2 and then 40.96, where they stop. Left clicks go from
        // 100% to 125 and then 156.25.
        if (button == Qt::RightButton && 100 / s > 50)
            next = s * 1.25;
        else if (button == Qt::LeftButton && 100 / s < 150)
            next = s / 1.25;
        if (next != s) {
            // A new scale changes how many pages there are, so the current page is checked against
            // the new count by GoToPage only after the layout.
            SetPrintScale(next);
            FormatPages();
            FBox1->update();
            UpdatePageButtons();
            GoToPage(FCurrentPage);
        }
        ShowPrintZoom();
        return;
    }
    if (!FPrintZoomButton)
        return;
    if (IsDown(FZoomPage)) {
        // The clicked point is kept as a fraction of the page, because the panel has another size
        // once the zoom has changed.
        const double fx = double(x) / std::max(1, FPanel1->width());
        const double fy = double(y) / std::max(1, FPanel1->height());
        if (button == Qt::LeftButton && FZoom < 20)
            FZoom *= 1.25;
        else if (button == Qt::RightButton && FZoom > 0.1)
            FZoom /= 1.25;
        // The manual item must be selected before the resize; any other item would make FormResize
        // replace the FZoom just set.
        SetZoomItem(2);
        FormResize();
        if (FScrollBox) {
            // Finds the same point on the resized page and scrolls it to the middle. A click at
            // 100 on a panel 400 wide is 0.25; after one step to 500 it lies at 125 plus the
            // panel's left edge.
            const int px = int(std::trunc(FPanel1->width() * fx)) + FPanel1->x();
            const int py = int(std::trunc(FPanel1->height() * fy)) + FPanel1->y();
            FScrollBox->horizontalScrollBar()->setValue(px - FScrollBox->width() / 2);
            FScrollBox->verticalScrollBar()->setValue(py - FScrollBox->height() / 2);
        }
    } else if (IsDown(FMovePage)) {
        FDragX = x;
        FDragY = y;
        FDragging = true;
        SetBoxesCursor(kCursorHandClosed);
    }
}

// The grab point is not updated on purpose of the arithmetic: positions are relative to the box,
// which itself moves with the scrolling. Dragging 10 pixels left scrolls by 10, and the pointer is
// then over the grabbed point again.
void TfrmPreviewForm::PageMouseMove(int x, int y) {
    if (!FDragging || !FScrollBox)
        return;
    QScrollBar* hs = FScrollBox->horizontalScrollBar();
    QScrollBar* vs = FScrollBox->verticalScrollBar();
    hs->setValue(hs->value() + (FDragX - x));
    vs->setValue(vs->value() + (FDragY - y));
}

// A release also follows clicks of the zoom tools; without the test it would swap their cursor for
// the open hand.
void TfrmPreviewForm::PageMouseUp() {
    if (FDragging) {
        FDragging = false;
        SetBoxesCursor(kCursorHandOpened);
    }
}

// True means the layout is to be treated as cancelled, and a window without its printer answers
// the same. The caller refreshes page position, buttons and sizes itself.
bool TfrmPreviewForm::FormatPages() {
    if (!FPrinter)
        return true;
    TPrnStatusForm status(this);
    status.StatusLabel()->setFont(MessageFont);
    return status.RunFormatting(FViewer, FPrinter.get());
}

void TfrmPreviewForm::ToggleOrientation() {
    if (!FOrient || !FPrinter)
        return;
    const int before = FPrinter->Orientation();
    FPrinter->SetOrientation(FOrient->property("tag").toInt() == 0 ? 1 : 0);
    // Button and tag are set from the orientation the printer reports, so the same helper serves
    // both the change and its undoing.
    auto follow = [this] {
        const bool landscape = FPrinter->Orientation() == 1;
        FOrient->setProperty("tag", landscape ? 1 : 0);
        SetButtonDown(FOrient, landscape);
    };
    follow();
    if (FormatPages()) {
        // The pages stay as they were laid out, and so does their paper.
        FPrinter->SetOrientation(before);
        follow();
        return;
    }
    // Turning the paper swaps its sides, so the panels are sized anew before the page is shown.
    // With no pages the minimum is -1, which GoToPage raises to 0.
    FormResize();
    GoToPage(std::min(FCurrentPage, FPrinter->PageCount() - 1));
    UpdatePageButtons();
}

void TfrmPreviewForm::TogglePageNumbers() {
    FPageNumbers = !FPageNumbers;
    SetButtonDown(FNumPage, FPageNumbers);
    // The scale is read each time a number is drawn, so later scale changes are followed. The
    // function holds a pointer to this window, which is why FormCloseQuery clears it.
    if (FPageNumbers)
        FPrinter->PrintHeader = [this](QPainter& canvas, int page, int w, int) {
            DrawPageNumber(canvas, page, w, PrintScale());
        };
    else
        FPrinter->PrintHeader = nullptr;
    FormatPages();
    if (FBox1)
        FBox1->update();
    if (FBox2)
        FBox2->update();
}

void TfrmPreviewForm::DrawPageNumber(QPainter& canvas, int page, int width, double printScale) {
    // The canvas has 96 units per inch: 8 points are 8 × 96 / 72 of its units.
    QFont font(QStringLiteral("Arial"));
    // Set in pixels because the canvas has its own units: 10.67 rounds to 11, whatever the
    // resolution of the screen or printer.
    font.setPixelSize(int(std::lround(8.0 * 96.0 / 72.0)));
    // Paired with the restore below, so font, pen and background mode do not leak into what is
    // painted next.
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    canvas.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::number(page);
    const QFontMetrics metrics(font);
    // The text's own width is taken off in addition to the right alignment. On a page 794 wide at
    // scale 1, a number 12 wide has x = 777 and spans 765 to 777. The top is at 40 there, and at
    // 38 + 10 = 48 with scale 1.25.
    const int x = width - 5 - int(std::lround(metrics.horizontalAdvance(text) * printScale));
    const int y = int(std::lround(30 * printScale)) + 10;
    // Right-aligned at x, the top of the text at y.
    canvas.drawText(QRect(x - 1000, y, 1000, metrics.height()), Qt::AlignRight | Qt::AlignTop,
                    text);
    canvas.restore();
}

void TfrmPreviewForm::PrintWithDialog() {
    if (!FPrinter)
        return;
    RPrintDialogRequest request;
    request.MinPage = 1;
    request.MaxPage = 9999;
    request.FromPage = 1;
    request.ToPage = FPrinter->PageCount();
    request.PrinterName = FPrinter->PrinterName();
    QPrinter* target = nullptr;
    // Owns the printer made by the dialog; `target` only borrows it, so this must live until
    // RunPrinting has returned.
    std::unique_ptr<QPrinter> chosen;
    if (!RunPrintDialog(this, request, chosen))
        return;
    target = chosen.get();
    TPrnStatusForm status(this);
    status.StatusLabel()->setFont(MessageFont);
    // With no range chosen the end is 9999, which TPagePrinter::Print clips to the last existing
    // page.
    status.RunPrinting(FPrinter.get(), request.FromPage,
                       request.RangeChosen ? request.ToPage : 9999, target);
}

// Sends each page through its own RunPrinting call with a range of one page. Of 5 pages, `even`
// false takes 1, 3 and 5, and true takes 2 and 4.
void TfrmPreviewForm::PrintPagesOneByOne(bool even) {
    if (!FPrinter)
        return;
    TPrnStatusForm status(this);
    status.StatusLabel()->setFont(MessageFont);
    const int count = FPrinter->PageCount();
    for (int p = 1; p <= count; ++p)
        if ((p % 2 == 0) == even)
            status.RunPrinting(FPrinter.get(), p, p);
}

void TfrmPreviewForm::PrintOddPages() {
    PrintPagesOneByOne(false);
}

void TfrmPreviewForm::PrintEvenPages() {
    PrintPagesOneByOne(true);
}

void SavePagesAsPdf(TPagePrinter& pages) {
    QString name = pages.DocumentName.trimmed();
    // Replaces characters that Windows does not allow in file names: "Report: A/B" is offered as
    // "Report_ A_B.pdf". A blank title gets a default name.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QString::fromUtf8("Страница");
    const QString path =
        dialogs::current().saveFile(QString::fromUtf8("PDF (*.pdf)"), name + QStringLiteral(".pdf"),
                                    QString::fromUtf8("Сохранить как PDF"));
    if (path.isEmpty()) {
        qCDebug(lcPrint) << "PDF not saved: no file chosen";
        return;
    }
    QString error;
    // SavePdf expects a native path, hence the conversion; messages in the log keep the path as
    // the dialog gave it.
    if (!pages.SavePdf(hostfs::toNative(path), &error)) {
        qCWarning(lcPrint) << "PDF not saved to" << path << ":" << error;
        ShowCourseMessage(error);
        return;
    }
    qCDebug(lcPrint) << pages.PageCount() << "pages saved as PDF to" << path;
}

// The Ctrl+S shortcut calls this directly, past the FClosed test of the command rows, so the
// missing printer of a closed window has to be caught here.
void TfrmPreviewForm::SavePdf() {
    if (!FPrinter || FPrinter->PageCount() <= 0)
        return;
    SavePagesAsPdf(*FPrinter);
}

void TfrmPreviewForm::FormCloseQuery() {
    if (FClosed)
        return;
    // Set before anything is taken down, so a resize or command arriving meanwhile does nothing,
    // and a second call returns at once.
    FClosed = true;
    // The pages go with the window; the next preview reads the printer's paper afresh.
    if (FPrinter)
        FPrinter->PrintHeader = nullptr;
    // Deleted while its parent still stands. Were the scroll box's widget destroyed first, Qt
    // would delete this child with it and the pointer would dangle.
    delete FBackground; // with the page panels and paint boxes
    FBackground = nullptr;
    FPanel1 = FPanel2 = nullptr;
    FBox1 = FBox2 = nullptr;
    FPrinter.reset();
    // These point to controls obtained from the engine, so they are cleared before it is released;
    // the null tests elsewhere then hold for a closed window.
    FFirst = FPrev = FNext = FLast = FGoto = nullptr;
    FFitPage = FFitWidth = FOnePage = FTwoPage = FZoomPage = FMovePage = FNumPage =
        FPrintZoomButton = FOrient = FSavePdf = nullptr;
    FZoomBox = nullptr;
    FLabelNumber = FLabelZoom = FLabelZoomPrint = nullptr;
    FScrollBox = nullptr;
    FEngine.reset();
}
