#pragma once
// The platform's print dialog, replaceable for tests (like the dialog seam of
// util/uDialogs.h, which knows no printers).

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

struct RPrintDialogRequest {
    int MinPage = 1;
    int MaxPage = 9999;
    int FromPage = 1;
    int ToPage = 1;
    QString PrinterName; // the printer offered first; "" for the default one
    // Answers: a page range was chosen (else all pages), and its bounds.
    bool RangeChosen = false;
};

// True when the user confirmed; `printer` then holds the printer set up in the dialog, or
// stays empty for the default printer.
using TPrintDialogRunner = std::function<bool(QWidget* owner, RPrintDialogRequest& request,
                                              std::unique_ptr<QPrinter>& printer)>;
bool RunPrintDialog(QWidget* owner, RPrintDialogRequest& request,
                    std::unique_ptr<QPrinter>& printer);
// Installs `runner` (an empty one restores the platform's dialog); returns the previous one.
TPrintDialogRunner SetPrintDialogRunner(TPrintDialogRunner runner);
