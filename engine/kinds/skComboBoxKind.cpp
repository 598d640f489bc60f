// The combo box (type combo_box): items with values loaded from a file; a change of the
// selection runs its action with the value chosen.
#include "controls/skComboBox.h"
#include "controls/skControl.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* c = new TSkComboBox(parent);
    QObject::connect(c, &TSkComboBox::Changed, &e, [&e, c] { e.OnControlClick(c); });
    c->setEditText(QString());
    return c;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* c = static_cast<TSkComboBox*>(w);
    if (IsKey(key, "anchor") || IsKey(key, "action")) {
        properties::ApplySharedKey(w, key, value, &c->Action);
    } else if (IsKey(key, "count_line")) {
        c->SetDropDownCount(StrToInt(value));
    } else if (IsKey(key, "load")) {
        c->LoadItems(value);
        if (c->count() > 0)
            c->setCurrentIndex(0);
    } else if (IsKey(key, "read_only")) {
        c->SetReadOnly(ParseBool(value, false));
    } else if (IsKey(key, "skin")) {
        properties::ApplySkinObject(w, value);
        properties::ApplySkinLink(e, w, value);
    }
}

// A read-only box with nothing chosen runs nothing.
bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* c = static_cast<TSkComboBox*>(control);
    if (c->ReadOnly && c->currentIndex() < 0)
        return false;
    a.Command = InsertArg(c->Action, c->SelectedValue(), false);
    return true;
}

void comboLoad(TCommandCall& c) {
    if (TSkComboBox* b = c.Engine.Registry().Find<TSkComboBox>(c.A0)) {
        b->LoadItems(c.A1);
        b->setCurrentIndex(-1);
        if (b->count() > 0) {
            b->setCurrentIndex(0);
            if (!b->ChangeDetached())
                c.Engine.OnControlClick(b); // the new selection is a change like the user's
        }
    }
}

const TCommandRow Commands[] = {
    {"combo_load", comboLoad},
};

} // namespace

extern const TKindModule ComboBoxKind = {
    .Kind = TKind::ComboBox,
    .Make = make,
    .ApplyKey = applyKey,
    .Click = click,
    .Commands = Commands,
};
