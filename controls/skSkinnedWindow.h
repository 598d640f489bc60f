#pragma once
// What a control asks of the skinned window it sits in. The window implements it; a control
// finds it through its widget's window(), so controls never name the window's class.

#include <QWidget>

class ISkinnedWindow {
public:
    // The skinned window `w` belongs to (w itself when it is one); nullptr for any other.
    static ISkinnedWindow* Of(QWidget* w) {
        return w ? dynamic_cast<ISkinnedWindow*>(w->window()) : nullptr;
    }

    // Brings the frame, client area and pages to the window's current size now, also while
    // the window is hidden (the control layer calls it before it measures a parent).
    virtual void SyncGeometry() = 0;
    // Takes a theme's sheet: the window's skin becomes the default skin plus this sheet.
    virtual void SetWindowSkinSheet(const QString& sheet) = 0;

protected:
    ~ISkinnedWindow() = default;
};
