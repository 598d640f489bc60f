#pragma once
// A radio button; the buttons of one parent exclude each other.

#include <QRadioButton>

class TSkRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TSkRadioButton(QWidget* parent = nullptr);
    QString Action; // no event runs it
};
