// The track bar (type track_bar): a skinned slider that starts at 0.
#include "controls/skControl.h"
#include "controls/skTrackBar.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* t = new TSkTrackBar(parent);
    // The position is set while the widget is being made, before any key of its section can be
    // applied.
    t->SetPosition(0);
    SkCtl(t)->SetSkinObject(QStringLiteral("default"));
    return t;
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* t = static_cast<TSkTrackBar*>(w);
    // The order of the operands matters: the shared handler runs for every key, and the skin test
    // is reached only when it returns false.
    if (!properties::ApplySharedKey(w, key, value, &t->Action) && IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

} // namespace

extern const TKindModule TrackBarKind = {
    .Kind = TKind::TrackBar,
    .Make = make,
    .ApplyKey = applyKey,
};
