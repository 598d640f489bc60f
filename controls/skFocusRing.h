#pragma once
// The keyboard focus ring of skinned windows.
//
// Controls whose skin draws no focus of its own (speed buttons, buttons, the html view, the
// scroll box) ask for the ring with Want(). While the learner works with the keyboard (a key
// was pressed since the last mouse press), the control that has the focus, or its nearest
// ancestor that asked, gets a ring drawn over its edge by an overlay. The ring's colours are
// picked against the control's face and its surroundings as they are painted, so it keeps at
// least 3:1 contrast with both under any skin.

#include <QColor>
#include <QMargins>
#include <QWidget>

class TSkFocusRing : public QWidget {
    Q_OBJECT
public:
    // Watches the application's focus (once); skinned windows call it.
    // The watch over keys and focus that shows the ring (the player's services install
    // it); true when this call installed it.
    static bool Install();
    static void Remove();
    // `w` shows the ring while it, or a widget inside it, has the keyboard focus.
    static void Want(QWidget* w);
    // The ring of `w` runs `inset` inside its edges (what lies over them: a view's bars).
    static void SetInset(QWidget* w, const QMargins& inset);
    // The control the ring is shown on now, or nullptr.
    static QWidget* Target();

    // WCAG contrast ratio of two colours (1 to 21).
    static double Contrast(const QColor& a, const QColor& b);
    // Outer and inner colours of a ring for a face and its surroundings: one colour when one
    // keeps 3:1 with both, else an outer line for the surroundings and an inner one for the
    // face.
    static void PickColors(const QColor& face, const QColor& around, QColor* outer, QColor* inner);

    static constexpr int kOuter = 1; // pixels of the outer line
    static constexpr int kWidth = 3; // of the whole ring

    explicit TSkFocusRing(QWidget* parent);
    void SetColors(const QColor& outer, const QColor& inner);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor FOuter, FInner;
};
