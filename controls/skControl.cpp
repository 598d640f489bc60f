/*
 * Attaches a state object to a widget and lays out a parent's children by alignment and anchors.
 * Setters change the state or geometry, and those that affect placement ask the parent's layout
 * host for a pass; the host also runs one when the parent resizes. A pass places unaligned
 * children from a remembered rectangle and parent size, then carves the client area up among the
 * aligned ones. While a parent is suspended, requests are just noted until ResumeLayout, though
 * SettleLayout can run the passes a widget's geometry depends on earlier.
 */
#include "controls/skControl.h"

#include "controls/skAccessible.h"
#include "controls/skCursorNumbers.h"
#include "controls/skSkin.h"
#include "controls/skSkinnedWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMetaProperty>
#include <QResizeEvent>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

// The layout host of one parent widget: runs the align/anchor pass over the parent's
// controlled children when the parent resizes or a child asks.
class TSkLayoutHost;

namespace {

// The state objects and layout hosts by widget: a search among the children would make
// every new control cost as many steps as its parent has children.
QHash<const QWidget*, TSkControl*>& ControlIndex() {
    static auto* index = new QHash<const QWidget*, TSkControl*>; // outlives every widget
    return *index;
}
QHash<const QWidget*, TSkLayoutHost*>& HostIndex() {
    static auto* index = new QHash<const QWidget*, TSkLayoutHost*>;
    return *index;
}

} // namespace

class TSkLayoutHost : public QObject {
public:
    // The host is a QObject child of the widget it serves, so Qt deletes it along with that
    // widget.
    explicit TSkLayoutHost(QWidget* parent) : QObject(parent), P(parent) {
        setObjectName(QStringLiteral("skLayoutHost"));
        parent->installEventFilter(this);
        HostIndex().insert(parent, this);
    }
    ~TSkLayoutHost() override {
        auto it = HostIndex().find(P);
        if (it != HostIndex().end() && it.value() == this)
            HostIndex().erase(it);
    }
    static TSkLayoutHost* Of(QWidget* parent, bool create) {
        TSkLayoutHost* h = HostIndex().value(parent);
        if (!h && create)
            h = new TSkLayoutHost(parent);
        return h;
    }
    void Run();
    void Pass(); // the pass itself, also while suspended
    int Suspended = 0;
    bool Pending = false;

protected:
    // The filter runs before the parent's own resize handler, but the parent already has its new
    // size by then. Returning false lets the event go on to that handler.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == P && e->type() == QEvent::Resize)
            Run();
        return false;
    }

private:
    QWidget* P;
    bool InPass = false;
};

