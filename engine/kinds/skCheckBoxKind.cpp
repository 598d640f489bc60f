// The check buttons: the check box (type check_box), whose caption starts as its section's
// name and whose click runs its action with "1" or "0" and enables or disables the controls
// it names, and the radio button (type r_button), whose click runs nothing.
#include "controls/skCheckBox.h"
#include "controls/skControl.h"
#include "controls/skRadioButton.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

// The keys both read; false: not one of them. C is TSkCheckBox or TSkRadioButton.
template <class C> bool checkKey(QWidget* w, const QString& key, const QString& value) {
    auto* c = static_cast<C*>(w);
    if (properties::ApplySharedKey(w, key, value, &c->Action))
        return true;
    if (IsKey(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (IsKey(key, "check"))
        c->setChecked(ParseBool(value, false));
    else
        return false;
    return true;
}

// --- the check box

QWidget* makeCheckBox(TSkWindowContext& e, QWidget* parent, const QString& section) {
    auto* c = new TSkCheckBox(parent);
    SkCtl(c)->SetCaption(section);
    QObject::connect(c, &QAbstractButton::clicked, &e, [&e, c] { e.OnControlClick(c); });
    return c;
}

void applyCheckBoxKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    if (checkKey<TSkCheckBox>(w, key, value))
        return;
    if (IsKey(key, "enable_control"))
        static_cast<TSkCheckBox*>(w)->SetEnableList(value);
}

bool clickCheckBox(TSkWindowContext& e, QObject* control, RHelpAction& a) {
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

// --- the radio button

QWidget* makeRadioButton(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* r = new TSkRadioButton(parent);
    r->setText(QString());
    return r;
}

void applyRadioButtonKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    checkKey<TSkRadioButton>(w, key, value);
}

} // namespace

extern const TKindModule CheckBoxKind = {
    .Kind = TKind::CheckBox,
    .Make = makeCheckBox,
    .ApplyKey = applyCheckBoxKey,
    .Click = clickCheckBox,
};

extern const TKindModule RadioButtonKind = {
    .Kind = TKind::RButton,
    .Make = makeRadioButton,
    .ApplyKey = applyRadioButtonKey,
};
