// The push button (type button): its click runs its action, placed under the button.
#include "controls/skButton.h"
#include "controls/skControl.h"
#include "controls/skWindowValues.h"
#include "engine/skDispatch.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* b = new TSkButton(parent);
    QObject::connect(b, &QAbstractButton::clicked, &e, [&e, b] { e.OnControlClick(b); });
    SkCtl(b)->SetSkinObject(QStringLiteral("default"));
    return b;
}

void clearCaptionEqualToName(TSkWindowContext&, QWidget* w) {
    if (SkCtl(w)->Caption() == w->objectName())
        SkCtl(w)->SetCaption(QString());
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkButton*>(w);
    if (properties::ApplySharedKey(w, key, value, &b->Action))
        return;
    if (IsKey(key, "text_align"))
        b->SetTextAlign(TextAlignToQt(ParseTextAlign(value)));
    else if (IsKey(key, "transparent"))
        SkCtl(w)->SetTransparent(ParseBool(value, true));
    else if (IsKey(key, "word_wrap"))
        b->SetWordWrap(ParseBool(value, false));
    else if (IsKey(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (IsKey(key, "font"))
        properties::ApplyFont(w, value);
    else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
        properties::ApplySkinLink(e, w, value);
    }
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* b = static_cast<TSkButton*>(control);
    a.Command = b->Action;
    dispatch::PlaceAt(a, b);
    return true;
}

void clickBut(TCommandCall& c) {
    if (TSkButton* b = c.Engine.Registry().Find<TSkButton>(c.A0))
        c.Engine.OnControlClick(b);
}

void buttonShowOrHide(TCommandCall& c) {
    if (TSkButton* b = c.Engine.Registry().Find<TSkButton>(c.A0))
        b->ToggleVisible();
}

const TCommandRow Commands[] = {
    {"click_but", clickBut},
    {"button_show_or_hide", buttonShowOrHide},
};

} // namespace

extern const TKindModule ButtonKind = {
    .Kind = TKind::Button,
    .Make = make,
    .Prepare = clearCaptionEqualToName,
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
