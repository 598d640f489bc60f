// The list box (type list_box): items with values loaded from a file; a double click runs
// its action with the value of the item chosen.
#include "controls/skControl.h"
#include "controls/skListBox.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* l = new TSkListBox(parent);
    SkCtl(l)->SetSkinObject(QStringLiteral("default"));
    return l;
}

void bindDoubleClick(TSkWindowContext& e, QWidget* w) {
    auto* l = static_cast<TSkListBox*>(w);
    QObject::connect(l, &TSkListBox::DoubleClicked, &e, [&e, l] { e.OnControlClick(l); });
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* l = static_cast<TSkListBox*>(w);
    if (IsKey(key, "anchor") || IsKey(key, "action"))
        properties::ApplySharedKey(w, key, value, &l->Action);
    else if (IsKey(key, "load"))
        l->LoadItems(value);
    else if (IsKey(key, "multiselect"))
        l->SetMultiSelect(ParseBool(value, false));
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

// Only an item with a value runs the action.
bool click(TSkWindowContext&, QObject* control, RHelpAction& a) {
    auto* l = static_cast<TSkListBox*>(control);
    const int i = l->ItemIndex();
    if (i < 0 || l->ItemValue(i).isEmpty())
        return false;
    a.Command = InsertArg(l->Action, l->ItemValue(i), true);
    return true;
}

} // namespace

extern const TKindModule ListBoxKind = {
    .Kind = TKind::ListBox,
    .Make = make,
    .Prepare = bindDoubleClick,
    .ApplyKey = applyKey,
    .Click = click,
};
