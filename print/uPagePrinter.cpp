/*
 * Turns the page of a viewer into a PDF held in memory, then previews, prints or saves that one
 * layout. Layout has to succeed first: until then there are no pages to draw. It replaces the
 * document, its bytes and its scale together at the very end, so a failed or cancelled run leaves
 * the previous result usable. The PDF is laid out on paper enlarged by PrintScale, and drawing it
 * onto the real paper shrinks it back. Preview pictures go through a small cache; printing and
 * saving render their own.
 */
#include "print/uPagePrinter.h"

#include "controls/skForm.h"
#include "html/uHtmlViewer.h"

#include <QBuffer>
#include <QEventLoop>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <cmath>

namespace {

// A dynamic property on the viewer, so the scale lives exactly as long as the viewer does.
const char kScaleProperty[] = "coursePrintScale";
// Pages are laid out inside margins of at least this much, and never less than the
// printer's own.
constexpr double kMinMarginPt = 15.0 * 72.0 / 25.4;
// Pictures sent to the printer: at most this many dots per inch.
constexpr int kPrintDpi = 300;
// Pictures, not pages: one page at two sizes takes two places.
constexpr int kCachedPictures = 6;
// How often progress is asked while waiting, and so about how long a cancel may go unnoticed.
constexpr int kLayoutTickMs = 100;

QString failedPrinter() {
    return QString::fromUtf8("Принтер не доступен");
}

// A picture with no transparency left: printers and PDF writers get plain white paper.
QImage onWhite(const QImage& image, const QSize& size) {
    // The picture is stretched to `size`; a null one leaves the sheet white.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

} // namespace

double ViewerPrintScale(const THtmlViewer* viewer) {
    const QVariant v = viewer ? viewer->property(kScaleProperty) : QVariant();
    const double s = v.isValid() ? v.toDouble() : 1.0;
    // A property that is missing, not a number, zero or negative reads as 1.0.
    return s > 0 ? s : 1.0;
}

void SetViewerPrintScale(THtmlViewer* viewer, double scale) {
    // A scale of zero or less is ignored and the earlier one stays.
    if (viewer && scale > 0)
        viewer->setProperty(kScaleProperty, scale);
}

TPagePrinter::TPagePrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        FPrinterName = info.printerName();
        FPaper = printer.pageLayout();
        FDpiX = FDpiY = std::max(72, printer.resolution());
    }
    // Reached with no default printer, or when the printer gives no usable layout.
    if (!FPaper.isValid())
        FPaper = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                             QPageLayout::Millimeter);
}

void TPagePrinter::SetPaper(const QPageLayout& paper, int dpi) {
    // An invalid layout keeps the old paper, but the resolution is taken all the same.
    if (paper.isValid())
        FPaper = paper;
    FDpiX = FDpiY = std::max(72, dpi);
}

TPagePrinter::~TPagePrinter() {
    FDoc.reset(); // it reads from the buffer
}

int TPagePrinter::PageCount() const {
    return FDoc ? FDoc->pageCount() : 0;
}

// From millimetres, which the paper sizes are defined in exactly (Qt's own pixel sizes go
// through whole points: A4 at 600 dots per inch would be 4958 pixels wide, not 4961).
int TPagePrinter::PaperWidth() const {
    return int(std::lround(FPaper.fullRect(QPageLayout::Millimeter).width() * FDpiX / 25.4));
}

int TPagePrinter::PaperHeight() const {
    return int(std::lround(FPaper.fullRect(QPageLayout::Millimeter).height() * FDpiY / 25.4));
}

int TPagePrinter::OffsetX() const {
    // The distance from the paper's edge to the printable area: a left margin of 5 mm at 600 dots
    // per inch is 118.
    return int(std::lround(FPaper.paintRect(QPageLayout::Millimeter).left() * FDpiX / 25.4));
}

int TPagePrinter::OffsetY() const {
    return int(std::lround(FPaper.paintRect(QPageLayout::Millimeter).top() * FDpiY / 25.4));
}

int TPagePrinter::Orientation() const {
    return FPaper.orientation() == QPageLayout::Landscape ? 1 : 0;
}

