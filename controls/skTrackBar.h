#pragma once
// A track bar without tick marks; flash and media controls use it as position slider and
// follow its mouse press and release (a press on the groove as well as on the handle).

#include <QSlider>

class TSkTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TSkTrackBar(QWidget* parent = nullptr);
    QString Action; // no event runs it
    int Position() const { return value(); }
    void SetPosition(int p) { setValue(p); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }

signals:
    void MouseDown();
    void MouseUp();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
