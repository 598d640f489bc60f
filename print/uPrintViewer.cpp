#include "print/uPrintViewer.h"

#include "controls/uCourseMessage.h"
#include "html/uHtmlViewer.h"
#include "print/uPagePrinter.h"
#include "print/uPreviewForm.h"
#include "print/uPrintDialog.h"
#include "print/uPrintStatusForm.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <exception>
#include <memory>

bool PrinterMissing(const QString& message) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        return false;
    if (!message.isEmpty())
        ShowCourseMessage(message);
    return true;
}

void PreviewViewer(QWidget* owner, THtmlViewer* viewer) {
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
    SetBusyCursor(false);
    if (laid != TPrintResult::Done)
        return; // as the platform's dialog would, the failure ends the operation
    RPrintDialogRequest request;
    request.MinPage = 1;
    request.MaxPage = pages.PageCount();
    request.FromPage = 1;
    request.ToPage = pages.PageCount();
    request.PrinterName = pages.PrinterName();
    std::unique_ptr<QPrinter> chosen;
    if (!RunPrintDialog(viewer->window(), request, chosen))
        return;
    const int from = request.RangeChosen ? request.FromPage : 1;
    const int to = request.RangeChosen ? request.ToPage : 9999;
    if (pages.Print(from, to, nullptr, chosen.get(), &error) == TPrintResult::Failed)
        ShowCourseMessage(error);
}

void SaveViewerPdf(QWidget* owner, THtmlViewer* viewer) {
    if (!viewer)
        return;
    TPagePrinter pages;
    pages.PrintScale = ViewerPrintScale(viewer);
    pages.DocumentName = viewer->DocumentTitle();
    {
        TPrnStatusForm status(owner);
        if (status.RunFormatting(viewer, &pages))
            return;
    }
    QString name = pages.DocumentName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QString::fromUtf8("Страница");
    const QString path =
        dialogs::current().saveFile(QString::fromUtf8("PDF (*.pdf)"), name + QStringLiteral(".pdf"),
                                    QString::fromUtf8("Сохранить как PDF"));
    if (path.isEmpty())
        return;
    QString error;
    if (!pages.SavePdf(hostfs::toNative(path), &error))
        ShowCourseMessage(error);
}
