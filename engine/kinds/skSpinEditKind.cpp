// The spin edit (type spin_edit): a number between its limits; a change runs its action
// with the number.
#include "controls/skSpinEdit.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TSkSpinEdit(parent);
}

void bindChange(TSkWindowContext& e, QWidget* w) {
    // This is a plain callback, not a Qt connection, so nothing unhooks it when the window context
    // goes: the context must outlive the last change the control can report.
    static_cast<TSkSpinEdit*>(w)->OnValueChange = [&e](TSkSpinEdit* s) { e.OnControlClick(s); };
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* s = static_cast<TSkSpinEdit*>(w);
    if (properties::ApplySharedKey(w, key, value, &s->Action))
        return;
    // Each limit is set on its own, in the order the keys arrive; no check here compares them.
    if (IsKey(key, "max"))
        s->SetMaximum(StrToInt(value));
    else if (IsKey(key, "min"))
        s->SetMinimum(StrToInt(value));
}

bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* s = static_cast<TSkSpinEdit*>(control);
    // The number is read when the click is handled, not captured when the change was reported, so
    // the command carries the text the control shows at that time.
    a.Command = InsertArg(s->Action, s->Text(), false);
    return true;
}

} // namespace

extern const TKindModule SpinEditKind = {
    .Kind = TKind::SpinEdit,
    .Make = make,
    .Prepare = bindChange,
    .ApplyKey = applyKey,
    .Click = click,
};
