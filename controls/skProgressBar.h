/*
 * Forwards position and range to QProgressBar, whose rules apply: a position outside the range is
 * ignored.
 */
#pragma once
// A skinned progress bar.

#include <QProgressBar>

class TSkProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TSkProgressBar(QWidget* parent = nullptr);
    int Position() const { return value(); }
    void SetPosition(int p) { setValue(p); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
};
