#include "controls/skSpeedButton.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "controls/skControl.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>

TSkSpeedButton::TSkSpeedButton(QWidget* parent) : QToolButton(parent) {
    TSkControl* c = TSkControl::Of(this);
    c->SetShowHint(true);
    c->SetTransparent(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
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
