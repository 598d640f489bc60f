/*
 * Keeps one inner widget inside a scroll area and recomputes its size from the visible children on
 * every resize event. Automatic resizing is off, so that computed size stands and the scroll bars
 * follow it.
 */
#include "engine/skScrollBox.h"

#include "controls/skFocusRing.h"

#include <QResizeEvent>

TTeScrollBox::TTeScrollBox(QWidget* parent) : QScrollArea(parent), Inner(new QWidget) {
    Inner->setObjectName(QStringLiteral("contents"));
    setWidget(Inner);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // It takes the focus to scroll by keys; the skins draw no focus for it.
    TSkFocusRing::Want(this);
}

void TTeScrollBox::FitContents() {
    QRect reach;
    for (QObject* o : Inner->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
            reach |= w->geometry();
    const QSize view = viewport()->size();
    // QRect::right() is left + width - 1, hence the + 1; with no visible child the empty rectangle
    // gives 0 and the viewport size wins.
    Inner->resize(std::max(view.width(), reach.right() + 1),
                  std::max(view.height(), reach.bottom() + 1));
}

void TTeScrollBox::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    FitContents();
}
