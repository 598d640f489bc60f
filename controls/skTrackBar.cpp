#include "controls/skTrackBar.h"

#include "controls/skControl.h"

TSkTrackBar::TSkTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setTickPosition(QSlider::NoTicks);
    setValue(0);
}
