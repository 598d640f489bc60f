#pragma once
// The image strip (type list_img): a row of thumbnails between a previous and a next arrow,
// shown as a generated page in an inner html view; the current item has a red frame.
// Whenever the user picks an item (a thumbnail, an arrow, the left or right arrow key, a
// linked button) the item's target is sent as a command, after the strip's prefix and "*"
// when it has one. The items, their page and the commands are html/uListImgStrip.h.
//
// Every link of the strip's page is the strip's: "$prev" and "$next" step, any other
// target picks its item, and the inner view never leaves the strip's page.

#include "controls/skAction.h"
#include "html/uListImgStrip.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class TSkHtml;

class TListImg : public QWidget {
    Q_OBJECT
public:
    explicit TListImg(QWidget* parent = nullptr);

    TStripList& Strip() { return FStrip; }
    const TStripList& Strip() const { return FStrip; }
    TSkHtml* View() const { return FView; }
    // The action receiver (the engine's RunAction).
    std::function<void(const RHelpAction&)> OnAction;

    // Also allows the inner view's horizontal bar.
    bool Scroll() const { return FScroll; }
    void SetScroll(bool on);
    void SetBackground(const QColor& c);
    // Their clicks go to the strip from now on, as the right and left keys do.
    void SetNextButton(QAbstractButton* b);
    void SetPrevButton(QAbstractButton* b);
    QAbstractButton* NextButton() const { return FNext; }
    QAbstractButton* PrevButton() const { return FPrev; }

    // The list file through the virtual file access; the strip shows its items.
    void LoadStrip(const QString& name);
    void RenderStrip();
    void SelectIndex(int index);
    void SelectItem(const QString& name);
    void StripAction(const RHelpAction& action);
    void UpdateArrowButtons();
    // The link under the pointer ("" off links): its hint and the zoom cursor.
    void StripHover(const QString& target);
    // The platform's key codes: 39 right, 37 left.
    void StripKey(int key);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Refresh(); // RenderStrip and the arrow buttons, the horizontal position kept
    void Send(const QString& command);
    void FocusView();

    TStripList FStrip;
    TSkHtml* FView = nullptr;
    bool FScroll = false;
    QPointer<QAbstractButton> FNext;
    QPointer<QAbstractButton> FPrev;
};
