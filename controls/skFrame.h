#pragma once
// The caption bar of a skinned window's frame: system menu icon, title, border icons.
// Pressing the bar moves the window; its buttons and a double click are signals the frame
// (TTeForm) answers.

#include <QWidget>

class QLabel;
class QToolButton;

// The icons of a frame's caption bar.
enum TBorderIcon {
    kbiClose = 1,
    kbiSystemMenu = 2,
    kbiMinimize = 4,
    kbiMaximize = 8,
    kbiHelp = 16
};
using TBorderIcons = int;

class TTeFrameBar : public QWidget {
    Q_OBJECT
public:
    // `window`: the frameless window the bar moves; the close button closes it.
    explicit TTeFrameBar(QWidget* window);
    void SetIcons(int icons, bool maximized);
    void SetTitle(const QString& t);
    QString ShownTitle() const; // the title as drawn: cut with "…" when it does not fit
    QToolButton* Button(const char* name) const;
    static constexpr int BarHeight = 32;

signals:
    void MinimizeClicked();
    void MaximizeClicked();
    void HelpClicked();
    // The system menu icon, with the screen position the menu opens at.
    void MenuClicked(const QPoint& globalPos);
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Place();
    QWidget* Window;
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
