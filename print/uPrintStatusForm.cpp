#include "print/uPrintStatusForm.h"

#include "controls/skButton.h"
#include "controls/skLabel.h"
#include "controls/uCourseMessage.h"
#include "print/uDialogForm.h"
#include "util/uDialogs.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

TPrnStatusForm::TPrnStatusForm(QWidget* owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("PrnStatusForm"));
    setWindowTitle(QString::fromUtf8("Статус"));
    SkinFrame->SetBorderIcons(kbiClose);
    SetSizeable(false);
    QWidget* page = CreatePages()->Page(0);
    SetDialogClientSize(this, 245, 94);
    // FormCreate: the status line the caller gives its font.
    FStatus = new TSkLabel(page);
    FStatus->setObjectName(QStringLiteral("StatusLabel"));
    FStatus->setGeometry(8, 24, 233, 13);
    FStatus->setAlignment(Qt::AlignCenter);
    FStatus->SetFullCaption(QStringLiteral("XXXXXXXX"));
    FStatus->show();
    FCancel = new TSkButton(page);
    FCancel->setObjectName(QStringLiteral("CancelButton"));
    FCancel->setText(QString::fromUtf8("Отмена"));
    FCancel->setGeometry(88, 56, 75, 25);
    FCancel->show();
    connect(FCancel, &QPushButton::clicked, this, &TPrnStatusForm::CancelButtonClick);
    AdoptOwnerSkin(this);
    CenterDialog(this);
}

TPrnStatusForm::~TPrnStatusForm() = default;

bool TPrnStatusForm::RunFormatting(THtmlViewer* viewer, TPagePrinter* printer) {
    FViewer = viewer;
    FPrinter = printer;
    return Run(TWork::Formatting);
}

bool TPrnStatusForm::RunPrinting(TPagePrinter* printer, int fromPage, int toPage,
                                 QPrinter* target) {
    FPrinter = printer;
    FFrom = fromPage;
    FTo = toPage;
    FTarget = target;
    return Run(TWork::Printing);
}

bool TPrnStatusForm::Run(TWork work) {
    FWork = work;
    FResult = TPrintResult::Done;
    FError.clear();
    if (FCancelled) {
        // A cancel of an earlier job of the same dialog stops this one at its first page.
        bool stop = false;
        OnPageProgress(FWork == TWork::Printing ? FFrom : 0, stop);
        FResult = TPrintResult::Cancelled;
        return true;
    }
    // The work starts from the dialog's own loop, once it is on screen. The dialog asks
    // nothing, so it runs its loop itself rather than through the dialog seam: answers a
    // test gives for modal windows stay with the windows they are meant for.
    FStarted = false;
    QPointer<TPrnStatusForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->DoWork();
        },
        Qt::QueuedConnection);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    if (!self)
        return true;
    FLoop = nullptr;
    FStarted = true; // a posted start still queued does nothing
    hide();
    setWindowModality(Qt::NonModal);
    ModalResult = FCancelled || FResult != TPrintResult::Done ? dialogs::mrCancel : dialogs::mrOk;
    if (FResult == TPrintResult::Failed) {
        if (!FError.isEmpty())
            ShowCourseMessage(FError);
        return true;
    }
    return FCancelled || FResult == TPrintResult::Cancelled;
}

void TPrnStatusForm::DoWork() {
    if (FStarted || FWorking || FWork == TWork::None)
        return;
    FStarted = true;
    FWorking = true;
    const TPageProgress progress = [this](int page, bool& stop) { OnPageProgress(page, stop); };
    if (FWork == TWork::Formatting)
        FResult = FPrinter->Layout(FViewer, progress, &FError);
    else
        FResult = FPrinter->Print(FFrom, FTo, progress, FTarget, &FError);
    FWorking = false;
    if (FLoop)
        FLoop->quit();
}

void TPrnStatusForm::OnPageProgress(int page, bool& stop) {
    if (FCancelled) {
        stop = true;
        return;
    }
    FStatus->SetFullCaption(page == 0
                                ? QString::fromUtf8("Форматирование")
                                : QString::fromUtf8("Номер страницы ") + QString::number(page));
    FStatus->repaint();
}

void TPrnStatusForm::CancelButtonClick() {
    FCancelled = true;
}

void TPrnStatusForm::closeEvent(QCloseEvent* e) {
    if (FLoop && !FStarted)
        CancelButtonClick(); // closed before the work began: it stops at its first report
    if (FWorking) {
        // The work runs inside this dialog's loop: it is asked to stop and ends the dialog.
        CancelButtonClick();
        e->ignore();
        return;
    }
    TSkForm::closeEvent(e);
}

void TPrnStatusForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CancelButtonClick();
        e->accept();
        return;
    }
    TSkForm::keyPressEvent(e);
}
