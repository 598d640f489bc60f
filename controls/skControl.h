#pragma once
// The control layer every skinned control kind stands on.
//
// Qt widgets have no docking or anchors of the kind description files assume, so a small
// state object, TSkControl, is attached to any QWidget (as its child QObject) and carries
// left/top/width/height, align, anchors, size constraints, visibility, enabled state,
// cursor, hint, caption, font, colours and the skin object. The widget's parent gets a
// layout host that re-runs the layout pass when the parent resizes or when a child's
// geometry, visibility or alignment changes.
//
// Geometry rules (what description files expect):
// - New controls are anchored left and top. Anchor distances are taken whenever the
//   control is placed through this layer (SetBounds and friends).
// - On a parent resize: left+right stretch, right only moves with the right edge, left only
//   stays, neither moves by half the change (keeps its place relative to the centre).
//   Likewise vertically.
// - Align: the remaining client rectangle is filled in the order top, bottom, left, right,
//   client; within one kind by current position along that edge, ties by creation order.
//   custom and none are left alone. Hidden controls take no space.
// - Constraints clamp every size this layer or the layout sets.
//
// Geometry set directly on the QWidget (setGeometry) is noticed at the next pass and taken
// as a new placement; go through this layer to be exact.

#include "controls/skSkin.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;

struct TSizeConstraints {
    int MinWidth = 0; // 0: no limit
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
    int ClampWidth(int w) const;
    int ClampHeight(int h) const;
};

class TSkControl : public QObject {
    Q_OBJECT
public:
    // The state object of `w`, made on first use (any QWidget can be a control).
    static TSkControl* Of(QWidget* w);
    // The state object when `w` has one, else nullptr.
    static TSkControl* Find(const QWidget* w);
    ~TSkControl() override;

    QWidget* Widget() const { return W; }
    QWidget* Parent() const;
    void SetParent(QWidget* parent); // reparents and lays the parent out
    int CreationOrder() const { return Order; }

    // --- geometry, in the parent's coordinates -------------------------------------
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    QRect Bounds() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    // Places the control (sizes clamped by the constraints), takes the anchor distances
    // anew and lays the parent out.
    void SetBounds(int left, int top, int width, int height);
    void SetBounds(const QRect& r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }

    // The parent's client area (its contents rectangle), in the parent's coordinates.
    QRect ParentClientRect() const;
    int ParentClientWidth() const { return ParentClientRect().width(); }
    int ParentClientHeight() const { return ParentClientRect().height(); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors a); // takes the distances from the current placement
    TSizeConstraints Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints& c);
    void SetMinWidth(int v);
    void SetMinHeight(int v);
    void SetMaxWidth(int v);
    void SetMaxHeight(int v);

    // --- state and look --------------------------------------------------------------
    bool Visible() const;
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    // Cursor numbers as description files give them (see controls/skCursorNumbers.h).
    int CursorNumber() const { return FCursor; }
    void SetCursorNumber(int n);
    QString Hint() const { return FHint; }
    void SetHint(const QString& h);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    // The caption goes to the widget's "caption" property when it has one, else "text",
    // else the window title.
    QString Caption() const;
    void SetCaption(const QString& c);
    QFont Font() const;
    void SetFont(const QFont& f);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c); // invalid colour: the skin's
    QColor Color() const { return FColor; }
    void SetColor(const QColor& c); // background; invalid colour: the skin's
    // Whether the parent shows around the control's face (the widget property
    // "transparent", which skin selectors match).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

    // --- skin ------------------------------------------------------------------------
    // The skin object: the widget's "skin" property that skin selectors match.
    QString SkinObject() const { return FSkinObject; }
    void SetSkinObject(const QString& name);
    // A skin file of its own for this control (and its children); nullptr: the window's.
    TTeThemeLink* ThemeLink() const { return FLink; }
    void SetThemeLink(TTeThemeLink* link);
    // Re-applies the style sheet after the skin object or link changed.
    void RefreshSkin();
    // While one stands, RefreshSkin skips widgets not polished yet; their maker must show
    // (or polish) each before anything reads its look. A window's builder holds it while a
    // kind makes its widget, which is shown right after.
    class TPolishHold {
    public:
        TPolishHold();
        ~TPolishHold();
        TPolishHold(const TPolishHold&) = delete;
        TPolishHold& operator=(const TPolishHold&) = delete;
    };

    // --- layout ----------------------------------------------------------------------
    // Runs the layout pass of `parent` over its controlled children now.
    static void LayoutChildren(QWidget* parent);
    // Asks the parent to lay out again (no-op while its layout is suspended).
    void RequestLayout();
    // setGeometry that also delivers the resize event when the widget is hidden (Qt would
    // hold it back until the widget is shown), so layouts below it follow at once.
    static void SetGeometryNow(QWidget* w, const QRect& r);
    // Suspends the layout passes of `parent` (nesting); the last resume runs one pass.
    static void SuspendLayout(QWidget* parent);
    static void ResumeLayout(QWidget* parent);
    // Runs the held-back passes above `w` that would move or size it, outermost first, so
    // what is placed into `w` now measures it as it would without the hold; the hold stays.
    static void SettleLayout(QWidget* w);

signals:
    // The layout or a setter changed the control's size.
    void Resized();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit TSkControl(QWidget* w);
    friend class TSkLayoutHost;
    void EnsureHost();
    void TakeAnchorRules();
    void UpdateOwnStyle();
    QRect Clamped(const QRect& r) const;
    void ApplyGeometry(const QRect& r); // from the layout: keeps the anchor rules

    QWidget* W;
    int Order;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors = akLeft | akTop;
    TSizeConstraints FConstraints;
    // Anchor rules: the placement and the parent's client size when it was taken.
    QRect OrigRect;
    QSize OrigParent;
    QRect LastApplied; // what this layer last put on the widget
    bool RulesValid = false;

    int FCursor = 0;
    QString FHint;
    bool FShowHint = true;
    QColor FFontColor;
    QColor FColor;
    bool FTransparent = false;
    QString FSkinObject;
    QPointer<TTeThemeLink> FLink;
    QString FCaption; // for widgets without a text property
};

// Short hand: the control state of a widget.
inline TSkControl* SkCtl(QWidget* w) {
    return TSkControl::Of(w);
}

// What a screen reader reads of a control (see controls/skAccessible.h), from its caption,
// hint and command.
// Keeps the name `action` gives `w` and names it anew.
void SetCommandAction(QWidget* w, const QString& action);
// Names `w` anew; a name set by other code is left alone.
void RefreshAccessibleName(QWidget* w);
// Names every skinned control inside `window` (once its controls are made and placed).
void NameWindowControls(QWidget* window);
