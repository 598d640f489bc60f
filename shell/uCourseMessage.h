#pragma once
// The course's own message window and the hourglass.
//
// ShowCourseMessage shows a text in the skinned window the course describes in
// "struct_message.txt" (its label "label_messge"), modally; without that file, in a plain
// skinned message box centred on the main window, with `font` when one is given. Every
// "#13#10" in the text (any case) is a line break.

#include <QString>

class QFont;

void ShowCourseMessage(const QString& text, const QFont* font = nullptr);

// On: the hourglass over the whole application. Off: pending events are processed first,
// then the default cursor comes back.
void SetBusyCursor(bool on);
