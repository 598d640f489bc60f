#pragma once
// The go-to-page dialog: a page number from 1 to the page count. OK ends it with OK;
// Cancel and releasing Escape anywhere in it end it with cancel.

#include "controls/skForm.h"

class QGroupBox;
class TSkButton;
class TSkLabel;
class TSkSpinEdit;

class TGoPageForm : public TSkForm {
    Q_OBJECT
public:
    explicit TGoPageForm(QWidget* owner = nullptr);

    TSkLabel* lbIMessage = nullptr;
    QGroupBox* GroupBox = nullptr;
    TSkSpinEdit* PageNum = nullptr;
    TSkButton* OKBtn = nullptr;
    TSkButton* CancelBtn = nullptr;

    void OKBtnClick();
    void CancelBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