namespace {

// Incremented before use, so the first control gets 1. The number breaks ties in the layout order
// and also identifies the widget in its own style sheet.
int NextOrder = 0;
int PolishHolds = 0;

// Hidden on purpose, not merely waiting for a hidden parent to be shown.
bool ExplicitlyHidden(const QWidget* w) {
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A limit of 0 or less means no limit. The minimum is applied last and wins a conflict: 100 with a
// minimum of 80 and a maximum of 60 becomes 60, then 80.
int ClampDim(int v, int mn, int mx) {
    if (mx > 0 && v > mx)
        v = mx;
    if (mn > 0 && v < mn)
        v = mn;
    return std::max(v, 0);
}

} // namespace

int TSizeConstraints::ClampWidth(int w) const {
    return ClampDim(w, MinWidth, MaxWidth);
}
int TSizeConstraints::ClampHeight(int h) const {
    return ClampDim(h, MinHeight, MaxHeight);
}

void TSkLayoutHost::Run() {
    // However many requests arrive during a suspension, they leave one flag behind, and the last
    // ResumeLayout answers them with a single pass.
    if (Suspended > 0) {
        Pending = true;
        return;
    }
    Pass();
}

void TSkLayoutHost::Pass() {
    // Placing a child can send events and signals that ask for this same parent's layout again.
    // Such nested requests are dropped, not queued, which keeps the pass from recursing.
    if (InPass)
        return;
    InPass = true;
    Pending = false;
    const QRect client = P->contentsRect();
    // The buckets are filled in the order they are placed: top, bottom, left, right, client.
    std::vector<TSkControl*> aligned[5];
    for (QObject* o : P->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // A child that is a window has a place on the screen, not in the client area.
        if (!w || w->isWindow())
            continue;
        TSkControl* c = TSkControl::Find(w);
        if (!c)
            continue;
        switch (c->FAlign) {
        case TAlign::alNone: {
            // A geometry other than the last one applied means the widget was moved past this
            // class. Its present place becomes the new reference; otherwise the pass would undo
            // that move.
            if (!c->RulesValid || w->geometry() != c->LastApplied)
                c->TakeAnchorRules();
            // Say the parent was 400 wide, the child at left 300 with width 80, and the parent is
            // now 500, so dx is 100. Both side anchors give width 180, right alone gives left 400,
            // neither gives left 350, and left alone changes nothing. Starting from the remembered
            // rectangle, not the current one, keeps halving and clamping errors from adding up
            // over many resizes.
            const int dx = client.width() - c->OrigParent.width();
            const int dy = client.height() - c->OrigParent.height();
            QRect r = c->OrigRect;
            const TAnchors a = c->FAnchors;
            if ((a & akLeft) && (a & akRight))
                r.setWidth(r.width() + dx);
            else if (a & akRight)
                r.moveLeft(r.left() + dx);
            else if (!(a & akLeft))
                r.moveLeft(r.left() + dx / 2);
            if ((a & akTop) && (a & akBottom))
                r.setHeight(r.height() + dy);
            else if (a & akBottom)
                r.moveTop(r.top() + dy);
            else if (!(a & akTop))
                r.moveTop(r.top() + dy / 2);
            c->ApplyGeometry(c->Clamped(r));
            break;
        }
        case TAlign::alCustom:
            break;
        case TAlign::alTop:
            aligned[0].push_back(c);
            break;
        case TAlign::alBottom:
            aligned[1].push_back(c);
            break;
        case TAlign::alLeft:
            aligned[2].push_back(c);
            break;
        case TAlign::alRight:
            aligned[3].push_back(c);
            break;
        case TAlign::alClient:
            aligned[4].push_back(c);
            break;
        }
    }
    QRect rest = client;
    // Controls with equal edges keep the order they were created in, so repeated passes don't swap
    // them.
    auto byOrder = [](auto key) {
        return [key](TSkControl* a, TSkControl* b) {
            const int ka = key(a), kb = key(b);
            return ka != kb ? ka < kb : a->CreationOrder() < b->CreationOrder();
        };
    };
    std::stable_sort(aligned[0].begin(), aligned[0].end(),
                     byOrder([](TSkControl* c) { return c->Widget()->y(); }));
    // The negated far edge sorts the outermost control first: bottom edges at 300 and 280 give
    // keys -300 and -280, so the one at 300 takes the lowest band.
    std::stable_sort(aligned[1].begin(), aligned[1].end(), byOrder([](TSkControl* c) {
                         return -(c->Widget()->y() + c->Widget()->height());
                     }));
    std::stable_sort(aligned[2].begin(), aligned[2].end(),
                     byOrder([](TSkControl* c) { return c->Widget()->x(); }));
    std::stable_sort(aligned[3].begin(), aligned[3].end(), byOrder([](TSkControl* c) {
                         return -(c->Widget()->x() + c->Widget()->width());
                     }));
    // Top and bottom bands take the full width before left and right share the height between
    // them. In a 400 by 300 client, a top band of 30 and a left one of 100 leave the client
    // control at (100, 30), sized 300 by 270.
    for (int kind = 0; kind < 5; ++kind) {
        for (TSkControl* c : aligned[kind]) {
            QWidget* w = c->Widget();
            // A control hidden on purpose gives up its band, while one merely waiting for its
            // parent to be shown is still placed.
            if (ExplicitlyHidden(w))
                continue;
            const TSizeConstraints& k = c->FConstraints;
            // Bands larger than the client can push the remaining size below zero, so it is read
            // as 0 here.
            const int rw = std::max(rest.width(), 0), rh = std::max(rest.height(), 0);
            QRect r;
            switch (kind) {
            case 0: {
                const int h = k.ClampHeight(w->height());
                r = QRect(rest.left(), rest.top(), k.ClampWidth(rw), h);
                rest.setTop(rest.top() + h);
                break;
            }
            case 1: {
                const int h = k.ClampHeight(w->height());
                // QRect's bottom() is top + height - 1, so the position is worked out from the top
                // and the height to avoid being one pixel off.
                r = QRect(rest.left(), rest.top() + rh - h, k.ClampWidth(rw), h);
                rest.setBottom(rest.bottom() - h);
                break;
            }
            case 2: {
                const int wd = k.ClampWidth(w->width());
                r = QRect(rest.left(), rest.top(), wd, k.ClampHeight(rh));
                rest.setLeft(rest.left() + wd);
                break;
            }
            case 3: {
                const int wd = k.ClampWidth(w->width());
                r = QRect(rest.left() + rw - wd, rest.top(), wd, k.ClampHeight(rh));
                rest.setRight(rest.right() - wd);
                break;
            }
            default:
                // The remaining area is not reduced here, so several client-aligned controls lie
                // over one another.
                r = QRect(rest.left(), rest.top(), k.ClampWidth(rw), k.ClampHeight(rh));
                break;
            }
            c->ApplyGeometry(r);
            // Aligned controls keep a placement to fall back on when the align is removed.
            c->OrigRect = r;
            c->OrigParent = client.size();
            c->RulesValid = true;
        }
    }
    InPass = false;
}

// --- TSkControl ----------------------------------------------------------------------

TSkControl::TSkControl(QWidget* w) : QObject(w), W(w), Order(++NextOrder) {
    setObjectName(QStringLiteral("skControl"));
    ControlIndex().insert(w, this);
    // The number is unique to this widget, so the colour rule UpdateOwnStyle builds on it does not
    // spill over to child widgets.
    w->setProperty("skOwn", Order);
    w->installEventFilter(this);
    EnsureHost();
    // Controls are visible unless hidden on purpose; Qt leaves a child made inside a shown
    // parent hidden.
    if (!w->isWindow() && w->parentWidget() && w->parentWidget()->isVisible() &&
        !ExplicitlyHidden(w))
        w->show();
}

TSkControl::~TSkControl() {
    auto it = ControlIndex().find(W);
    if (it != ControlIndex().end() && it.value() == this)
        ControlIndex().erase(it);
}

// Attaches the state on first use and returns null just for a null widget. Find is the lookup that
// attaches nothing.
TSkControl* TSkControl::Of(QWidget* w) {
    if (!w)
        return nullptr;
    if (TSkControl* c = Find(w))
        return c;
    return new TSkControl(w);
}

TSkControl* TSkControl::Find(const QWidget* w) {
    if (!w)
        return nullptr;
    return ControlIndex().value(w);
}

QWidget* TSkControl::Parent() const {
    return W->parentWidget();
}

void TSkControl::SetParent(QWidget* parent) {
    if (parent == W->parentWidget())
        return;
    QWidget* old = W->parentWidget();
    // Read before the move, because setParent hides the widget and the earlier state could no
    // longer be told.
    const bool hidden = ExplicitlyHidden(W);
    W->setParent(parent);
    if (!hidden)
        W->show();
    RulesValid = false;
    EnsureHost();
    // The old parent needs a pass too, so that its remaining aligned children can take up the
    // freed room.
    if (old)
        LayoutChildren(old);
    RequestLayout();
}

void TSkControl::EnsureHost() {
    if (QWidget* p = W->parentWidget())
        TSkLayoutHost::Of(p, true);
}

int TSkControl::Left() const {
    return W->x();
}
int TSkControl::Top() const {
    return W->y();
}
int TSkControl::Width() const {
    return W->width();
}
int TSkControl::Height() const {
    return W->height();
}
QRect TSkControl::Bounds() const {
    return W->geometry();
}
void TSkControl::SetLeft(int v) {
    SetBounds(v, W->y(), W->width(), W->height());
}
void TSkControl::SetTop(int v) {
    SetBounds(W->x(), v, W->width(), W->height());
}
void TSkControl::SetWidth(int v) {
    SetBounds(W->x(), W->y(), v, W->height());
}
void TSkControl::SetHeight(int v) {
    SetBounds(W->x(), W->y(), W->width(), v);
}

QRect TSkControl::Clamped(const QRect& r) const {
    return QRect(r.x(), r.y(), FConstraints.ClampWidth(r.width()),
                 FConstraints.ClampHeight(r.height()));
}

// Qt holds back the resize events of hidden widgets until they are shown; the layout of
// a hidden tree must still follow at once, so they are sent here.
void TSkControl::SetGeometryNow(QWidget* w, const QRect& r) {
    const QSize old = w->size();
    if (w->geometry() != r)
        w->setGeometry(r);
    // For a visible widget setGeometry already sends the event, and a second one would lay its
    // children out twice.
    if (old != r.size() && !w->isVisible()) {
        // Sent synchronously, the event reaches the layout host of this widget, so nested hidden
        // parents are laid out level by level before the call returns.
        QResizeEvent ev(r.size(), old);
        QCoreApplication::sendEvent(w, &ev);
    }
}

void TSkControl::SetBounds(int left, int top, int width, int height) {
    const QRect r = Clamped(QRect(left, top, width, height));
    const QSize old = W->size();
    SetGeometryNow(W, r);
    LastApplied = r;
    // An explicit placement becomes the new reference for the anchors, so the pass requested below
    // finds no difference in parent size and leaves an unaligned control here.
    OrigRect = r;
    OrigParent = ParentClientRect().size();
    RulesValid = true;
    if (old != r.size())
        emit Resized();
    // For an aligned control the pass keeps the new thickness, such as the height of a top band,
    // and works out its position and length again.
    RequestLayout();
}

// Used by the layout pass: the anchor reference stays as it was, unlike in SetBounds, and no
// further pass is requested.
void TSkControl::ApplyGeometry(const QRect& r) {
    const QSize old = W->size();
    SetGeometryNow(W, r);
    LastApplied = r;
    if (old != r.size())
        emit Resized();
}

void TSkControl::TakeAnchorRules() {
    OrigRect = W->geometry();
    OrigParent = ParentClientRect().size();
    LastApplied = OrigRect;
    RulesValid = true;
}

// A control without a parent gets a null rectangle, so its remembered parent size is 0 by 0.
QRect TSkControl::ParentClientRect() const {
    QWidget* p = W->parentWidget();
    if (p)
        if (ISkinnedWindow* window = ISkinnedWindow::Of(p))
            window->SyncGeometry();
    return p ? p->contentsRect() : QRect();
}

void TSkControl::SetAlign(TAlign a) {
    if (a == FAlign)
        return;
    FAlign = a;
    // Taking the rules here leaves the control where its alignment had put it.
    if (a == TAlign::alNone)
        TakeAnchorRules();
    RequestLayout();
}

void TSkControl::SetAnchors(TAnchors a) {
    // The new anchors count from the present geometry, so there is no difference to apply yet and
    // no pass is requested.
    FAnchors = a;
    TakeAnchorRules();
}

void TSkControl::SetConstraints(const TSizeConstraints& c) {
    FConstraints = c;
    const QRect r = Clamped(W->geometry());
    // Even when the present size fits, a pass is needed: a client-aligned control held at a
    // maximum of 300 may grow once the limit is raised to 500.
    if (r != W->geometry())
        SetBounds(r);
    else
        RequestLayout();
}

void TSkControl::SetMinWidth(int v) {
    auto c = FConstraints;
    c.MinWidth = v;
    SetConstraints(c);
}
void TSkControl::SetMinHeight(int v) {
    auto c = FConstraints;
    c.MinHeight = v;
    SetConstraints(c);
}
void TSkControl::SetMaxWidth(int v) {
    auto c = FConstraints;
    c.MaxWidth = v;
    SetConstraints(c);
}
void TSkControl::SetMaxHeight(int v) {
    auto c = FConstraints;
    c.MaxHeight = v;
    SetConstraints(c);
}

bool TSkControl::Visible() const {
    return !ExplicitlyHidden(W);
}

void TSkControl::SetVisible(bool v) {
    // Equal visibility alone is not enough to return: a control that was never shown or hidden
    // explicitly counts as visible, and the call must still reach Qt.
    if (v == Visible() && W->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    W->setVisible(v);
    // An aligned control had its parent laid out as it was shown or hidden (its event
    // filter): a second pass would visit every sibling again for nothing.
    if (FAlign == TAlign::alNone || FAlign == TAlign::alCustom)
        RequestLayout();
}

bool TSkControl::Enabled() const {
    return W->isEnabled();
}
void TSkControl::SetEnabled(bool v) {
    W->setEnabled(v);
}

void TSkControl::SetCursorNumber(int n) {
    FCursor = n;
    // Unsetting, rather than setting a default arrow, lets the widget take its parent's cursor
    // again.
    if (n == 0)
        W->unsetCursor();
    else
        W->setCursor(CursorFromNumber(n));
}

void TSkControl::SetHint(const QString& h) {
    FHint = h;
    // The text is kept even while hints are off, so SetShowHint can bring it back and the
    // accessible name can still use it.
    W->setToolTip(FShowHint ? h : QString());
    RefreshAccessibleName(W);
}

void TSkControl::SetShowHint(bool v) {
    FShowHint = v;
    W->setToolTip(v ? FHint : QString());
}

QString TSkControl::Caption() const {
    const QMetaObject* mo = W->metaObject();
    // "caption" is tried before "text", and a read-only property is passed over. SetCaption walks
    // the same order, so both work on the same property.
    for (const char* name : {"caption", "text"}) {
        const int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable())
            return mo->property(i).read(W).toString();
    }
    return W->isWindow() ? W->windowTitle() : FCaption;
}

void TSkControl::SetCaption(const QString& c) {
    const QMetaObject* mo = W->metaObject();
    for (const char* name : {"caption", "text"}) {
        const int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable()) {
            mo->property(i).write(W, c);
            RefreshAccessibleName(W);
            return;
        }
    }
    // With no writable property, the caption goes to both places Caption reads from: the window
    // title for a window and this field for a child.
    FCaption = c;
    W->setWindowTitle(c);
    RefreshAccessibleName(W);
}

