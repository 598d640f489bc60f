#pragma once
// A spin edit that keeps its value between Minimum and Maximum.

#include <QSpinBox>
#include <functional>

class TSkSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSkSpinEdit(QWidget* parent = nullptr);
    QString Action;
    long double Minimum = -1;
    long double Maximum = 1000000;
    std::function<void(TSkSpinEdit*)> OnValueChange;

    void SetMinimum(long double v);
    void SetMaximum(long double v);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    QString Text() const { return text(); }

signals:
    void ValueChanged();

private:
    void DoValueChange(int v);
};
