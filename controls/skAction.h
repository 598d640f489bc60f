#pragma once
// The action record every action handler receives: the command string to run and where
// the control that raised it sits on the screen.

#include <QString>

class QObject;

struct RHelpAction {
    QString Command;           // the command string
    int Height = 0;            // height of the raising control, or 0
    int X = 0;                 // screen x of its client area's top-left corner (or the mouse)
    int Y = 0;                 // screen y of the same point
    QObject* Sender = nullptr; // the control or menu item, not owned
};