QFont TSkControl::Font() const {
    return W->font();
}
void TSkControl::SetFont(const QFont& f) {
    W->setFont(f);
}

void TSkControl::SetFontColor(const QColor& c) {
    FFontColor = c;
    UpdateOwnStyle();
}

void TSkControl::SetColor(const QColor& c) {
    FColor = c;
    UpdateOwnStyle();
}

void TSkControl::SetTransparent(bool v) {
    // Skins tell the two looks apart with [transparent="false"] (see docs/skins.md).
    const bool changed = FTransparent != v || !W->property("transparent").isValid();
    FTransparent = v;
    W->setProperty("transparent", v);
    // A widget not polished yet needs no refresh, since its first polish reads the property just
    // set.
    if (changed && W->testAttribute(Qt::WA_WState_Polished))
        RefreshSkin();
}

void TSkControl::SetSkinObject(const QString& name) {
    FSkinObject = name;
    // The property has to be set before the refresh, because the skin's selectors are matched
    // against it during polishing.
    W->setProperty("skin", name);
    RefreshSkin();
}

void TSkControl::SetThemeLink(TTeThemeLink* link) {
    FLink = link;
    UpdateOwnStyle();
}

void TSkControl::RefreshSkin() {
    // Under a hold, a widget not polished yet is left to the show that follows its making,
    // which polishes it with the skin object it has then: computing its rules here as well
    // would double the cost of every control of a window.
    if (PolishHolds > 0 && !W->testAttribute(Qt::WA_WState_Polished))
        return;
    // Qt does not match style sheet selectors again when a dynamic property changes; unpolishing
    // and polishing makes it do so.
    W->style()->unpolish(W);
    W->style()->polish(W);
    W->update();
}

