/*
 * Draws five cursor pictures in code and registers them with the screen. Two helpers paint on a
 * transparent 32 by 32 pixmap and return it as a cursor with its hot spot; RegisterCourseCursors
 * calls them for the five shapes. Pixmaps need a GUI application object, so the call has to come
 * after that is created.
 */
#include "engine/skCursors.h"

#include "controls/skWindowValues.h"
#include "engine/skGlobal.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A magnifier with an optional "+" or "-" in its glass.
QCursor magnifier(int sign) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A white outline, wider than the black one drawn over it, keeps the glass visible on dark
    // pages.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QRectF(2, 2, 18, 18));
    p.drawLine(QPointF(18, 18), QPointF(29, 29));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(2, 2, 18, 18));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(18, 18), QPointF(29, 29));
    p.setPen(QPen(Qt::black, 2));
    if (sign != 0)
        p.drawLine(QPointF(7, 11), QPointF(15, 11));
    if (sign > 0)
        p.drawLine(QPointF(11, 7), QPointF(11, 15));
    p.end();
    return QCursor(pm, 11, 11);
}

// An open hand (fingers apart) or a closed one (a fist).
QCursor hand(bool closed) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(7, 14, 18, 14), 5, 5);
    const int fingerTop = closed ? 11 : 4;
    // Each finger ends at y = 20, inside the palm, whatever its top, so simplified() merges them
    // into one outline.
    for (int i = 0; i < 4; ++i)
        path.addRoundedRect(QRectF(8 + i * 4.2, fingerTop, 4, 16 - fingerTop + 4), 2, 2);
    if (!closed)
        path.addRoundedRect(QRectF(2, 14, 8, 4), 2, 2);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(path.simplified());
    p.end();
    return QCursor(pm, 16, 16);
}

} // namespace

void RegisterCourseCursors() {
    if (IsScreenCursorRegistered(crZoom))
        return;
    RegisterScreenCursor(crZoomIn, magnifier(1));
    RegisterScreenCursor(crZoomOut, magnifier(-1));
    RegisterScreenCursor(crZoom, magnifier(0));
    RegisterScreenCursor(crHandOpened, hand(false));
    RegisterScreenCursor(crHandClosed, hand(true));
}
