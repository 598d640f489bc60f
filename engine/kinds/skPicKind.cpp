// The pictures: the picture frame (type pic), which shows what its skin object draws, and
// the animated picture (type gif), read through the virtual file access and animated at
// once. Either may drag the window.
#include "controls/skGif.h"
#include "controls/skPic.h"
#include "controls/skWindowValues.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

template <class W> QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new W(parent);
}

void applyPicKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

void applyGifKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "anchor"))
        ApplyAnchorText(w, value);
    else if (IsKey(key, "load"))
        static_cast<TSkGif*>(w)->LoadGif(value);
}

} // namespace

extern const TKindModule PicKind = {
    .Kind = TKind::Pic,
    .Make = make<TSkPic>,
    .Prepare = properties::DragWhenMoving, // after its keys, whichever they were
    .ApplyKey = applyPicKey,
};

extern const TKindModule GifKind = {
    .Kind = TKind::Gif,
    .Make = make<TSkGif>,
    .Prepare = properties::DragWhenMoving,
    .ApplyKey = applyGifKey,
};
