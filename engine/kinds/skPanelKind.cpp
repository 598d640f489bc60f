// The panel (type panel): a skinned container with percentage sizes and centring; a double
// click runs its action.
#include "controls/skControl.h"
#include "controls/skPanel.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* p = new TSkPanel(parent);
    SkCtl(p)->SetSkinObject(QStringLiteral("default"));
    QObject::connect(p, &TSkPanel::DoubleClicked, &e, [&e, p] { e.OnControlClick(p); });
    return p;
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TSkPanel*>(w);
    if (IsKey(key, "visible_ex")) {
        if (ParseBool(value, true))
            p->ToggleVisible();
    } else if (IsKey(key, "anchor") || IsKey(key, "action")) {
        properties::ApplySharedKey(w, key, value, &p->Action);
    } else if (IsKey(key, "min_width")) {
        SkCtl(w)->SetMinWidth(StrToInt(value));
    } else if (IsKey(key, "max_width")) {
        SkCtl(w)->SetMaxWidth(StrToInt(value));
    } else if (IsKey(key, "min_height")) {
        SkCtl(w)->SetMinHeight(StrToInt(value));
    } else if (IsKey(key, "caption")) {
        p->SetCaption(value);
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
    }
}

// A panel shows no caption of its own, whatever its keys.
void afterKeys(TSkWindowContext& e, QWidget* w) {
    static_cast<TSkPanel*>(w)->SetCaption(QString());
    properties::DragWhenMoving(e, w);
}

// width and height may be percentages of the parent.
bool commonKey(QWidget* w, const QString& key, const QString& value) {
    auto* p = static_cast<TSkPanel*>(w);
    if (IsKey(key, "width"))
        p->SetWidthText(value);
    else if (IsKey(key, "height"))
        p->SetHeightText(value);
    else
        return false;
    return true;
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    a.Command = static_cast<TSkPanel*>(control)->Action;
    return true;
}

void windowSized(QObject* o) {
    auto* p = static_cast<TSkPanel*>(o);
    if (p->CenterHorz || p->CenterVert)
        p->Recenter();
}

void panelShowOrHide(TCommandCall& c) {
    if (TSkPanel* p = c.Engine.Registry().Find<TSkPanel>(c.A0))
        p->ToggleVisible();
}

const TCommandRow Commands[] = {
    {"panel_show_or_hide", panelShowOrHide},
};

} // namespace

extern const TKindModule PanelKind = {
    .Kind = TKind::Panel,
    .Make = make,
    .Prepare = afterKeys,
    .ApplyKey = applyKey,
    .CommonKey = commonKey,
    .Click = click,
    .WindowSized = windowSized,
    .Commands = Commands,
};
