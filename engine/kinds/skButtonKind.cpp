// The buttons: the push button (type button) and the speed button (type sp_button), a tool
// button with a glyph, a toggle state and an optional drop-down menu. A click on either runs
// its action, placed under the button.
#include "controls/skButton.h"
#include "controls/skControl.h"
#include "controls/skPopMenu.h"
#include "controls/skSpeedButton.h"
#include "controls/skWindowValues.h"
#include "engine/kinds/skTreeKind.h"
#include "engine/skDispatch.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

// What both buttons do; B is TSkButton or TSkSpeedButton.

template <class B> QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* b = new B(parent);
    // With the engine as the connection's context object, Qt drops the connection when either the
    // engine or the button is destroyed, so the captured reference is not used after that.
    QObject::connect(b, &QAbstractButton::clicked, &e, [&e, b] { e.OnControlClick(b); });
    SkCtl(b)->SetSkinObject(QStringLiteral("default"));
    return b;
}

// Blanks a caption identical to the object name, so that the name is not shown as the button's
// label; any other caption stays.
void clearCaptionEqualToName(TSkWindowContext&, QWidget* w) {
    if (SkCtl(w)->Caption() == w->objectName())
        SkCtl(w)->SetCaption(QString());
}

// The keys both read; false: not one of them.
template <class B> bool buttonKey(QWidget* w, const QString& key, const QString& value) {
    // The shared keys get the first try and receive the address of this button's own Action to
    // fill. A true result tells the caller to stop looking.
    if (properties::ApplySharedKey(w, key, value, &static_cast<B*>(w)->Action))
        return true;
    if (IsKey(key, "transparent"))
        SkCtl(w)->SetTransparent(ParseBool(value, true));
    else if (IsKey(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (IsKey(key, "font"))
        properties::ApplyFont(w, value);
    else
        return false;
    return true;
}

// Runs nothing itself: it copies the button's command into the action, has PlaceAt position it by
// the button, and returns true for the caller to go on.
template <class B> bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* b = static_cast<B*>(control);
    a.Command = b->Action;
    dispatch::PlaceAt(a, b);
    return true;
}

// Takes the same OnControlClick path as a user's click, but without emitting the clicked signal. A
// name that finds no button does nothing.
template <class B> void clickButton(TCommandCall& c) {
    if (B* b = c.Engine.Registry().Find<B>(c.A0))
        c.Engine.OnControlClick(b);
}

template <class B> void showOrHide(TCommandCall& c) {
    if (B* b = c.Engine.Registry().Find<B>(c.A0))
        b->ToggleVisible();
}

// --- the push button

void applyButtonKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkButton*>(w);
    // The common keys are handled first; a key that neither buttonKey nor the chain below knows is
    // ignored without a message.
    if (buttonKey<TSkButton>(w, key, value))
        return;
    if (IsKey(key, "text_align")) {
        b->SetTextAlign(TextAlignToQt(ParseTextAlign(value)));
    } else if (IsKey(key, "word_wrap")) {
        b->SetWordWrap(ParseBool(value, false));
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
        properties::ApplySkinLink(e, w, value);
    }
}

const TCommandRow ButtonCommands[] = {
    {"click_but", clickButton<TSkButton>},
    {"button_show_or_hide", showOrHide<TSkButton>},
};

// --- the speed button

void applySpeedButtonKey(TSkWindowContext& e, QWidget* w, const QString& key,
                         const QString& value) {
    auto* b = static_cast<TSkSpeedButton*>(w);
    if (buttonKey<TSkSpeedButton>(w, key, value))
        return;
    if (IsKey(key, "bmp")) {
        b->LoadGlyph(value);
    } else if (IsKey(key, "hint_down")) {
        b->HintDown = value;
    } else if (IsKey(key, "hint_up")) {
        b->HintUp = value;
    } else if (IsKey(key, "group")) {
        b->SetGroupIndex(StrToInt(value));
    } else if (IsKey(key, "but_next_tree") || IsKey(key, "but_prev_tree")) {
        // One branch serves both keys: the last argument is true for but_next_tree and false for
        // but_prev_tree. An unknown tree leaves the button unattached.
        if (TSkTree* t = FindTree(e, value))
            SetTreeButton(t, b, IsKey(key, "but_next_tree"));
    } else if (IsKey(key, "down")) {
        // Pressed and the button's down state are set together, here and in spbuttonDown, so that
        // the two agree.
        b->Pressed = ParseBool(value, false);
        b->SetDown(b->Pressed);
    } else if (IsKey(key, "menu")) {
        // The menu is looked up once, while the key is applied, so it must already be registered
        // by then; otherwise the key has no effect.
        if (TSkPopMenu* m = e.Registry().Find<TSkPopMenu>(value))
            b->SetDropDownMenu(m);
    } else if (IsKey(key, "skin")) {
        // Only the skin object is applied here, whereas the push button also applies a skin link.
        properties::ApplySkinObject(w, value);
    }
}

// Sets the state given in the second argument, whatever the state was before.
void spbuttonDown(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0)) {
        b->Pressed = ParseBool(c.A1, true);
        b->SetDown(b->Pressed);
    }
}

void sbuttonDown(TCommandCall& c) {
    if (TSkSpeedButton* b = c.Engine.Registry().Find<TSkSpeedButton>(c.A0))
        b->ToggleDown();
}

// Two names differ by one letter: spbutton_down sets the state from its argument, while
// sbutton_down flips the current state and reads no second argument.
const TCommandRow SpeedButtonCommands[] = {
    {"click_spbut", clickButton<TSkSpeedButton>},
    {"spbutton_down", spbuttonDown},
    {"spbutton_show_or_hide", showOrHide<TSkSpeedButton>},
    {"sbutton_down", sbuttonDown},
};

} // namespace

// A const object at namespace scope is local to its source file unless declared extern, so the
// keyword is what lets other files link to this table. The designated initializers must follow the
// order of the fields in TKindModule.
extern const TKindModule ButtonKind = {
    .Kind = TKind::Button,
    .Make = make<TSkButton>,
    .Prepare = clearCaptionEqualToName,
    .ApplyKey = applyButtonKey,
    .Click = click<TSkButton>,
    .Commands = ButtonCommands,
};

extern const TKindModule SpeedButtonKind = {
    .Kind = TKind::SpButton,
    .Make = make<TSkSpeedButton>,
    .Prepare = clearCaptionEqualToName,
    .ApplyKey = applySpeedButtonKey,
    .Click = click<TSkSpeedButton>,
    .Commands = SpeedButtonCommands,
};
