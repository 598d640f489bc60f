#pragma once
// Cursor numbers of description files, apart from any control or window.

#include <QCursor>
#include <QString>

// Cursor numbers: the platform's (crDefault 0, crArrow -2, ... crSizeAll -22) and the
// course cursors registered under their numbers (140-144).
// An identifier ("crHandPoint", case ignored) or an integer; raises EConvertError else.
int ParseCursor(const QString& text);
// The cursor of a number; the default arrow for numbers nobody registered.
QCursor CursorFromNumber(int n);
void RegisterScreenCursor(int n, const QCursor& c);
bool IsScreenCursorRegistered(int n);
