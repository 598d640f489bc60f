// The bar diagram (type diagram): its look, its scale and its data file; no click or
// command of its own.
#include "controls/skControl.h"
#include "controls/skDiagram.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <QLocale>
#include <cmath>

using properties::IsKey;

namespace {

// A number as the platform reads a floating-point value (the user's decimal separator);
// anything else is a conversion error.
double keyFloat(const QString& value) {
    bool ok = false;
    const double v = QLocale().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    return v;
}

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    return new TskDiagram(parent);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* d = static_cast<TskDiagram*>(w);
    if (IsKey(key, "anchor") || IsKey(key, "hint"))
        properties::ApplySharedKey(w, key, value, nullptr);
    else if (IsKey(key, "max"))
        d->SetMaxValue(keyFloat(value));
    else if (IsKey(key, "height_line"))
        d->SetLineHeight(StrToInt(value));
    else if (IsKey(key, "color_separat"))
        d->StripColor = properties::KeyColor(value);
    else if (IsKey(key, "color_polosa"))
        d->BarColor = properties::KeyColor(value);
    else if (IsKey(key, "font_caption")) {
        ParseFont(d->CaptionFont, value);
        d->FontsChanged();
    } else if (IsKey(key, "font_number")) {
        ParseFont(d->NumberFont, value);
        d->FontsChanged();
    } else if (IsKey(key, "margin"))
        d->Margin = StrToInt(value);
    else if (IsKey(key, "separate"))
        d->StripHeight = StrToInt(value);
    else if (IsKey(key, "load"))
        d->LoadData(value);
}

} // namespace

extern const TKindModule DiagramKind = {
    .Kind = TKind::Diagram,
    .Make = make,
    .ApplyKey = applyKey,
};
