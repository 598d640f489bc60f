// The splitter (type split): a skinned bar that can be shown and hidden in place.
#include "controls/skControl.h"
#include "controls/skSplitter.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* s = new TSkSplitter(parent);
    // Sets the skin object a splitter has when its section names none; a skin key replaces it.
    SkCtl(s)->SetSkinObject(QStringLiteral("default"));
    return s;
}

// Action is stored directly and the shared handler is not called, so other shared keys, such as
// anchor, have no effect on a splitter.
void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* s = static_cast<TSkSplitter*>(w);
    if (IsKey(key, "action"))
        s->Action = value;
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

// A0 is looked up among splitters only; an unknown name leaves everything as it is.
void splitShowOrHide(TCommandCall& c) {
    if (TSkSplitter* s = c.Engine.Registry().Find<TSkSplitter>(c.A0))
        s->ToggleVisible();
}

const TCommandRow Commands[] = {
    {"split_show_or_hide", splitShowOrHide},
};

} // namespace

extern const TKindModule SplitterKind = {
    .Kind = TKind::Split,
    .Make = make,
    .ApplyKey = applyKey,
    .Commands = Commands,
};
