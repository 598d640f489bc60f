/*
 * Builds a small modal dialog in code and turns its two buttons and the Escape key into a modal
 * result. The constructor sizes the client area, places the controls at fixed positions, then
 * takes the owner's skin and centres the window. The dialog only reports how it ended; the chosen
 * number stays in PageNum for the caller to read.
 */
#include "print/uGoPage.h"

#include "controls/skButton.h"
#include "controls/skLabel.h"
#include "controls/skSpinEdit.h"
#include "print/uDialogForm.h"
#include "util/uDialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>

TGoPageForm::TGoPageForm(QWidget* owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("GoPageForm"));
    setWindowTitle(QString::fromUtf8("Перейти на страницу"));
    SkinFrame->SetBorderIcons(kbiClose);
    SetSizeable(false);
    SetDialogMode(true);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    setFont(bold);
    QWidget* page = CreatePages()->Page(0);
    SetDialogClientSize(this, 231, 138);
    lbIMessage = new TSkLabel(page);
    lbIMessage->setObjectName(QStringLiteral("lbIMessage"));
    lbIMessage->setAlignment(Qt::AlignCenter);
    lbIMessage->setGeometry(8, 8, 217, 13);
    lbIMessage->SetFullCaption(QString::fromUtf8("Перейти на страницу"));
    GroupBox = new QGroupBox(page);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    GroupBox->setGeometry(8, 28, 215, 66);
    PageNum = new TSkSpinEdit(GroupBox);
    PageNum->setObjectName(QStringLiteral("PageNum"));
    PageNum->setGeometry(58, 22, 99, 24);
    // Only the lower bound is set in this class; PageNum is public, so the opener can set the
    // upper one.
    PageNum->SetMinimum(1);
    PageNum->SetValue(1);
    OKBtn = new TSkButton(page);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setText(QStringLiteral("ОК"));
    OKBtn->setGeometry(40, 104, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new TSkButton(page);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(QString::fromUtf8("Отмена"));
    CancelBtn->setGeometry(120, 104, 75, 25);
    // PageNum is not listed, because showing GroupBox shows its children too.
    for (QWidget* w : {static_cast<QWidget*>(lbIMessage), static_cast<QWidget*>(GroupBox),
                       static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(CancelBtn)})
        w->show();
    connect(OKBtn, &QPushButton::clicked, this, &TGoPageForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGoPageForm::CancelBtnClick);
    // Key preview: the release of Escape anywhere in the dialog.
    qApp->installEventFilter(this);
    AdoptOwnerSkin(this);
    CenterDialog(this);
}

void TGoPageForm::OKBtnClick() {
    SetModalResult(dialogs::mrOk);
}

void TGoPageForm::CancelBtnClick() {
    SetModalResult(dialogs::mrCancel);
}

bool TGoPageForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees events of other windows too, so the window()
    // test keeps an Escape released there from ending this dialog. A held key sends auto-repeat
    // releases, which are passed on; only the real release cancels.
    if (event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            CancelBtnClick();
            return true;
        }
    }
    return TSkForm::eventFilter(watched, event);
}
