#pragma once
// The course's message window as every layer reaches it, and the hourglass.
//
// ShowCourseMessage shows a text in the course's own message window; that window is built
// from a description file, so the shell installs it (shell/uCourseMessage.h:
// InstallCourseMessage) and tests may install a recorder. Without one the text goes to a
// plain skinned message box, with `font` when one is given. Every "#13#10" in the text (any
// case) is a line break before the shower sees it.

#include <QString>
#include <functional>

class QFont;

void ShowCourseMessage(const QString& text, const QFont* font = nullptr);

using TCourseMessageShower = std::function<void(const QString& text, const QFont* font)>;
// Installs `shower` (an empty one restores the message box); returns the previous one.
TCourseMessageShower SetCourseMessageShower(TCourseMessageShower shower);

// The plain skinned message box ShowCourseMessage falls back to.
void ShowCourseMessageBox(const QString& text, const QFont* font);

// On: the hourglass over the whole application. Off: pending events are processed first,
// then the default cursor comes back.
void SetBusyCursor(bool on);
