#include "controls/skButton.h"

#include "controls/skControl.h"

TSkButton::TSkButton(QWidget* parent) : QPushButton(parent) {
    TSkControl* c = TSkControl::Of(this);
    c->SetShowHint(true);
    c->SetTransparent(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    c->RefreshSkin();
}

void TSkButton::ToggleVisible() {
    TSkControl* c = TSkControl::Of(this);
    c->SetVisible(!c->Visible());
}

void TSkButton::SetWordWrap(bool v) {
    FWordWrap = v;
    setProperty("wordWrap", v);
}

void TSkButton::SetTextAlign(Qt::Alignment a) {
    const char* align = (a & Qt::AlignLeft) ? "left" : (a & Qt::AlignRight) ? "right" : "center";
    setProperty("textAlign", QLatin1String(align));
    TSkControl::Of(this)->RefreshSkin();
}
