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
    // Caption alignment (horizontal part used); the skin's padding still applies.
    void SetTextAlign(Qt::Alignment a);
    Qt::Alignment TextAlign() const { return FAlign; }
    QSize sizeHint() const override;
    // The caption as painted on one line: cut with "…" when it does not fit the button.
    QString ShownCaption() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool FWordWrap = false;
    Qt::Alignment FAlign = Qt::AlignHCenter;
};
