#pragma once
// Handing a file, folder, program or address to the operating system's shell.
//
// What course content names (page links, commands, list items) goes through `ShellOpen`:
// a program starts only when it lies inside the course's folders (util/uConfine.h);
// documents and folders of the course go to the desktop's handler, which does not execute
// them; web and mail addresses to the browser or mail program. Everything else is refused with a
// message. Names are never looked up on the search path: a course names its programs by their place
// in it.

#include <QString>
#include <QStringList>
#include <functional>

// Performs `verb` on a file, folder, program or web/mail address from course content with
// `params`; nothing goes through a command shell. A document or address that no program
// of the desktop takes is shown by the document viewer or reported in a message.
void ShellOpen(const QString& file, const QString& params, const QString& verb);
// Starts a program the user or the user's settings chose (the program to return to, the
// page editor), wherever it lies.
void ShellStartTrusted(const QString& program, const QString& params);

// What ShellOpen does with a name.
struct RShellDecision {
    enum Kind { Refuse, Start, Handler } Action = Refuse;
    QString Target;  // Start: the native path; Handler: the URL
    QString Message; // why it was refused
};
RShellDecision DecideShellOpen(const QString& file, const QString& verb);

// A document that no program of the desktop opens (a help page the course ships, say) may
// be shown by the player itself: the viewer gets the native path and answers whether it
// showed it. Without one, or when it declines, the user is told. Returns the previous.
using TShellDocumentViewer = std::function<bool(const QString& nativePath)>;
TShellDocumentViewer SetShellDocumentViewer(TShellDocumentViewer viewer);
// The message for a URL (file:, http:, mailto:) that nothing opened.
QString ShellNotOpenedText(const QString& url);

// Tests see shell requests instead of the shell running them; returns the previous hook.
using TShellOpenHook =
    std::function<void(const QString& file, const QString& params, const QString& verb)>;
TShellOpenHook SetShellOpenHook(TShellOpenHook hook);
