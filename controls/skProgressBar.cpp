/*
 * Builds a bar without percentage text, hint enabled, starting at 0.
 */
#include "controls/skProgressBar.h"

#include "controls/skControl.h"

TSkProgressBar::TSkProgressBar(QWidget* parent) : QProgressBar(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setTextVisible(false);
    setValue(0);
}
