#pragma once
// Window-side helpers of description files: placement text, window placement text,
// alignment names and a control's cursor. The cursor numbers themselves, which the base
// control needs too, are controls/skCursorNumbers.h: it knows no window.

#include "controls/skControl.h"
#include "controls/skCursorNumbers.h"

#include <QCursor>
#include <QString>

class QWidget;
class TSkForm;

enum class TTextAlign { taLeftJustify, taRightJustify, taCenter };

// "center", "left", "right" (case ignored); anything else is centre.
TTextAlign ParseTextAlign(const QString& text);
Qt::Alignment TextAlignToQt(TTextAlign a); // horizontal part, text at the top
// "none", "top", "bottom", "left", "right", "client", "custom" (case ignored); else none.
TAlign ParseAlign(const QString& text);

// Places `control` from "left top right bottom" (integers or "*", single spaces) measured
// from the parent's client edges, and adds the anchors given. A panel or parent panel
// with neither horizontal (vertical) distance is switched to stay centred on that axis.
// Raises EConvertError for a field that is neither "*" nor an integer.
void ApplyAnchorText(QWidget* control, const QString& text);

// "1" or "0" for maximised, then left, top, width and height, joined by "#".
QString WindowPlacementText(const TSkForm* window);

// Sets the cursor of a control by number (kept in its control state too).
void SetControlCursor(QWidget* control, int n);
