#pragma once
// The dispatcher: runs the command strings of a window's events, each parsed once. Every
// command is a row of one table: the window's own (below), a kind's (engine/skKinds.h) or
// the window owner's (TSkWindowContext::SetOwnerCommands). The first command that is no
// row goes, with the commands after it, to the owner's other-command row or OnAction.

#include <QStringList>

class QObject;
class QWidget;
class TSkWindowContext;
struct RHelpAction;

namespace dispatch {

// Runs the action's commands in order. A conversion error or a page the view cannot find
// ends the action with its message; so does the program's end.
void Run(TSkWindowContext& engine, const RHelpAction& action);
// Runs what a click (or change) of the control or menu item runs.
void Click(TSkWindowContext& engine, QObject* component);
// Runs what a key press on the control runs (13 Enter, 32 space, 27 Esc).
void Key(TSkWindowContext& engine, QObject* component, int key);
// The screen position of a control's client area and its height, for menus opened under it.
void PlaceAt(RHelpAction& action, QWidget* control);
// The name of every built-in command: the window's, then each kind's.
QStringList BuiltInNames();

} // namespace dispatch