void TPagePrinter::SetOrientation(int orientation) {
    // Any value other than 1 means portrait.
    FPaper.setOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPageLayout TPagePrinter::DocumentLayout() const {
    // A larger scale gives larger paper and so smaller print. Letter is 612 × 792 points; at 1.25
    // the page is laid out on 765 × 990, and what fills that is later drawn onto the real sheet at
    // 80 %.
    const double s = PrintScale > 0 ? PrintScale : 1.0;
    const QSizeF paper = FPaper.pageSize().size(QPageSize::Point); // portrait
    // An exact match keeps the enlarged size from snapping to a standard size close to it.
    const QPageSize size(QSizeF(paper.width() * s, paper.height() * s), QPageSize::Point, {},
                         QPageSize::ExactMatch);
    const QMarginsF m = FPaper.margins(QPageLayout::Point);
    // The margins grow with the paper, so they come back to their true size when the page is
    // shrunk: the least margin of 15 mm is about 42.5 points, laid out as 53.1 at 1.25.
    const QMarginsF margins(
        std::max(m.left(), kMinMarginPt) * s, std::max(m.top(), kMinMarginPt) * s,
        std::max(m.right(), kMinMarginPt) * s, std::max(m.bottom(), kMinMarginPt) * s);
    return QPageLayout(size, FPaper.orientation(), margins, QPageLayout::Point, QMarginsF());
}

TPrintResult TPagePrinter::Layout(THtmlViewer* viewer, const TPageProgress& progress,
                                  QString* error) {
    // What the asynchronous answers leave for the waiting loops. They set a flag first and then
    // wake the loop, so an answer that comes while no loop is running is still found by the loop
    // conditions.
    struct RWait {
        bool Loaded = false;
        bool Done = false;
        bool Gone = false;
        QByteArray Bytes;
        QEventLoop* Loop = nullptr;
        void Wake() {
            if (Loop)
                Loop->quit();
        }
    };
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return TPrintResult::Failed;
    };
    if (!viewer || !viewer->WebPage())
        return fail(QString::fromUtf8("Нет страницы для печати"));
    bool stop = false;
    // Asks the caller whether to go on; once `stop` is set, progress is not called again. Page 0
    // stands for the layout itself, later pages count from 1.
    auto report = [&](int page) {
        if (progress && !stop)
            progress(page, stop);
        return !stop;
    };
    if (!report(0))
        return TPrintResult::Cancelled;

    // Shared with the callbacks, which may run after this function has returned; they must not
    // hold references to its locals.
    auto wait = std::make_shared<RWait>();
    QEventLoop loop;
    wait->Loop = &loop;
    QTimer tick;
    tick.setInterval(kLayoutTickMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!report(0))
            loop.quit();
    });
    // The nested event loops let other code run, which may delete the viewer or its page
    // meanwhile.
    QPointer<THtmlViewer> alive(viewer);
    QPointer<QWebEnginePage> page(viewer->WebPage());
    QObject::connect(page, &QObject::destroyed, &loop, [wait] {
        wait->Gone = true;
        wait->Wake();
    });
    tick.start();
    viewer->WhenLoaded([wait] {
        wait->Loaded = true;
        wait->Wake();
    });
    // Once the program is ending, event loops return at once: the wait ends as a cancel.
    auto ending = [&] { return TSkForm::ProgramEnding && (stop = true); };
    // exec() can return for several reasons, so the flags are tested again each time. ending()
    // also sets `stop`, which turns the end of the program into a cancel below.
    while (!wait->Loaded && !wait->Gone && !stop && !ending())
        loop.exec();
    if (!stop && !wait->Gone && page) {
        page->printToPdf(
            [wait](const QByteArray& bytes) {
                wait->Bytes = bytes;
                wait->Done = true;
                wait->Wake();
            },
            DocumentLayout());
        // The same wait again, with the timer still asking for a cancel.
        while (!wait->Done && !wait->Gone && !stop && !ending())
            loop.exec();
    }
    tick.stop();
    wait->Loop = nullptr; // an answer after this is dropped
    // A cancel is tested before the failures, so a page closed after the user stopped is not
    // reported as an error.
    if (stop)
        return TPrintResult::Cancelled;
    if (wait->Gone || !alive)
        return fail(QString::fromUtf8("Страница для печати закрыта"));
    // printToPdf answers with empty bytes when it fails.
    if (wait->Bytes.isEmpty())
        return fail(QString::fromUtf8("Не удалось разметить страницу для печати"));

    // Declared before the document, so that on an early return the document, which reads from it,
    // is destroyed first.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(wait->Bytes);
    buffer->open(QIODevice::ReadOnly);
    auto doc = std::make_unique<QPdfDocument>();
    doc->load(buffer.get());
    while (doc->status() == QPdfDocument::Status::Loading) {
        QEventLoop settle;
        QObject::connect(doc.get(), &QPdfDocument::statusChanged, &settle, &QEventLoop::quit);
        // The timer ends a round even if the status does not change, so a cancel is still noticed.
        QTimer::singleShot(kLayoutTickMs, &settle, &QEventLoop::quit);
        settle.exec();
        if (ending() || !report(0))
            return TPrintResult::Cancelled;
    }
    if (doc->status() != QPdfDocument::Status::Ready || doc->pageCount() <= 0)
        return fail(QString::fromUtf8("Не удалось разметить страницу для печати"));
    for (int i = 0; i < doc->pageCount(); ++i) {
        if (!report(i + 1))
            return TPrintResult::Cancelled;
        (void)doc->pagePointSize(i); // the page is read here, not at its first paint
    }
    FDoc = std::move(doc); // the old document goes before the buffer it reads
    FBuffer = std::move(buffer);
    FPdf = wait->Bytes;
    // Kept apart from PrintScale, which may change before the next layout; the header must match
    // the pages as they were laid out.
    FPdfScale = PrintScale > 0 ? PrintScale : 1.0;
    // The cached pictures show the old document.
    FCache.clear();
    return TPrintResult::Done;
}

