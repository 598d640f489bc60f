#pragma once
// The caption bar of a skinned window's frame: system menu icon, title, border icons.
// Pressing the bar moves the window; a double click maximises or restores it.

#include <QWidget>

class QLabel;
class QToolButton;
class TSkForm;

class TTeFrameBar : public QWidget {
    Q_OBJECT
public:
    explicit TTeFrameBar(TSkForm* window);
    void SetIcons(int icons, bool maximized);
    void SetTitle(const QString& t);
    QString ShownTitle() const; // the title as drawn: cut with "…" when it does not fit
    QToolButton* Button(const char* name) const;
    static constexpr int BarHeight = 32;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Place();
    TSkForm* Window;
    QToolButton* Menu;
    QLabel* Title;
    QString FullTitle;
    QToolButton* Help;
    QToolButton* Min;
    QToolButton* Max;
    QToolButton* Close;
};

// One of the eight invisible resize grips along a frameless window's edges.
class TTeResizeGrip : public QWidget {
    Q_OBJECT
public:
    TTeResizeGrip(QWidget* window, Qt::Edges edges);
    Qt::Edges Edges;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
