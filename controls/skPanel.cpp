/*
 * Sizes, centres and toggles a panel inside its parent, and paints an optional caption over it.
 * The sizing part is a mixin that reaches its widget through Self and applies geometry through
 * that widget's TSkControl. Percentages persist, so ApplyPercentSize can run again after the
 * parent changes, while pixel sizes are set once.
 */
#include "controls/skPanel.h"

#include "controls/skControl.h"
#include "controls/skUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

void ToggleVisibleKeepingPosition(QWidget* w, int& savedLeft, int& savedTop) {
    TSkControl* c = TSkControl::Of(w);
    if (c->Visible()) {
        // The place is taken before hiding and given back after showing; the size is left as it is
        // at that moment.
        savedLeft = c->Left();
        savedTop = c->Top();
    }
    c->SetVisible(!c->Visible());
    if (c->Visible())
        c->SetBounds(savedLeft, savedTop, c->Width(), c->Height());
}

void TSkPanelSizing::SetWidthText(const QString& text) {
    const qsizetype pc = text.indexOf(QLatin1Char('%'));
    if (pc >= 0) {
        // Text after the percent sign is ignored. The call below applies both axes, so a height
        // percentage set earlier is renewed too.
        WidthPercent = skutil::ToInt(text.left(pc));
        ApplyPercentSize();
    } else {
        TSkControl::Of(Self)->SetWidth(skutil::ToInt(text));
    }
}

void TSkPanelSizing::SetHeightText(const QString& text) {
    const qsizetype pc = text.indexOf(QLatin1Char('%'));
    if (pc >= 0) {
        HeightPercent = skutil::ToInt(text.left(pc));
        ApplyPercentSize();
    } else {
        TSkControl::Of(Self)->SetHeight(skutil::ToInt(text));
    }
}

void TSkPanelSizing::ApplyPercentSize() {
    TSkControl* c = TSkControl::Of(Self);
    if (!c->Parent())
        return;
    const int pw = c->ParentClientWidth(), ph = c->ParentClientHeight();
    // The division comes first: a client width of 1050 at 50 percent gives 10 * 50 = 500, not 525.
    if (WidthPercent != 0 && pw != 0)
        c->SetWidth(pw / 100 * WidthPercent);
    if (HeightPercent != 0 && ph != 0)
        c->SetHeight(ph / 100 * HeightPercent);
}

void TSkPanelSizing::DerivePercentSize() {
    QWidget* p = Self->parentWidget();
    if (!p)
        return;
    // Works from the parent's outer width, where ApplyPercentSize uses the client width. A panel
    // of 500 in a parent of 1050 gives 500 / 10 = 50; the test keeps the divisor from being zero.
    if (WidthPercent != 0 && p->width() / 100 != 0)
        WidthPercent = Self->width() / (p->width() / 100);
    if (HeightPercent != 0 && p->height() / 100 != 0)
        HeightPercent = Self->height() / (p->height() / 100);
}

void TSkPanelSizing::SetCenterHorz(bool v) {
    CenterHorz = v;
    if (v)
        Recenter();
}

void TSkPanelSizing::SetCenterVert(bool v) {
    CenterVert = v;
    if (v)
        Recenter();
}

void TSkPanelSizing::Recenter() {
    QWidget* p = Self->parentWidget();
    if (!p || !(CenterHorz || CenterVert))
        return;
    TSkControl* c = TSkControl::Of(Self);
    // An axis without its flag keeps this present position.
    int left = c->Left(), top = c->Top();
    // Integer halves, rounding toward zero like the platform's div.
    if (CenterHorz)
        left = (p->width() - c->Width()) / 2;
    if (CenterVert)
        top = (p->height() - c->Height()) / 2;
    // A panel larger than its parent gets a negative offset: (100 - 151) / 2 = -25.
    c->SetBounds(left, top, c->Width(), c->Height());
}

void TSkPanelSizing::ToggleVisible() {
    ToggleVisibleKeepingPosition(Self, SavedLeft, SavedTop);
}

TSkPanel::TSkPanel(QWidget* parent) : QFrame(parent), TSkPanelSizing(this) {
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setAttribute(Qt::WA_StyledBackground, true);
    TSkControl::Of(this);
}

void TSkPanel::SetCaption(const QString& c) {
    FCaption = c;
    update();
}

void TSkPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    QFrame::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void TSkPanel::paintEvent(QPaintEvent* e) {
    // The base class paints first so that the caption lies on top of the frame.
    QFrame::paintEvent(e);
    if (FCaption.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}
