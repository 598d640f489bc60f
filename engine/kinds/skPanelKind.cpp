// The panels: the panel (type panel), a skinned container, and the parent panel (type
// parent_panel), an unskinned one of its colour whose percentage sizes follow the window's
// frame. Both take percentage sizes and centring, and a double click runs their action.
#include "controls/skControl.h"
#include "controls/skPanel.h"
#include "controls/skParentPanel.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

// What both panels do; P is TSkPanel or TParentPanel.

template <class P> void bindDoubleClick(TSkWindowContext& e, P* p) {
    QObject::connect(p, &P::DoubleClicked, &e, [&e, p] { e.OnControlClick(p); });
}

// The keys both read; false: not one of them.
template <class P> bool panelKey(QWidget* w, const QString& key, const QString& value) {
    if (IsKey(key, "anchor") || IsKey(key, "action"))
        properties::ApplySharedKey(w, key, value, &static_cast<P*>(w)->Action);
    else if (IsKey(key, "min_width"))
        SkCtl(w)->SetMinWidth(StrToInt(value));
    else if (IsKey(key, "max_width"))
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    else if (IsKey(key, "min_height"))
        SkCtl(w)->SetMinHeight(StrToInt(value));
    else
        return false;
    return true;
}

// width and height may be percentages of the parent.
template <class P> bool commonKey(QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<P*>(w);
    if (IsKey(key, "width"))
        p->SetWidthText(value);
    else if (IsKey(key, "height"))
        p->SetHeightText(value);
    else
        return false;
    return true;
}

template <class P> bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    a.Command = static_cast<P*>(control)->Action;
    return true;
}

template <class P> void recenter(QObject* o) {
    auto* p = static_cast<P*>(o);
    if (p->CenterHorz || p->CenterVert)
        p->Recenter();
}

template <class P> void showOrHide(TCommandCall& c) {
    if (P* p = c.Engine.Registry().Find<P>(c.A0))
        p->ToggleVisible();
}

// --- the panel

QWidget* makePanel(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* p = new TSkPanel(parent);
    SkCtl(p)->SetSkinObject(QStringLiteral("default"));
    bindDoubleClick(e, p);
    return p;
}

void applyPanelKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TSkPanel*>(w);
    if (panelKey<TSkPanel>(w, key, value))
        return;
    if (IsKey(key, "visible_ex")) {
        if (ParseBool(value, true))
            p->ToggleVisible();
    } else if (IsKey(key, "caption")) {
        p->SetCaption(value);
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
    }
}

// A panel shows no caption of its own, whatever its keys.
void afterPanelKeys(TSkWindowContext& e, QWidget* w) {
    static_cast<TSkPanel*>(w)->SetCaption(QString());
    properties::DragWhenMoving(e, w);
}

const TCommandRow PanelCommands[] = {
    {"panel_show_or_hide", showOrHide<TSkPanel>},
};

// --- the parent panel

QWidget* makeParentPanel(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TParentPanel(parent);
}

void afterParentPanelKeys(TSkWindowContext& e, QWidget* w) {
    bindDoubleClick(e, static_cast<TParentPanel*>(w));
    // Its section always holds keys its table lacks (type at least), each of which binds it.
    properties::DragWhenMoving(e, w);
}

void applyParentPanelKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (panelKey<TParentPanel>(w, key, value))
        return;
    if (IsKey(key, "color")) {
        SkCtl(w)->SetColor(properties::KeyColor(value));
        w->update();
    }
}

void parentPanelSized(QObject* o) {
    recenter<TParentPanel>(o);
    static_cast<TParentPanel*>(o)->ApplyPercentSize();
}

void parentPanelFrameResized(QObject* o) {
    static_cast<TParentPanel*>(o)->DerivePercentSize();
}

const TCommandRow ParentPanelCommands[] = {
    {"parpanel_show_or_hide", showOrHide<TParentPanel>},
};

} // namespace

extern const TKindModule PanelKind = {
    .Kind = TKind::Panel,
    .Make = makePanel,
    .Prepare = afterPanelKeys,
    .ApplyKey = applyPanelKey,
    .CommonKey = commonKey<TSkPanel>,
    .Click = click<TSkPanel>,
    .WindowSized = recenter<TSkPanel>,
    .Commands = PanelCommands,
};

extern const TKindModule ParentPanelKind = {
    .Kind = TKind::ParentPanel,
    .Make = makeParentPanel,
    .Prepare = afterParentPanelKeys,
    .ApplyKey = applyParentPanelKey,
    .CommonKey = commonKey<TParentPanel>,
    .Click = click<TParentPanel>,
    .WindowSized = parentPanelSized,
    .FrameResized = parentPanelFrameResized,
    .Commands = ParentPanelCommands,
};
