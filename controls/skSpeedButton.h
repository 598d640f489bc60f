#pragma once
// A flat speed button: may stay down (toggle state, group index), carry a glyph picture
// and open a drop-down menu.

#include <QToolButton>

class QMenu;

class TSkSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSkSpeedButton(QWidget* parent = nullptr);
    QString Action;
    bool Pressed = false; // the toggle state
    QString HintDown;
    QString HintUp;

    // Reads a picture through the virtual file access into the glyph and shows it.
    void LoadGlyph(const QString& path);
    // Inverts Pressed, puts the button down or up accordingly, then UpdateHint.
    void ToggleDown();
    void UpdateHint();
    void ToggleVisible();

    // Down state; buttons of one non-zero group in the same parent stay down one at a time.
    bool Down() const;
    void SetDown(bool v);
    int GroupIndex() const { return FGroup; }
    void SetGroupIndex(int g);
    // A drop-down arrow opening `menu` (not owned); nullptr removes it.
    void SetDropDownMenu(QMenu* menu);
    // The caption as painted: cut with "…" when it does not fit the button.
    QString ShownCaption() const;

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int FGroup = 0;
};