// A counter instead of a flag lets holds nest: refreshes of unpolished widgets resume when the
// last hold ends.
TSkControl::TPolishHold::TPolishHold() {
    ++PolishHolds;
}

TSkControl::TPolishHold::~TPolishHold() {
    --PolishHolds;
}

void TSkControl::UpdateOwnStyle() {
    QString css = FLink ? FLink->StyleSheet() : QString();
    QString decl;
    if (FColor.isValid())
        decl += QStringLiteral("background-color: %1; ").arg(FColor.name());
    if (FFontColor.isValid())
        decl += QStringLiteral("color: %1; ").arg(FFontColor.name());
    if (!decl.isEmpty()) {
        // Repeated attribute selectors outrank any skin object selector of the link.
        const QString sel = QStringLiteral("[skOwn=\"%1\"]").arg(Order);
        // For order 7 and a red font the rule is *[skOwn="7"], with the bracket part written four
        // times, then { color: #ff0000; }. It follows the link's style sheet in the text.
        css += QStringLiteral("\n*%1%1%1%1 { %2}").arg(sel, decl);
    }
    // Setting a style sheet makes Qt restyle the widget and its children, so an unchanged text is
    // not set again.
    if (css != W->styleSheet())
        W->setStyleSheet(css);
}

void TSkControl::LayoutChildren(QWidget* parent) {
    if (!parent)
        return;
    // A parent without a host has had no controlled children, so there is nothing to lay out and
    // no host is made.
    if (TSkLayoutHost* h = TSkLayoutHost::Of(parent, false))
        h->Run();
}

