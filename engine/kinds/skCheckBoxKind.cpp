// The check box (type check_box): its caption starts as its section's name; a click runs its
// action with "1" or "0" and enables or disables the controls it names.
#include "controls/skCheckBox.h"
#include "controls/skControl.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString& section) {
    auto* c = new TSkCheckBox(parent);
    SkCtl(c)->SetCaption(section);
    QObject::connect(c, &QAbstractButton::clicked, &e, [&e, c] { e.OnControlClick(c); });
    return c;
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* c = static_cast<TSkCheckBox*>(w);
    if (properties::ApplySharedKey(w, key, value, &c->Action))
        return;
    if (IsKey(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (IsKey(key, "check"))
        c->setChecked(ParseBool(value, false));
    else if (IsKey(key, "enable_control"))
        c->SetEnableList(value);
}

bool click(TSkWindowContext& e, QObject* control, RHelpAction& a) {
    auto* c = static_cast<TSkCheckBox*>(control);
    a.Command = InsertArg(c->Action, c->CheckedText(), true);
    const bool on = c->isChecked();
    for (const QString& name : c->EnableList) {
        if (auto* w = qobject_cast<QWidget*>(e.Registry().FindControl(name)))
            SkCtl(w)->SetEnabled(on);
        else
            e.ReportError(QStringLiteral("Проверте параметр enable_control для чекьокса ") +
                          c->objectName());
    }
    return true;
}

} // namespace

extern const TKindModule CheckBoxKind = {
    .Kind = TKind::CheckBox,
    .Make = make,
    .ApplyKey = applyKey,
    .Click = click,
};
