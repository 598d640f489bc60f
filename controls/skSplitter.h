#pragma once
// A splitter: dragging it resizes the aligned control it follows.

#include <QWidget>

class TSkSplitter : public QWidget {
    Q_OBJECT
public:
    explicit TSkSplitter(QWidget* parent = nullptr);
    QString Action; // no event runs it
    int SavedLeft = 0;
    int SavedTop = 0;
    void ToggleVisible(); // keeps the position
    int MinSize = 30;     // smallest size the neighbour keeps

protected:
    void enterEvent(QEnterEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* Neighbour() const;
    bool Vertical() const; // splits left/right
    QWidget* Target = nullptr;
    int StartPos = 0;
    int StartSize = 0;
};
