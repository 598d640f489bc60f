#pragma once
// The print preview: an html view's document laid out into printer pages, shown one or two
// at a time at a chosen zoom in a scrolling box; paging, a magnifier, a hand tool, the
// print scale, orientation and page numbers; printing all, a range, odd or even pages;
// saving as PDF. Its controls come from "struct_print.txt" (see uPrintDescription.h); the
// page panels it makes itself. Every control is optional: a missing one drops its feature.

#include "controls/skForm.h"
#include "print/uPagePrinter.h"
#include "print/uPrintDescription.h"

#include <QPointer>
#include <QString>
#include <memory>

class QFrame;
#include <QScrollArea>
class TSkComboBox;
class TSkLabel;
class TSkSpeedButton;
class THtmlViewer;
class TPreviewPaintBox;

// "Сохранить как PDF": asks where (the document's name, made safe for a file, is offered)
// and writes the laid-out `pages` there; a failure is shown. The preview and the view's
// own command both save this way.
void SavePagesAsPdf(TPagePrinter& pages);

class TfrmPreviewForm : public TSkForm {
    Q_OBJECT
public:
    // Builds the window and lays the document out once; `cancelled` tells whether the
    // user cancelled that layout (or it failed), in which case the caller runs
    // FormCloseQuery and frees the window without showing it.
    TfrmPreviewForm(QWidget* owner, THtmlViewer* viewer, bool& cancelled);
    ~TfrmPreviewForm() override;

    // Runs the preview's row of the action's first command, as the engine would.
    void PreviewAction(const RHelpAction& action);
    void FormResize();
    void FormCloseQuery();
    void GoToPage(int n);
    void UpdatePageButtons();
    void ShowGoToPage();
    // True when the user cancelled.
    bool FormatPages();
    void ToggleOrientation();
    void TogglePageNumbers();
    void PrintWithDialog();
    void PrintOddPages();
    void PrintEvenPages();
    void SavePdf();
    void PageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PageMouseMove(int x, int y);
    void PageMouseUp();
    // The page number of the header event: Arial 8 pt, right-aligned near the top right.
    static void DrawPageNumber(QPainter& canvas, int page, int width, double printScale);

    // State, for the tests and the screenshots.
    int CurrentPage() const { return FCurrentPage; }
    double Zoom() const { return FZoom; }
    bool PrintZoomMode() const { return FPrintZoom; }
    bool PageNumbersOn() const { return FPageNumbers; }
    TPagePrinter* PagePrinter() const { return FPrinter.get(); }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QFrame* BackgroundPanel() const { return FBackground; }
    QFrame* PagePanel1() const { return FPanel1; }
    QFrame* PagePanel2() const { return FPanel2; }
    QWidget* PaintBox1() const;
    QWidget* PaintBox2() const;
    TSkSpeedButton* Button(const QString& command) const;
    TSkComboBox* ZoomBox() const { return FZoomBox; }
    TSkLabel* NumberLabel() const { return FLabelNumber; }
    TSkLabel* ZoomLabel() const { return FLabelZoom; }
    TSkLabel* PrintZoomLabel() const { return FLabelZoomPrint; }
    // The form's pixels per inch (96 unless a test says otherwise).
    int FormPixelsPerInch = 96;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPreviewPaintBox;
    TPrintCommands PreviewCommands();
    TPrintCommands FCommands;
    void PaintPage(TPreviewPaintBox* box, QPainter& painter);
    void SetButtonDown(TSkSpeedButton* b, bool down);
    bool IsDown(TSkSpeedButton* b) const;
    void SetZoomItem(int index);
    void SetBoxesCursor(int cursor);
    void ShowPrintZoom();
    void PrintPagesOneByOne(bool even);
    double PrintScale() const;
    void SetPrintScale(double s);

    QPointer<THtmlViewer> FViewer;
    std::unique_ptr<TPagePrinter> FPrinter;
    std::unique_ptr<IPrintDescription> FEngine;
    QPointer<QScrollArea> FScrollBox;
    QFrame* FBackground = nullptr;
    QFrame* FPanel1 = nullptr;
    QFrame* FPanel2 = nullptr;
    TPreviewPaintBox* FBox1 = nullptr;
    TPreviewPaintBox* FBox2 = nullptr;
    int FCurrentPage = 0;
    double FZoom = 1.0;
    bool FPrintZoom = false;
    bool FPageNumbers = false;
    int FDragX = 0;
    int FDragY = 0;
    bool FDragging = false;
    bool FClosed = false;
    QString FPatternNumber, FPatternZoom, FPatternZoomPrint;

    TSkSpeedButton *FFirst = nullptr, *FPrev = nullptr, *FNext = nullptr, *FLast = nullptr,
                   *FGoto = nullptr;
    TSkSpeedButton *FFitPage = nullptr, *FFitWidth = nullptr, *FOnePage = nullptr,
                   *FTwoPage = nullptr, *FZoomPage = nullptr, *FMovePage = nullptr,
                   *FNumPage = nullptr, *FPrintZoomButton = nullptr, *FOrient = nullptr,
                   *FSavePdf = nullptr;
    TSkComboBox* FZoomBox = nullptr;
    TSkLabel *FLabelNumber = nullptr, *FLabelZoom = nullptr, *FLabelZoomPrint = nullptr;
};
