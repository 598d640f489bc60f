#pragma once
// What a screen reader reads of skinned controls and windows, for every course as it
// stands: description files name few of their controls for assistive technology.
//
// A control's accessible name is its caption when the caption has a letter (the widget's
// own text, read as it changes), else its hint, else a name from its command ("Закрыть"
// for form_close, "Назад" for html_back, ...); a field (edit, spin edit, list, track bar,
// tree, progress bar) is named by its hint, the label beside it or its command, never by
// what it holds.
// Its description is its hint. Windows have the window role and their caption as name.

#include <QString>

class QWidget;
struct QMetaObject;

// True when `s` holds a letter (a glyph such as "◀" or "✕" has none).
bool HasLetter(const QString& s);
// The spoken name of a command text: that of its first command with one ("" when none
// has); state commands such as sbutton_down are passed over.
QString CommandSpokenName(const QString& action);
// Keeps the spoken name `action` gives `w`, for its next naming.
void KeepSpokenCommand(QWidget* w, const QString& action);
// Names `w` from its caption (nullptr: no skinned control), hint, kept command and the label
// beside it (see above). A name set by other code than this is left alone.
void NameForReaders(QWidget* w, const QString* caption, const QString& hint);
// Gives windows of `windowClass` (the skinned window's meta object) the window role for
// assistive technology (the player's services install it); true when this call installed
// it.
bool InstallSkinnedAccessibility(const QMetaObject* windowClass);
void RemoveSkinnedAccessibility();
