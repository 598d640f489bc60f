#include "controls/skTrackBar.h"

#include "controls/skControl.h"

#include <QMouseEvent>

TSkTrackBar::TSkTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setTickPosition(QSlider::NoTicks);
    setValue(0);
}

void TSkTrackBar::mousePressEvent(QMouseEvent* e) {
    emit MouseDown();
    QSlider::mousePressEvent(e);
}

void TSkTrackBar::mouseReleaseEvent(QMouseEvent* e) {
    QSlider::mouseReleaseEvent(e); // the position is where the handle was let go
    emit MouseUp();
}
