#pragma once
// The one seam through which the program asks the user anything modal.
//
// The default implementation (installed by the program, see controls/ or shell/)
// shows Qt dialogs; tests install a recorder that answers from a script and keeps
// every text shown. Core code that has no windows calls these free functions only.

#include <QString>
#include <QStringList>

namespace dialogs {

enum class MsgKind { Plain, Warning, Error, Information };

// Answer codes of message boxes, the platform's modal results.
enum Answer { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // A modal message box with an OK button (Error: a "Yes"-only box).
    virtual void message(MsgKind kind, const QString& text, const QString& title) = 0;
    // A Yes/No question; returns mrYes or mrNo.
    virtual int question(const QString& text, const QString& title) = 0;
    // Open/save dialogs. `filter` is a platform filter ("*.txt", "Pictures (*.jpg)");
    // return a Windows-form path (see util/uHostFs.h) or "" when cancelled.
    virtual QString openFile(const QString& filter, const QString& title) = 0;
    virtual QString saveFile(const QString& filter, const QString& defaultName,
                             const QString& title) = 0;
    // Closes a modal window built from a description file (the recorder decides how);
    // the default implementation returns mrNone and lets the window run its own loop.
    virtual int modalWindow(const QString& name) { return mrNone; }
};

// The installed implementation; never null. Without an installed one, messages go to
// stderr and every question answers "cancel".
IDialogs& current();
// Installs `d` (not owned) and returns the previous one; nullptr restores the fallback.
IDialogs* install(IDialogs* d);

inline void ShowMessage(const QString& text) {
    current().message(MsgKind::Plain, text, {});
}
inline void ShowWarning(const QString& text) {
    current().message(MsgKind::Warning, text, {});
}
inline void ShowError(const QString& text) {
    current().message(MsgKind::Error, text, {});
}

} // namespace dialogs
