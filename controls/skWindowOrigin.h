#pragma once
// Where a top-level window really is on the screen, as opposed to where Qt last heard it
// is. Under X11 a reparenting window manager may place or move a frameless window without
// telling Qt the right position (only a later move through the window manager does), and
// every pop-up, drop-down, hint, message box, and the start point of a system move or
// resize, is then placed from a wrong origin. The watch asks the X server after the
// window manager's events and before each press, and puts Qt right when they differ.
// Elsewhere (Wayland, Windows) the platform's own position is the real one.

#include <QPoint>

class QWidget;

// The screen position of `w`'s top-level window's client area as the window system has it;
// false when it cannot tell (not X11, not created).
bool RealWindowOrigin(const QWidget* w, QPoint* origin);
// Puts Qt's idea of `w`'s top-level window's position right; true when it had to. A
// window Qt moved less than a quarter of a second ago is looked at again later instead:
// its move may still be on its way through the window manager.
bool SyncWindowOrigin(QWidget* w);
// Watches the window manager's events and the presses that may open pop-ups (the
// player's services install it); true when this call installed it.
bool InstallWindowOriginWatch();
void RemoveWindowOriginWatch();
