/*
 * Runs preview, printing and PDF saving for a viewer's document. Printing and saving each lay it
 * out into a local TPagePrinter given the viewer's scale and title, then pass those pages on; the
 * preview leaves layout to its form's constructor. A layout that is cancelled or fails ends the
 * operation before any later dialog opens.
 */
#include "print/uPrintViewer.h"

#include "controls/uCourseMessage.h"
#include "html/uHtmlViewer.h"
#include "print/uPagePrinter.h"
#include "print/uPreviewForm.h"
#include "print/uPrintDialog.h"
#include "print/uPrintStatusForm.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <exception>
#include <memory>

bool PrinterMissing(const QString& message) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        return false;
    qCDebug(lcPrint) << "no default printer";
    if (!message.isEmpty())
        ShowCourseMessage(message);
    return true;
}

void PreviewViewer(QWidget* owner, THtmlViewer* viewer) {
    // Tested before the viewer, so the message appears even when there is no viewer.
    if (PrinterMissing(QString::fromUtf8("Принтер не найден")))
        return;
    if (!viewer)
        return;
    try {
        bool cancelled = false;
        auto form = std::make_unique<TfrmPreviewForm>(owner, viewer, cancelled);
        if (cancelled)
            form->FormCloseQuery();
        else
            form->ShowModal();
    } catch (const std::exception& e) {
        // The form is already destroyed by unwinding when the message is shown.
        qCWarning(lcPrint) << "preview failed:" << e.what();
        ShowCourseMessage(QString::fromUtf8(e.what()));
    }
}

void PrintViewer(THtmlViewer* viewer) {
    if (!viewer)
        return;
    TPagePrinter pages;
    pages.PrintScale = ViewerPrintScale(viewer);
    pages.DocumentName = viewer->DocumentTitle();
    SetBusyCursor(true);
    QString error;
    const TPrintResult laid = pages.Layout(viewer, nullptr, &error);
    // Restored before the result is examined, so the early return below cannot leave the busy
    // cursor on.
    SetBusyCursor(false);
    if (laid != TPrintResult::Done) {
        qCDebug(lcPrint) << "print not laid out:" << (error.isEmpty() ? "cancelled" : error);
        return; // as the platform's dialog would, the failure ends the operation
    }
    RPrintDialogRequest request;
    request.MinPage = 1;
    request.MaxPage = pages.PageCount();
    request.FromPage = 1;
    request.ToPage = pages.PageCount();
    request.PrinterName = pages.PrinterName();
    std::unique_ptr<QPrinter> chosen;
    if (!RunPrintDialog(viewer->window(), request, chosen)) {
        qCDebug(lcPrint) << "print dialog cancelled";
        return;
    }
    const int from = request.RangeChosen ? request.FromPage : 1;
    // With no range chosen the upper bound is simply 9999; the log line clips it, so 12 pages are
    // logged as 1 to 12.
    const int to = request.RangeChosen ? request.ToPage : 9999;
    qCDebug(lcPrint) << "printing pages" << from << "to" << qMin(to, pages.PageCount()) << "of"
                     << pages.PageCount() << "on" << request.PrinterName;
    // `chosen` can be empty after a confirmed dialog; get() then passes nullptr.
    if (pages.Print(from, to, nullptr, chosen.get(), &error) == TPrintResult::Failed) {
        qCWarning(lcPrint) << "print failed:" << error;
        ShowCourseMessage(error);
    }
}

void SaveViewerPdf(QWidget* owner, THtmlViewer* viewer) {
    if (!viewer)
        return;
    TPagePrinter pages;
    pages.PrintScale = ViewerPrintScale(viewer);
    pages.DocumentName = viewer->DocumentTitle();
    {
        // The inner scope closes the status dialog before a file name is asked for. True covers
        // failure as well as cancelling, so nothing more is reported here.
        TPrnStatusForm status(owner);
        if (status.RunFormatting(viewer, &pages))
            return;
    }
    SavePagesAsPdf(pages);
}
