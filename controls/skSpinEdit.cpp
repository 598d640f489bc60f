#include "controls/skSpinEdit.h"

#include "controls/skControl.h"

#include <climits>
#include <cmath>

TSkSpinEdit::TSkSpinEdit(QWidget* parent) : QSpinBox(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setFocusPolicy(Qt::StrongFocus);
    // The platform range is wide open: Minimum and Maximum are kept by our own clamping.
    setRange(INT_MIN, INT_MAX);
    setValue(0);
    connect(this, &QSpinBox::valueChanged, this, &TSkSpinEdit::DoValueChange);
}

namespace {
int ToIntClamped(long double v) {
    if (v <= INT_MIN)
        return INT_MIN;
    if (v >= INT_MAX)
        return INT_MAX;
    return int(std::llround(v));
}
} // namespace

void TSkSpinEdit::DoValueChange(int v) {
    // Each correction is itself a value change and passes through here again.
    if (v < Minimum) {
        setValue(ToIntClamped(std::ceil(Minimum)));
    } else if (v > Maximum) {
        setValue(ToIntClamped(std::floor(Maximum)));
    }
    if (OnValueChange)
        OnValueChange(this);
    emit ValueChanged();
}

void TSkSpinEdit::SetMaximum(long double v) {
    Maximum = v;
    if (value() > v)
        setValue(ToIntClamped(std::floor(v)));
}

void TSkSpinEdit::SetMinimum(long double v) {
    Minimum = v;
    if (value() < v)
        setValue(ToIntClamped(std::ceil(v)));
}
