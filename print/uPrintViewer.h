#pragma once
// Printing any html view's document: the printer-presence test, the print preview, direct
// printing through the print dialog, and saving the laid-out pages as a PDF file.
//
// The preview's window is built from "struct_print.txt" by the engine, which installs its
// builder (print/uPrintDescription.h) in every program that links it.

#include <QString>

class QWidget;
class THtmlViewer;

// True, and shows `message` (when there is one) through ShowCourseMessage, when the system
// knows no default printer.
bool PrinterMissing(const QString& message);
// The print preview of the viewer's document, modal, owned by `owner`; without a default
// printer "Принтер не найден" is shown instead.
void PreviewViewer(QWidget* owner, THtmlViewer* viewer);
// The print dialog for the viewer's pages, then the pages chosen printed on the printer
// chosen, without a status dialog.
void PrintViewer(THtmlViewer* viewer);
// Lays the document out (on the default printer's paper, A4 without a printer) and saves
// it as a PDF file the user names. Needs no printer.
void SaveViewerPdf(QWidget* owner, THtmlViewer* viewer);
