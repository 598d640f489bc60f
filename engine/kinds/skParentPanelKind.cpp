// The parent panel (type parent_panel): an unskinned container with percentage sizes that
// follow the window's frame; a double click runs its action.
#include "controls/skControl.h"
#include "controls/skParentPanel.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"

using properties::IsKey;

namespace {

// Only the parent is passed on; the window context and the string argument are left unnamed
// because this kind needs neither at creation.
QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TParentPanel(parent);
}

void bindDoubleClick(TSkWindowContext& e, QWidget* w) {
    // The cast is unchecked, here and in the other hooks: it holds only while they are given
    // widgets that this table's own Make created.
    auto* p = static_cast<TParentPanel*>(w);
    // With the window context as the connection's context object, Qt drops the connection when
    // either side is destroyed, so the captured reference and pointer are not used after that.
    QObject::connect(p, &TParentPanel::DoubleClicked, &e, [&e, p] { e.OnControlClick(p); });
    // Its section always holds keys its table lacks (type at least), each of which binds it.
    properties::DragWhenMoving(e, w);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TParentPanel*>(w);
    // Just these two keys are forwarded to the shared handler, which gets the address of Action to
    // write the command into. A key that no branch matches is ignored.
    if (IsKey(key, "anchor") || IsKey(key, "action")) {
        properties::ApplySharedKey(w, key, value, &p->Action);
    } else if (IsKey(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "max_width")) {
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    } else if (IsKey(key, "color")) {
        SkCtl(w)->SetColor(properties::KeyColor(value));
        p->update();
    }
}

// width and height may be percentages of the parent.
bool commonKey(QWidget* w, const QString& key, const QString& value) {
    // The value is handed over as text, unconverted, since "50%" would lose its meaning as a plain
    // number. The result tells the caller whether the key was taken here.
    auto* p = static_cast<TParentPanel*>(w);
    if (IsKey(key, "width"))
        p->SetWidthText(value);
    else if (IsKey(key, "height"))
        p->SetHeightText(value);
    else
        return false;
    return true;
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    // The action is copied as it stands, and the click counts as handled even when the action is
    // empty.
    a.Command = static_cast<TParentPanel*>(control)->Action;
    return true;
}

void windowSized(QObject* o) {
    auto* p = static_cast<TParentPanel*>(o);
    // One centred direction is enough to recentre. Recentring comes before the percentage sizes
    // are applied.
    if (p->CenterHorz || p->CenterVert)
        p->Recenter();
    p->ApplyPercentSize();
}

// The opposite direction to windowSized: the percentages are worked out again instead of being
// applied.
void frameResized(QObject* o) {
    static_cast<TParentPanel*>(o)->DerivePercentSize();
}

// A0 names the panel; when no parent panel is found under it, the command does nothing.
void parpanelShowOrHide(TCommandCall& c) {
    if (TParentPanel* p = c.Engine.Registry().Find<TParentPanel>(c.A0))
        p->ToggleVisible();
}

const TCommandRow Commands[] = {
    {"parpanel_show_or_hide", parpanelShowOrHide},
};

} // namespace

extern const TKindModule ParentPanelKind = {
    .Kind = TKind::ParentPanel,
    .Make = make,
    .Prepare = bindDoubleClick,
    .ApplyKey = applyKey,
    .CommonKey = commonKey,
    .Click = click,
    .WindowSized = windowSized,
    .FrameResized = frameResized,
    .Commands = Commands,
};
