// The picture frame (type pic): skinned, it may drag the window.
#include "controls/skPic.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TSkPic(parent);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

} // namespace

extern const TKindModule PicKind = {
    .Kind = TKind::Pic,
    .Make = make,
    .Prepare = properties::DragWhenMoving, // after its keys, whichever they were
    .ApplyKey = applyKey,
};