void TSkControl::RequestLayout() {
    LayoutChildren(W->parentWidget());
}

void TSkControl::SuspendLayout(QWidget* parent) {
    // The host is made if needed, so that a suspension begun before the first child exists also
    // covers children added later. Calls nest and need one ResumeLayout each.
    if (parent)
        ++TSkLayoutHost::Of(parent, true)->Suspended;
}

// Brings the geometry of w up to date in the middle of a suspension by running just the passes
// that can move w or one of its ancestors. The suspension itself stays in force.
void TSkControl::SettleLayout(QWidget* w) {
    std::vector<QWidget*> chain;
    for (QWidget* x = w; x && !x->isWindow(); x = x->parentWidget())
        chain.push_back(x);
    // Outermost first: a pass below measures the parent the pass above has just sized.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QWidget* x = *it;
        TSkLayoutHost* h = HostIndex().value(x->parentWidget());
        TSkControl* c = Find(x);
        // A host that is not suspended has already run its passes, and one with nothing pending
        // has no request left to answer.
        if (!h || !c || !h->Pending || h->Suspended == 0)
            continue;
        bool moves;
        switch (c->FAlign) {
        case TAlign::alNone:
            // Rules taken anew keep the control where it is; kept rules move it only when
            // the parent's size is no longer the one they were taken at.
            moves = c->RulesValid && x->geometry() == c->LastApplied &&
                    c->ParentClientRect().size() != c->OrigParent;
            break;
        case TAlign::alCustom:
            moves = false;
            break;
        // The place of an aligned control also depends on its siblings, so its own state can't
        // show that the pass would leave it alone.
        default:
            moves = true;
            break;
        }
        // Run would merely set Pending again here, because the host is still suspended.
        if (moves)
            h->Pass();
    }
}

