/*
 * A line edit that can be limited to digits and can push its number as a minimum into a linked
 * box. A change made through SetNumberValue travels along the links, and each box raises its own
 * number only when it is below the new minimum. Typing alone passes nothing on; that takes
 * CheckMinimum.
 */
#include "controls/skEditBox.h"

#include "controls/skControl.h"

#include <QKeyEvent>

TSkEditBox::TSkEditBox(QWidget* parent) : QLineEdit(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setFocusPolicy(Qt::StrongFocus);
}

int TSkEditBox::NumberValue() const {
    if (!OnlyNumber || text().isEmpty())
        return 0;
    bool ok = false;
    const int v = text().toInt(&ok);
    // Pasted text skips the digit filter, so letters or a number too large for int can stand here
    // and count as 0.
    return ok ? v : 0;
}

void TSkEditBox::SetNumberValue(int v) {
    if (!OnlyNumber)
        return;
    setText(QString::number(v));
    if (MinLink && MinLink != this)
        MinLink->SetMinimum(NumberValue());
}

void TSkEditBox::SetMinimum(int v) {
    Minimum = v;
    if (NumberValue() < v)
        SetNumberValue(v);
}

void TSkEditBox::SetMinLink(TSkEditBox* box) {
    MinLink = box && box->OnlyNumber ? box : nullptr;
}

void TSkEditBox::CheckMinimum() {
    // Raising the number already updates the linked box, so the link is served separately only
    // when nothing was raised.
    if (OnlyNumber && NumberValue() < Minimum)
        SetNumberValue(Minimum);
    else if (MinLink && MinLink != this)
        MinLink->SetMinimum(NumberValue());
}

void TSkEditBox::keyPressEvent(QKeyEvent* e) {
    // The digit filter applies to typed characters only; editing keys pass.
    if (OnlyNumber && !e->text().isEmpty() && e->text().at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar ch : e->text()) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                e->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TSkEditBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    emit KeyReleased(e->key());
}
