#pragma once
// The dispatcher: runs the command strings of a window's events. Built-in commands are the
// window's own (below) and those of each kind (engine/skKinds.h); the first command that is
// not built in goes, with the commands after it, to the engine's OnAction.

#include <QStringList>

class QObject;
class QWidget;
class TSkStract;
struct RHelpAction;

namespace dispatch {

// Runs the action's commands in order. A conversion error or a page the view cannot find
// ends the action with its message; so does the program's end.
void Run(TSkStract& engine, const RHelpAction& action);
// Runs what a click (or change) of the control or menu item runs.
void Click(TSkStract& engine, QObject* component);
// Runs what a key press on the control runs (13 Enter, 32 space, 27 Esc).
void Key(TSkStract& engine, QObject* component, int key);
// The screen position of a control's client area and its height, for menus opened under it.
void PlaceAt(RHelpAction& action, QWidget* control);
// The name of every built-in command: the window's, then each kind's.
QStringList BuiltInNames();

} // namespace dispatch