void TSkControl::ResumeLayout(QWidget* parent) {
    if (!parent)
        return;
    TSkLayoutHost* h = TSkLayoutHost::Of(parent, true);
    // A surplus call is ignored, so the count never drops below zero. The last resume runs a pass
    // whether or not one was requested.
    if (h->Suspended > 0 && --h->Suspended == 0)
        h->Run();
}

bool TSkControl::eventFilter(QObject* o, QEvent* e) {
    if (o != W)
        return false;
    switch (e->type()) {
    // This also catches a plain setParent on the widget. The remembered parent size belongs to the
    // old parent, so the rules are dropped before the new one is laid out.
    case QEvent::ParentChange:
        RulesValid = false;
        EnsureHost();
        RequestLayout();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Showing or hiding an aligned control gives or takes a band of the client area; for other
        // controls it changes nobody else's place.
        if (FAlign != TAlign::alNone && FAlign != TAlign::alCustom)
            RequestLayout();
        break;
    default:
        break;
    }
    return false;
}

void SetCommandAction(QWidget* w, const QString& action) {
    // The command is kept first because the naming that follows may fall back on it.
    KeepSpokenCommand(w, action);
    RefreshAccessibleName(w);
}

void RefreshAccessibleName(QWidget* w) {
    if (!w)
        return;
    const TSkControl* c = TSkControl::Find(w);
    if (!c) {
        // Without a state object there is no caption to pass, and the tool tip stands in for the
        // hint.
        NameForReaders(w, nullptr, w->toolTip());
        return;
    }
    const QString caption = c->Caption();
    // The stored hint is passed instead of the tool tip, which is empty while hints are switched
    // off.
    NameForReaders(w, &caption, c->Hint());
}

void NameWindowControls(QWidget* window) {
    if (!window)
        return;
    // The search goes through all levels below the window. Find, unlike Of, attaches no state to
    // Qt's inner widgets, such as the line edit in a combo box.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (TSkControl::Find(w))
            RefreshAccessibleName(w);
}
