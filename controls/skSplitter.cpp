#include "controls/skSplitter.h"

#include "controls/skControl.h"
#include "controls/skPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

TSkSplitter::TSkSplitter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
    TSkControl* c = TSkControl::Of(this);
    c->SetBounds(0, 0, 5, 100);
    c->SetAlign(TAlign::alLeft);
    setCursor(Qt::SplitHCursor);
}

void TSkSplitter::enterEvent(QEnterEvent* e) {
    // The split cursor follows the alignment, unless the description gave a cursor.
    if (TSkControl::Of(this)->CursorNumber() == 0)
        setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    QWidget::enterEvent(e);
}

void TSkSplitter::ToggleVisible() {
    ToggleVisibleKeepingPosition(this, SavedLeft, SavedTop);
}

bool TSkSplitter::Vertical() const {
    const TAlign a = TSkControl::Find(this) ? TSkControl::Find(this)->Align() : TAlign::alLeft;
    return a != TAlign::alTop && a != TAlign::alBottom;
}

// The control aligned the same way that ends where this splitter begins.
QWidget* TSkSplitter::Neighbour() const {
    QWidget* p = parentWidget();
    TSkControl* self = TSkControl::Find(this);
    if (!p || !self)
        return nullptr;
    for (QObject* o : p->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        TSkControl* c = w && w != this ? TSkControl::Find(w) : nullptr;
        if (!c || c->Align() != self->Align() || !w->isVisibleTo(p))
            continue;
        const QRect g = w->geometry(), s = geometry();
        switch (self->Align()) {
        case TAlign::alLeft:
            if (g.right() + 1 == s.left())
                return w;
            break;
        case TAlign::alRight:
            if (s.right() + 1 == g.left())
                return w;
            break;
        case TAlign::alTop:
            if (g.bottom() + 1 == s.top())
                return w;
            break;
        case TAlign::alBottom:
            if (s.bottom() + 1 == g.top())
                return w;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

void TSkSplitter::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    Target = Neighbour();
    const QPointF g = e->globalPosition();
    StartPos = Vertical() ? int(g.x()) : int(g.y());
    StartSize = Target ? (Vertical() ? Target->width() : Target->height()) : 0;
}

void TSkSplitter::mouseMoveEvent(QMouseEvent* e) {
    if (!Target)
        return;
    const QPointF g = e->globalPosition();
    int delta = (Vertical() ? int(g.x()) : int(g.y())) - StartPos;
    const TAlign a = TSkControl::Of(this)->Align();
    if (a == TAlign::alRight || a == TAlign::alBottom)
        delta = -delta;
    const int size = std::max(MinSize, StartSize + delta);
    TSkControl* t = TSkControl::Of(Target);
    if (Vertical())
        t->SetWidth(size);
    else
        t->SetHeight(size);
}

void TSkSplitter::mouseReleaseEvent(QMouseEvent*) {
    Target = nullptr;
}

void TSkSplitter::paintEvent(QPaintEvent*) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
