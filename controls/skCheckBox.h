#pragma once
// A check box that can carry the names of controls it enables.

#include <QCheckBox>
#include <QStringList>

class TSkCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TSkCheckBox(QWidget* parent = nullptr);
    QString Action;
    QStringList EnableList; // lower-cased control names
    // Appends every ";"-separated name, lower-cased; "" appends one empty name.
    void SetEnableList(const QString& text);
    // "1" when checked, "0" otherwise (the value an action receives).
    QString CheckedText() const { return isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
};
