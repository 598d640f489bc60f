#pragma once
// Window-side helpers of description files: placement text, window placement text,
// alignment names and cursor numbers.

#include "controls/skControl.h"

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

// Cursor numbers: the platform's (crDefault 0, crArrow -2, ... crSizeAll -22) and the
// course cursors registered under their numbers (140-144).
// An identifier ("crHandPoint", case ignored) or an integer; raises EConvertError else.
int ParseCursor(const QString& text);
// The cursor of a number; the default arrow for numbers nobody registered.
QCursor CursorFromNumber(int n);
void RegisterScreenCursor(int n, const QCursor& c);
bool IsScreenCursorRegistered(int n);
// Sets the cursor of a control by number (kept in its control state too).
void SetControlCursor(QWidget* control, int n);
