/*
 * Sets up a transparent radio button with hints, focusable by Tab and click.
 */
#include "controls/skRadioButton.h"

#include "controls/skControl.h"

TSkRadioButton::TSkRadioButton(QWidget* parent) : QRadioButton(parent) {
    TSkControl* c = TSkControl::Of(this);
    c->SetShowHint(true);
    c->SetTransparent(true);
    setFocusPolicy(Qt::StrongFocus);
}
