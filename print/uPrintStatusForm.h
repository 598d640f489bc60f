#pragma once
// The print status dialog: runs the page printer's layout or printing inside its own
// modal loop (the work is posted to itself, so it starts once the dialog is shown; the loop
// is its own, not the dialog seam's, as the dialog asks nothing), shows
// which page is being worked on and stops the work at its next page when Cancel, Escape
// or the close icon is used. Created per job; odd or even page printing reuses one, so a
// cancel stops every later page too.

#include "controls/skForm.h"
#include "print/uPagePrinter.h"

#include <QString>

class QEventLoop;
class QPrinter;
class TSkButton;
class TSkLabel;
class THtmlViewer;

class TPrnStatusForm : public TSkForm {
    Q_OBJECT
public:
    explicit TPrnStatusForm(QWidget* owner = nullptr);
    ~TPrnStatusForm() override;

    // True when the dialog ended cancelled, also after a failure (its message shown first).
    bool RunFormatting(THtmlViewer* viewer, TPagePrinter* printer);
    // Prints from..to on `target` (nullptr: the default printer).
    bool RunPrinting(TPagePrinter* printer, int fromPage, int toPage, QPrinter* target = nullptr);

    void OnPageProgress(int page, bool& stop);
    void CancelButtonClick();

    TSkLabel* StatusLabel() const { return FStatus; }
    TSkButton* CancelButton() const { return FCancel; }
    bool Cancelled() const { return FCancelled; }
    // The result of the last run and its message.
    TPrintResult LastResult() const { return FResult; }
    QString LastError() const { return FError; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    enum class TWork { None, Formatting, Printing };
    bool Run(TWork work);
    void DoWork();

    TSkLabel* FStatus = nullptr;
    TSkButton* FCancel = nullptr;
    THtmlViewer* FViewer = nullptr;
    TPagePrinter* FPrinter = nullptr;
    QPrinter* FTarget = nullptr;
    int FFrom = 1;
    int FTo = 1;
    bool FCancelled = false;
    TWork FWork = TWork::None;
    bool FWorking = false;
    bool FStarted = false;
    QEventLoop* FLoop = nullptr;
    TPrintResult FResult = TPrintResult::Done;
    QString FError;
};
