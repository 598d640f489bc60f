// The animated picture (type gif): read through the virtual file access, it animates at
// once; it may drag the window.
#include "controls/skGif.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TSkGif(parent);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (IsKey(key, "load"))
        static_cast<TSkGif*>(w)->LoadGif(value);
}

} // namespace

extern const TKindModule GifKind = {
    .Kind = TKind::Gif,
    .Make = make,
    .Prepare = properties::DragWhenMoving, // after its keys, whichever they were
    .ApplyKey = applyKey,
};
