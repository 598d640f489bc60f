/*
 * Builds a frameless QFrame whose background a style sheet can draw.
 */
#include "controls/skPic.h"

#include "controls/skControl.h"

TSkPic::TSkPic(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, true);
    TSkControl::Of(this);
}