QImage TPagePrinter::PageImage(int index, const QSize& size) {
    if (!FDoc || index < 0 || index >= FDoc->pageCount() || size.isEmpty())
        return {};
    for (auto it = FCache.begin(); it != FCache.end(); ++it)
        if (it->Index == index && it->Size == size) {
            // Moves the hit to the front without copying, so the back holds the picture unused for
            // longest, the one dropped when a seventh comes in.
            FCache.splice(FCache.begin(), FCache, it);
            return FCache.front().Image;
        }
    QImage image = FDoc->render(index, size);
    FCache.push_front({index, size, image});
    if (int(FCache.size()) > kCachedPictures)
        FCache.pop_back();
    return image;
}

void TPagePrinter::PaintHeader(QPainter& painter, int index, const QRect& target) {
    if (!PrintHeader || target.isEmpty())
        return;
    // The laid-out page in the document's pixels: 96 per inch of a page scale times the paper.
    const QSizeF inches = FPaper.fullRect(QPageLayout::Inch).size();
    const double w = inches.width() * 96.0 * FPdfScale;
    const double h = inches.height() * 96.0 * FPdfScale;
    painter.save();
    painter.translate(target.topLeft());
    // The header draws in page pixels whatever the target's size. Letter at scale 1.25 is 8.5 × 96
    // × 1.25 = 1020 pixels wide, so on a target 510 wide everything is halved.
    painter.scale(target.width() / w, target.height() / h);
    PrintHeader(painter, index + 1, int(std::lround(w)), int(std::lround(h)));
    painter.restore();
}

void TPagePrinter::PaintPage(QPainter& painter, int index, const QRect& target) {
    // Rendered in device pixels to stay sharp on scaled screens: a target 400 wide at a ratio of
    // 1.5 gets a picture of 600.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = PageImage(index, (QSizeF(target.size()) * ratio).toSize());
    if (!image.isNull())
        painter.drawImage(target, image);
    PaintHeader(painter, index, target);
}

