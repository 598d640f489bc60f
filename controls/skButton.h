#pragma once
// A skinned push button carrying its action command.

#include <QPushButton>

class TSkButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSkButton(QWidget* parent = nullptr);
    QString Action;
    // Flips visibility only (the position is not remembered).
    void ToggleVisible();
    void SetWordWrap(bool v);
    bool WordWrap() const { return FWordWrap; }
    void SetTextAlign(Qt::Alignment a);

private:
    bool FWordWrap = false;
};
