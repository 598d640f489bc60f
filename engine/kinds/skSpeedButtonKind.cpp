// The speed button (type sp_button): a tool button with a glyph, a toggle state and an
// optional drop-down menu; its click runs its action, placed under the button.
#include "controls/skControl.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "engine/kinds/skTreeKind.h"
#include "engine/skDispatch.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* b = new TSkSpeedButton(parent);
    // The signal ends in the same OnControlClick that the click_spbut command calls, so mouse and
    // command share one path. The connection goes away with the button or the window context.
    QObject::connect(b, &QAbstractButton::clicked, &e, [&e, b] { e.OnControlClick(b); });
    SkCtl(b)->SetSkinObject(QStringLiteral("default"));
    return b;
}

// Blanks a caption that merely repeats the object's name. The comparison is exact and
// case-sensitive: for a button named "b1" the caption "b1" is cleared, while "B1" stays.
void clearCaptionEqualToName(TSkWindowContext&, QWidget* w) {
    if (SkCtl(w)->Caption() == w->objectName())
        SkCtl(w)->SetCaption(QString());
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkSpeedButton*>(w);
    // A key taken by the shared handler must not reach the chain below, hence the early return.
    if (properties::ApplySharedKey(w, key, value, &b->Action))
        return;
    if (IsKey(key, "bmp")) {
        b->LoadGlyph(value);
    } else if (IsKey(key, "transparent")) {
        SkCtl(w)->SetTransparent(ParseBool(value, true));
    } else if (IsKey(key, "hint_down")) {
        b->HintDown = value;
    } else if (IsKey(key, "hint_up")) {
        b->HintUp = value;
    } else if (IsKey(key, "caption")) {
        SkCtl(w)->SetCaption(value);
    } else if (IsKey(key, "group")) {
        b->SetGroupIndex(StrToInt(value));
    } else if (IsKey(key, "but_next_tree") || IsKey(key, "but_prev_tree")) {
        // The link is made only if the tree can be found at this moment. The key then picks the
        // side: but_next_tree passes true, but_prev_tree passes false.
        if (TSkTree* t = FindTree(e, value))
            SetTreeButton(t, b, IsKey(key, "but_next_tree"));
    } else if (IsKey(key, "down")) {
        // Pressed and the drawn state are two separate things; set both together, as spbuttonDown
        // also does, or they drift apart.
        b->Pressed = ParseBool(value, false);
        b->SetDown(b->Pressed);
    } else if (IsKey(key, "font")) {
        properties::ApplyFont(w, value);
    } else if (IsKey(key, "menu")) {
        // The menu has to be registered before this key is applied, otherwise the button stays
        // without a drop-down. The build order takes pop-up menus out ahead of the other controls.
        if (TSkPopMenu* m = e.Registry().Find<TSkPopMenu>(value))
            b->SetDropDownMenu(m);
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
    }
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* b = static_cast<TSkSpeedButton*>(control);
    a.Command = b->Action;
    // The request is given its position from the button, so that what the action opens can be
    // placed by it.
    dispatch::PlaceAt(a, b);
    return true;
}

// Calls the engine directly instead of going through the button, so the clicked signal is not
// emitted for it.
void clickSpBut(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0))
        c.Engine.OnControlClick(b);
}

// Sets an explicit state from A1, unlike sbutton_down, which flips the present one and reads no
// second argument.
void spbuttonDown(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0)) {
        b->Pressed = ParseBool(c.A1, true);
        b->SetDown(b->Pressed);
    }
}

void spbuttonShowOrHide(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0))
        b->ToggleVisible();
}

void sbuttonDown(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0))
        b->ToggleDown();
}

// Two names differ by one letter and are not aliases: spbutton_down sets a state, sbutton_down
// toggles it.
const TCommandRow Commands[] = {
    {"click_spbut", clickSpBut},
    {"spbutton_down", spbuttonDown},
    {"spbutton_show_or_hide", spbuttonShowOrHide},
    {"sbutton_down", sbuttonDown},
};

} // namespace

extern const TKindModule SpeedButtonKind = {
    .Kind = TKind::SpButton,
    .Make = make,
    .Prepare = clearCaptionEqualToName,
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
