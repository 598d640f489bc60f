/*
 * Fills the panel with its control colour and reports left double clicks through a signal; the
 * size and colour go through the widget's TSkControl.
 */
#include "controls/skParentPanel.h"

#include "controls/skControl.h"

#include <QMouseEvent>
#include <QPainter>

TParentPanel::TParentPanel(QWidget* parent) : QWidget(parent), TSkPanelSizing(this) {
    TSkControl::Of(this)->SetBounds(0, 0, 100, 50);
}

void TParentPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void TParentPanel::paintEvent(QPaintEvent*) {
    // A plain area of its colour; the children paint themselves.
    const QColor c = TSkControl::Of(this)->Color();
    // Without a valid colour nothing is painted and the background shows.
    if (!c.isValid())
        return;
    QPainter p(this);
    p.fillRect(rect(), c);
}
