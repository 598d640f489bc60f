#pragma once
// A parent panel: a plain area of its colour (no skin object) whose percentage size
// follows its parent on every resize of the window.

#include "controls/skPanel.h"

#include <QColor>
#include <QWidget>

class TParentPanel : public QWidget, public TSkPanelSizing {
    Q_OBJECT
public:
    explicit TParentPanel(QWidget* parent = nullptr); // 100 x 50

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
