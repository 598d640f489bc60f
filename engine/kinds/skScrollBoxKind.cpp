// The scrolling box (type scroll_box): a container whose children sit on an inner area that
// grows to hold them.
#include "controls/skControl.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skScrollBox.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* s = new TTeScrollBox(parent);
    SkCtl(s)->SetSkinObject(QStringLiteral("default"));
    return s;
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "color"))
        SkCtl(w)->SetColor(properties::KeyColor(value));
    else if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

void windowSized(QObject* o) {
    static_cast<TTeScrollBox*>(o)->FitContents();
}

} // namespace

extern const TKindModule ScrollBoxKind = {
    .Kind = TKind::ScrollBox,
    .Make = make,
    .ApplyKey = applyKey,
    .WindowSized = windowSized,
};
