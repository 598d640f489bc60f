#pragma once
// The page printer: an html view's document laid out into pages of the default printer's
// paper, orientation and resolution, the pages held as one PDF that the preview paints and
// the printer prints, so paper and screen show the same pages.
//
// Laying out: the web engine prints the document to PDF on a page of the paper's size
// times the print scale (the printed size is 1 / print scale), so a larger print means
// more pages; each page picture is drawn over the whole paper. While the engine lays out,
// the progress event reports page 0 every 100 ms; then each page is taken in turn and
// reported by its number. A stop flag set by the event ends the work at the next report;
// a cancelled layout keeps the pages that were there before.
//
// Pictures are rendered from the PDF when asked for, at the size they are shown in (a few
// are kept); printing renders each page at no more than 300 dots per inch.

#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <list>
#include <memory>

class QBuffer;
class QPainter;
class QPdfDocument;
class QPrinter;
class THtmlViewer;

// Page-progress event: page 0 while the document is laid out, then the page number.
using TPageProgress = std::function<void(int page, bool& stop)>;
// Print-header event: `canvas` spans the laid-out page, `width` × `height` units of the
// document's pixels (96 per inch of the laid-out page).
using TPrintHeader = std::function<void(QPainter& canvas, int page, int width, int height)>;

enum class TPrintResult { Done, Cancelled, Failed };

// The print scale of a viewer (1 unless set): kept with the viewer for its next previews.
double ViewerPrintScale(const THtmlViewer* viewer);
void SetViewerPrintScale(THtmlViewer* viewer, double scale);

class TPagePrinter {
public:
    // Reads the default printer's paper; without a printer, A4 at 600 dots per inch.
    TPagePrinter();
    ~TPagePrinter();
    TPagePrinter(const TPagePrinter&) = delete;
    TPagePrinter& operator=(const TPagePrinter&) = delete;

    // The printer the paper was read from ("" when there is none).
    QString PrinterName() const { return FPrinterName; }

    // Another paper (the printer set up in the print dialog, or a test's).
    void SetPaper(const QPageLayout& paper, int dpi);

    int PageCount() const;
    // Paper in printer pixels, in the current orientation.
    int PaperWidth() const;
    int PaperHeight() const;
    int PixelsPerInchX() const { return FDpiX; }
    int PixelsPerInchY() const { return FDpiY; }
    // Physical offsets of the printable area, printer pixels. The pictures span the whole
    // paper with margins no smaller than these, so they are drawn at the paper's corner.
    int OffsetX() const;
    int OffsetY() const;
    // 0 portrait, 1 landscape.
    int Orientation() const;
    void SetOrientation(int orientation);

    // Print scale of the layout (the printed size is 1 / scale) and the header drawn on
    // every page, on screen and on paper.
    double PrintScale = 1.0;
    TPrintHeader PrintHeader;
    // The job's name.
    QString DocumentName;

    // Lays the viewer's document out, waiting for a load in progress first. `error` gets
    // the message of a failure.
    TPrintResult Layout(THtmlViewer* viewer, const TPageProgress& progress,
                        QString* error = nullptr);
    // Prints pages from..to (1-based; clipped to the pages there are) as one job on
    // `printer`, or on the default printer when it is nullptr. A range with no page
    // prints nothing. A stop ends the job at that page: it is aborted where the printer
    // can take it back, else the pages drawn so far go out.
    TPrintResult Print(int from, int to, const TPageProgress& progress, QPrinter* printer = nullptr,
                       QString* error = nullptr);
    // Writes the pages as a PDF file (native path). Without a header and at scale 1 the
    // engine's own PDF is written, with its text; otherwise the page pictures.
    bool SavePdf(const QString& nativePath, QString* error = nullptr);

    // Paints page `index` (0-based) over `target`, the paper's place on the painter, with
    // its header.
    void PaintPage(QPainter& painter, int index, const QRect& target);
    // The picture of a page at `size` (the header not included).
    QImage PageImage(int index, const QSize& size);

    // The laid-out PDF.
    QByteArray Pdf() const { return FPdf; }

private:
    QPageLayout DocumentLayout() const;
    void PaintHeader(QPainter& painter, int index, const QRect& target);

    QString FPrinterName;
    QPageLayout FPaper; // the printer's paper in its current orientation, with its margins
    int FDpiX = 600;
    int FDpiY = 600;
    QByteArray FPdf;
    double FPdfScale = 1.0; // the scale the held pages were laid out at
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QPdfDocument> FDoc;
    struct RCached {
        int Index;
        QSize Size;
        QImage Image;
    };
    std::list<RCached> FCache;
};