TPrintResult TPagePrinter::Print(int from, int to, const TPageProgress& progress, QPrinter* target,
                                 QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return TPrintResult::Failed;
    };
    // The range is cut to the pages there are: 0 to 99 in a document of five prints 1 to 5. An
    // empty range, or no layout yet, ends as done without touching a printer.
    const int first = std::max(1, from);
    const int last = std::min(to, PageCount());
    if (first > last)
        return TPrintResult::Done;
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = target;
    if (!printer) {
        const QPrinterInfo info = FPrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                         : QPrinterInfo::printerInfo(FPrinterName);
        if (info.isNull())
            return fail(failedPrinter());
        own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer = own.get();
    } else if (printer->outputFormat() == QPrinter::NativeFormat &&
               QPrinterInfo::printerInfo(printer->printerName()).isNull()) {
        // Gone since it was chosen: the job would go to another printer, or nowhere.
        return fail(failedPrinter());
    }
    QPageLayout paper = FPaper;
    // The minimum goes first, as margins below it would be refused. The sheet is printed edge to
    // edge because the pictures already contain the page's margins.
    paper.setMinimumMargins(QMarginsF());
    paper.setMargins(QMarginsF());
    printer->setFullPage(true);
    printer->setPageLayout(paper);
    printer->setPageOrientation(FPaper.orientation());
    printer->setDocName(DocumentName.isEmpty() ? QString::fromUtf8("Страница") : DocumentName);

    const QSizeF inches = FPaper.fullRect(QPageLayout::Inch).size();
    // A 600 dpi printer gets 300 dpi pictures, 2550 × 3300 for Letter; a printer below 300 gets
    // its own resolution.
    const int dpi = std::min(kPrintDpi, printer->resolution());
    const QSize pictureSize(int(std::lround(inches.width() * dpi)),
                            int(std::lround(inches.height() * dpi)));
    QPainter painter;
    bool stop = false;
    for (int p = first; p <= last; ++p) {
        if (progress)
            progress(p, stop);
        if (stop) {
            if (painter.isActive()) {
                // Aborted before the painter ends, since ending it would finish the job with the
                // pages printed so far.
                printer->abort();
                painter.end();
            }
            return TPrintResult::Cancelled;
        }
        // The job starts with the first page, not before the loop, so a cancel at that point sends
        // nothing to the printer.
        if (!painter.isActive()) {
            if (!painter.begin(printer))
                return fail(failedPrinter());
        } else if (!printer->newPage()) {
            painter.end();
            return fail(failedPrinter());
        }
        const QRect page = printer->paperRect(QPrinter::DevicePixel).toRect();
        // In full-page mode the painter's origin is the corner of the paper, so only the size is
        // used.
        const QRect area(QPoint(0, 0), page.size());
        // Not taken through PageImage, so these large pictures do not push the preview's out of
        // the cache.
        const QImage picture = FDoc->render(p - 1, pictureSize);
        painter.drawImage(area, onWhite(picture, pictureSize));
        PaintHeader(painter, p - 1, area);
    }
    painter.end();
    if (printer->printerState() == QPrinter::Error)
        return fail(failedPrinter());
    return TPrintResult::Done;
}

bool TPagePrinter::SavePdf(const QString& nativePath, QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString failed = QString::fromUtf8("Не удалось сохранить файл ") + nativePath;
    if (!FDoc || FDoc->pageCount() <= 0)
        return fail(failed);
    // Without a header and at scale 1 the laid-out PDF already has the right paper, so its bytes
    // are written as they are and text stays text. Otherwise each page is redrawn below as a
    // picture.
    if (!PrintHeader && std::abs(FPdfScale - 1.0) < 1e-9) {
        QSaveFile file(nativePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(FPdf) != FPdf.size() || !file.commit())
            return fail(failed);
        return true;
    }
    // The file at this path is replaced only by commit(); a return before that leaves it as it
    // was.
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly))
        return fail(failed);
    {
        // The block ends the painter and then the writer, which complete the PDF, before the file
        // is committed.
        QPdfWriter writer(&file);
        writer.setResolution(kPrintDpi);
        QPageLayout paper = FPaper;
        paper.setMinimumMargins(QMarginsF());
        paper.setMargins(QMarginsF());
        writer.setPageLayout(paper);
        writer.setTitle(DocumentName);
        QPainter painter(&writer);
        if (!painter.isActive())
            return fail(failed);
        const QRect area(0, 0, writer.width(), writer.height());
        for (int i = 0; i < FDoc->pageCount(); ++i) {
            // The writer starts on its first page, so a new one is needed only from the second on.
            if (i > 0)
                writer.newPage();
            painter.drawImage(area, onWhite(FDoc->render(i, area.size()), area.size()));
            PaintHeader(painter, i, area);
        }
    }
    if (!file.commit())
        return fail(failed);
    return true;
}
