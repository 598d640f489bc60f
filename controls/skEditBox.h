#pragma once
// A one-line edit box with an optional digit filter and a minimum linked to another box.

#include <QLineEdit>
#include <QPointer>

class TSkEditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TSkEditBox(QWidget* parent = nullptr);
    QString Action;
    QPointer<TSkEditBox> MinLink;
    int Minimum = 0;
    bool OnlyNumber = false;

    // The text as an integer: 0 when empty, when OnlyNumber is off, or not a number.
    int NumberValue() const;
    // Only with OnlyNumber: the text becomes the number, then the linked box's minimum
    // follows this box's number.
    void SetNumberValue(int v);
    void SetMinimum(int v);
    // Links only a box that has OnlyNumber; otherwise clears the link.
    void SetMinLink(TSkEditBox* box);
    void SetOnlyNumber(bool v) { OnlyNumber = v; }
    // The box's own key-release step (the engine's handler replaces it in built windows).
    void CheckMinimum();

signals:
    void KeyReleased(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};
