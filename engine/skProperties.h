#pragma once
// The property pass: a section's keys applied to its control or to the window, and the key
// effects several kinds share.
//
// Order: the splash steps; the control's anchors are remembered and cleared; the common
// keys go from the last key of the section to the first; the kind's keys go in file order
// (its ApplyKey, engine/skKinds.h); anchors that no key replaced come back. A malformed
// number or colour fails its own key only: its conversion error is shown and the next key
// goes on.

#include <QColor>
#include <QString>

class QObject;
class QWidget;
class TSkStract;

namespace properties {

// Applies the keys of `section` to `control`, or (type "form") to the engine's window.
void Apply(TSkStract& engine, QObject* control, const QString& section, const QString& type);

// --- shared key effects ----------------------------------------------------------------

inline bool IsKey(const QString& key, const char* name) {
    return key == QLatin1String(name);
}
// anchor, action (into `action` when given) and hint; true when the key was one of them.
bool ApplySharedKey(QWidget* control, const QString& key, const QString& value, QString* action);
// font: the font text over the control's font and text colour.
void ApplyFont(QWidget* control, const QString& value);
// skin, first field: the control's skin object.
void ApplySkinObject(QWidget* control, const QString& value);
// skin, second field: a skin file of the control's own; only the first control that brings
// a file in is bound to it.
void ApplySkinLink(TSkStract& engine, QWidget* control, const QString& value);
// A control of a window that moves by its body drags the window.
void DragWhenMoving(TSkStract& engine, QWidget* control);
// A colour key's value (raises EConvertError).
QColor KeyColor(const QString& value);

} // namespace properties
