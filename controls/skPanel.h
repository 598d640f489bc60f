#pragma once
// Panels: a skinned panel (TSkPanel) with percentage sizes, centring and a show/hide toggle
// that keeps its position. The shared part lives in TSkPanelSizing, which TParentPanel
// (skParentPanel.h) uses too.

#include <QFrame>
#include <QString>

class QWidget;

// Percentage size and centring of a panel inside its parent.
class TSkPanelSizing {
public:
    explicit TSkPanelSizing(QWidget* self) : Self(self) {}
    int WidthPercent = 0; // 0: not a percentage
    int HeightPercent = 0;
    bool CenterHorz = false;
    bool CenterVert = false;
    QString Action;
    int SavedLeft = 0;
    int SavedTop = 0;

    // "50%" gives a percentage (then ApplyPercentSize), any other text a pixel count;
    // raises EConvertError for a text that is not a number.
    void SetWidthText(const QString& text);
    void SetHeightText(const QString& text);
    // Size from the percentages: (parent client size div 100) * percent.
    void ApplyPercentSize();
    // Percentages from the current size: size div (parent size div 100); a parent smaller
    // than 100 pixels leaves the percentage as it is. Only non-zero percentages change.
    void DerivePercentSize();
    void SetCenterHorz(bool v);
    void SetCenterVert(bool v);
    // Centres in the parent's outer size along each axis whose flag is set.
    void Recenter();
    // Flips visibility; showing again puts it back where it was when hidden.
    void ToggleVisible();

private:
    QWidget* Self;
};

// Flips a widget's visibility keeping its position in saved left/top.
void ToggleVisibleKeepingPosition(QWidget* w, int& savedLeft, int& savedTop);

class TSkPanel : public QFrame, public TSkPanelSizing {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
public:
    explicit TSkPanel(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& c);

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString FCaption;
};
