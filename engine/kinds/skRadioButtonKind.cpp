// The radio button (type r_button): a caption and a check state; its click runs nothing.
#include "controls/skControl.h"
#include "controls/skRadioButton.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* r = new TSkRadioButton(parent);
    // The text starts empty, so a section without a caption key gets a bare button.
    r->setText(QString());
    return r;
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* r = static_cast<TSkRadioButton*>(w);
    // The shared handler goes first and returns true for a key it has consumed; the caption and
    // check keys below are reached only by what it leaves.
    if (properties::ApplySharedKey(w, key, value, &r->Action))
        return;
    if (IsKey(key, "caption"))
        SkCtl(w)->SetCaption(value);
    else if (IsKey(key, "check"))
        r->setChecked(ParseBool(value, false));
}

} // namespace

extern const TKindModule RadioButtonKind = {
    .Kind = TKind::RButton,
    .Make = make,
    .ApplyKey = applyKey,
};
