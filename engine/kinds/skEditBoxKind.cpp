// The edit box (type edit_box): a line of text, numbers only if asked, with a minimum that
// may follow another box; Enter runs its action.
#include "controls/skEditBox.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    auto* b = new TSkEditBox(parent);
    QObject::connect(b, &TSkEditBox::KeyReleased, &e,
                     [&e, b](int qtKey) { e.OnControlKey(b, PlatformKeyCode(qtKey)); });
    b->clear();
    return b;
}

void applyKey(TSkWindowContext& e, QWidget* w, const QString& key, const QString& value) {
    auto* b = static_cast<TSkEditBox*>(w);
    if (properties::ApplySharedKey(w, key, value, &b->Action))
        return;
    if (IsKey(key, "only_number"))
        b->SetOnlyNumber(ParseBool(value, false));
    else if (IsKey(key, "min_link"))
        b->SetMinLink(e.Registry().Find<TSkEditBox>(value));
}

void keyPress(QObject* control, int key, RHelpAction& a) {
    if (key == 13)
        a.Command = static_cast<TSkEditBox*>(control)->Action;
}

} // namespace

extern const TKindModule EditBoxKind = {
    .Kind = TKind::EditBox,
    .Make = make,
    .ApplyKey = applyKey,
    .KeyPress = keyPress,
};
