// The image strip (type list_img): thumbnails from a list file whose picks run the strip's
// action with the item's target.
#include "controls/skButton.h"
#include "controls/skControl.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skListImg.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* s = new TListImg(parent);
    s->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    return s;
}

// The button's click goes to the strip instead of running the button's action.
QAbstractButton* takeButton(TSkWindowContext& e, const QString& name) {
    TSkButton* b = e.Registry().Find<TSkButton>(name);
    if (b)
        QObject::disconnect(b, &QAbstractButton::clicked, &e, nullptr);
    return b;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* s = static_cast<TListImg*>(w);
    TStripList& strip = s->Strip();
    if (IsKey(key, "anchor"))
        properties::ApplySharedKey(w, key, value, nullptr);
    else if (IsKey(key, "action"))
        strip.ActionPrefix = value;
    else if (IsKey(key, "color"))
        s->SetBackground(properties::KeyColor(value));
    else if (IsKey(key, "center"))
        strip.Center = ParseBool(value, false);
    else if (IsKey(key, "scroll"))
        s->SetScroll(ParseBool(value, false));
    else if (IsKey(key, "load"))
        s->LoadStrip(value);
    else if (IsKey(key, "next_button")) {
        if (QAbstractButton* b = takeButton(e, value))
            s->SetNextButton(b);
    } else if (IsKey(key, "prev_button")) {
        if (QAbstractButton* b = takeButton(e, value))
            s->SetPrevButton(b);
    } else if (IsKey(key, "next_gif")) {
        strip.NextPicture = StarField(value, 1);
        strip.NextEndPicture = StarField(value, 2);
    } else if (IsKey(key, "prev_gif")) {
        strip.PrevPicture = StarField(value, 1);
        strip.PrevStartPicture = StarField(value, 2);
    }
}

// Keys after `load` (arrows, centring) show too, and the linked buttons start as the
// items loaded allow, whichever came first in the section.
void renderNow(TSkWindowContext&, QWidget* w) {
    auto* s = static_cast<TListImg*>(w);
    s->RenderStrip();
    s->UpdateArrowButtons();
}

} // namespace

extern const TKindModule ListImgKind = {
    .Kind = TKind::ListImg,
    .Make = make,
    .Prepare = renderNow,
    .ApplyKey = applyKey,
};
