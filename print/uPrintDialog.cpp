/*
 * Shows the platform's print dialog, or the installed runner in its place, passing page bounds in
 * and answers out through one request. On cancel, the platform version leaves both the request and
 * the caller's printer pointer as they were.
 */
#include "print/uPrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

TPrintDialogRunner& Runner() {
    static TPrintDialogRunner runner;
    return runner;
}

bool PlatformDialog(QWidget* owner, RPrintDialogRequest& request,
                    std::unique_ptr<QPrinter>& printer) {
    const QPrinterInfo info = request.PrinterName.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(request.PrinterName);
    // The info is null for an unknown name or when there is no default printer; the QPrinter is
    // then made without one.
    auto chosen = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    QPrintDialog dialog(chosen.get(), owner);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(request.MinPage, request.MaxPage);
    // Keeps the offered range ordered: from 5 with to 3 becomes 5 to 5.
    dialog.setFromTo(request.FromPage, std::max(request.FromPage, request.ToPage));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.RangeChosen = dialog.printRange() == QAbstractPrintDialog::PageRange;
    // Without a range the caller's own bounds stay in the request, so RangeChosen must be read
    // before them.
    if (request.RangeChosen) {
        request.FromPage = dialog.fromPage();
        request.ToPage = dialog.toPage();
    }
    printer = std::move(chosen);
    return true;
}

} // namespace

bool RunPrintDialog(QWidget* owner, RPrintDialogRequest& request,
                    std::unique_ptr<QPrinter>& printer) {
    if (Runner())
        return Runner()(owner, request, printer);
    return PlatformDialog(owner, request, printer);
}

TPrintDialogRunner SetPrintDialogRunner(TPrintDialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}
