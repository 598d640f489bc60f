#include "controls/skSpeedButton.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"
#include "controls/skFocusRing.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TSkSpeedButton::TSkSpeedButton(QWidget* parent) : QToolButton(parent) {
    TSkControl* c = TSkControl::Of(this);
    c->SetShowHint(true);
    c->SetTransparent(true);
    setAutoRaise(true);
    // Reached by Tab, not taken by a click: the mouse leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    TSkFocusRing::Want(this);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Space presses and releases the button (the platform's way); Return and Enter click it.
void TSkSpeedButton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == 0) {
        if (!e->isAutoRepeat())
            animateClick();
        e->accept();
        return;
    }
    QToolButton::keyPressEvent(e);
}

void TSkSpeedButton::LoadGlyph(const QString& path) {
    QImage img;
    if (PackFileExists(path)) {
        TPack pack(path);
        img.loadFromData(pack.bytes());
    }
    if (img.isNull())
        return;
    setIcon(QIcon(QPixmap::fromImage(img)));
    setIconSize(img.size());
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

bool TSkSpeedButton::Down() const {
    return isCheckable() ? isChecked() : isDown();
}

void TSkSpeedButton::SetDown(bool v) {
    if (v)
        setCheckable(true);
    if (isCheckable())
        setChecked(v);
    if (v && FGroup != 0 && parentWidget()) {
        for (auto* b :
             parentWidget()->findChildren<TSkSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b != this && b->FGroup == FGroup && b->Down())
                b->setChecked(false);
    }
}

void TSkSpeedButton::SetGroupIndex(int g) {
    FGroup = g;
    setCheckable(g != 0 || isChecked());
}

void TSkSpeedButton::nextCheckState() {
    // A grouped button stays down when clicked again and pushes its group fellows up.
    if (FGroup != 0)
        SetDown(true);
    else
        QToolButton::nextCheckState();
}

void TSkSpeedButton::ToggleDown() {
    Pressed = !Pressed;
    SetDown(Pressed);
    UpdateHint();
}

void TSkSpeedButton::UpdateHint() {
    TSkControl* c = TSkControl::Of(this);
    if (!HintDown.isEmpty() && Down())
        c->SetHint(HintDown);
    else if (!HintUp.isEmpty() && !Down())
        c->SetHint(HintUp);
}

void TSkSpeedButton::ToggleVisible() {
    TSkControl* c = TSkControl::Of(this);
    c->SetVisible(!c->Visible());
}

void TSkSpeedButton::SetDropDownMenu(QMenu* menu) {
    setMenu(menu);
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

namespace {
// The caption `opt` would paint in a button of `width`: the style's frame, padding and glyph
// come off the width, and a caption wider than the rest ends in "…" instead of being cut
// at both ends.
QString FittedCaption(const QToolButton* b, const QStyleOptionToolButton& opt) {
    QStyleOptionToolButton bare = opt;
    bare.text.clear();
    const int height = b->fontMetrics().height();
    const int frame =
        b->style()->sizeFromContents(QStyle::CT_ToolButton, &bare, QSize(0, height), b).width();
    // A style sheet's tool button asks 3 pixels more than it draws its label short of.
    int room = b->width() - frame + (b->style()->inherits("QStyleSheetStyle") ? 3 : 0);
    if (opt.toolButtonStyle == Qt::ToolButtonTextBesideIcon && !opt.icon.isNull())
        room -= opt.iconSize.width() + 4;
    if (b->fontMetrics().horizontalAdvance(opt.text) <= room)
        return opt.text;
    return b->fontMetrics().elidedText(opt.text, Qt::ElideRight, std::max(0, room));
}
} // namespace

QString TSkSpeedButton::ShownCaption() const {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    return FittedCaption(this, opt);
}

void TSkSpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    if (toolButtonStyle() != Qt::ToolButtonIconOnly)
        opt.text = FittedCaption(this, opt);
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}
