/*
 * Runs a frameless top-level window that draws its own frame and routes keys, drags, resizes and
 * closing itself. Setters on the frame store a value and pass through Update, which waits for
 * LoadingFinished and then has the window place its caption bar, client area and grips. A resize
 * goes through HandleResize to PlaceGrips, and the client's own resize event then lays out the
 * pages and calls OnSized. Key presses arrive from a filter on the application, ahead of the
 * focused control. ShowModal runs a local event loop that closeEvent or the destructor ends, so
 * code that calls out guards against the window's deletion.
 */
#include "controls/skForm.h"

#include "controls/skAccessible.h"
#include "controls/skControl.h"
#include "controls/skFocusRing.h"
#include "controls/skFrame.h"
#include "controls/skSkin.h"
#include "controls/skWindowOrigin.h"
#include "util/uDialogs.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>

namespace {

// Key preview: every key press inside a skinned window reaches its FormKeyDown before the
// control that has the focus. A press propagating up the parents is seen once.
class TKeyPreview : public QObject {
public:
    // One filter serves the whole application. Without qApp nothing is created and self stays
    // null, so a later call can still install it.
    static void Install() {
        static TKeyPreview* self = nullptr;
        if (!self && qApp) {
            self = new TKeyPreview(qApp);
            qApp->installEventFilter(self);
        }
    }

protected:
    // It returns false on every path, so the focused control still gets the key after the form has
    // seen it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        // Qt offers an ignored key press to the parents as the same event object. The address
        // alone proves nothing, since a later event may reuse it, so the new receiver must also be
        // an ancestor of the last one. LastReceiver moves up each time, ready for the next parent.
        if (e == LastEvent && LastReceiver && LastReceiver != w && w->isAncestorOf(LastReceiver)) {
            LastReceiver = w;
            return false;
        }
        // A copy handed up to a parent of the focus widget after the focus widget had its
        // turn (the HTML view passes keys its page did not use back this way).
        if (!e->spontaneous()) {
            QWidget* focus = w->window()->focusWidget();
            if (focus && focus != w && w->isAncestorOf(focus))
                return false;
        }
        // Recorded before the call below, because an action run from FormKeyDown may start a
        // nested event loop that brings further key presses through this filter.
        LastEvent = e;
        LastReceiver = w;
        QPointer<TSkForm> form = qobject_cast<TSkForm*>(w->window());
        if (form) {
            auto* k = static_cast<QKeyEvent*>(e);
            form->FormKeyDown(k->key(), k->modifiers());
        }
        return false;
    }

private:
    using QObject::QObject;
    const QEvent* LastEvent = nullptr;
    QPointer<QWidget> LastReceiver;
};

void DefaultExit(int code) {
    TSkForm::ProgramEnding = true; // no further command runs on the way out
    QCoreApplication::exit(code);  // leaves every running event loop, modal ones too
}

// Pixels left free around the caption bar and the client area while the caption is shown and the
// window is not maximised.
constexpr int kBorder = 1;
// Thickness of the edge grips and side of the square corner grips, in pixels. It is wider than the
// border, so grips overlap the bar and the client area.
constexpr int kGrip = 5;

} // namespace

std::function<void(int)> TSkForm::ExitProgram = DefaultExit;
std::function<void(QWidget*)> TSkForm::ShowAbout;
bool TSkForm::ProgramEnding = false;

// --- TTeForm --------------------------------------------------------------------------

TTeForm::TTeForm(TSkForm* window) : QObject(window), Window(window) {
    Bar = new TTeFrameBar(window);
    connect(Bar, &TTeFrameBar::MinimizeClicked, this, &TTeForm::Minimize);
    connect(Bar, &TTeFrameBar::MaximizeClicked, this, &TTeForm::MaximizeOrRestore);
    connect(Bar, &TTeFrameBar::HelpClicked, window, &TSkForm::ContextHelp);
    connect(Bar, &TTeFrameBar::MenuClicked, this, &TTeForm::ShowSystemMenu);
    // A double click obeys the maximise icon: a window without it, such as one in dialog mode,
    // does not change its state this way.
    connect(Bar, &TTeFrameBar::DoubleClicked, this, [this] {
        if (FIcons & kbiMaximize)
            MaximizeOrRestore();
    });
}

// Blocks in QMenu::exec until the menu closes. The additions below go into a menu this object does
// not own, so they must be removed again before returning.
void TTeForm::ShowSystemMenu(const QPoint& globalPos) {
    TSkForm* window = Window;
    QMenu* m = SystemMenu();
    QMenu fallback(window); // parented, so that the window's skin applies
    if (!m || m->isEmpty()) {
        // The window system's usual commands when the course gives no menu.
        fallback.addAction(QStringLiteral("Восстановить"), this, &TTeForm::Restore)
            ->setEnabled(window->isMaximized());
        fallback.addAction(QStringLiteral("Свернуть"), this, &TTeForm::Minimize)
            ->setEnabled(FIcons & kbiMinimize);
        fallback.addAction(QStringLiteral("Развернуть"), this, &TTeForm::Maximize)
            ->setEnabled(!window->isMaximized() && (FIcons & kbiMaximize));
        fallback.addSeparator();
        fallback.addAction(QStringLiteral("Закрыть"), window, &QWidget::close);
        m = &fallback;
    }
    // The program's own entry goes last in whatever menu the window has, for this showing.
    QPointer<QAction> separator, about;
    if (TSkForm::ShowAbout) {
        separator = m->addSeparator();
        about = m->addAction(QStringLiteral("О программе…"));
    }
    // The menu runs its own event loop, and a command chosen there can destroy the window. The
    // guard turns null in that case.
    QPointer<TSkForm> guard(window);
    QAction* chosen = m->exec(globalPos);
    // Compared before the deletions, which would reset the about pointer to null. Should the menu
    // itself have died, both pointers are null already and deleting them does nothing.
    const bool aboutChosen = chosen && chosen == about;
    delete about; // a deleted action leaves the menu by itself
    delete separator;
    if (aboutChosen && guard && TSkForm::ShowAbout)
        TSkForm::ShowAbout(guard);
}

void TTeForm::SetBorderIcons(TBorderIcons icons) {
    FIcons = icons;
    Update();
}

void TTeForm::SetCaptionVisible(bool v) {
    FCaptionVisible = v;
    Update();
}

void TTeForm::SetSizeable(bool v) {
    FSizeable = v;
    Update();
}

// The value is kept as given, while Qt gets at least 0, so a negative minimum means no limit.
void TTeForm::SetMinWidth(int v) {
    FMinW = v;
    Window->setMinimumWidth(std::max(v, 0));
}
void TTeForm::SetMinHeight(int v) {
    FMinH = v;
    Window->setMinimumHeight(std::max(v, 0));
}
// Zero or less lifts the limit through QWIDGETSIZE_MAX. Passing 0 on would pin the window to zero
// width.
void TTeForm::SetMaxWidth(int v) {
    FMaxW = v;
    Window->setMaximumWidth(v > 0 ? v : QWIDGETSIZE_MAX);
}
void TTeForm::SetMaxHeight(int v) {
    FMaxH = v;
    Window->setMaximumHeight(v > 0 ? v : QWIDGETSIZE_MAX);
}

// Minimised is tested first because Qt can hold both flags at once: a maximised window that is
// then minimised counts as minimised here.
TWindowState TTeForm::WindowState() const {
    if (Window->isMinimized())
        return TWindowState::wsMinimized;
    if (Window->isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TTeForm::Minimize() {
    Window->showMinimized();
}

void TTeForm::Maximize() {
    if (Window->isMaximized())
        return;
    // Called while the old state still holds, so the slot can read the normal bounds before they
    // change. A window already maximised never gets this far.
    if (OnMaximize)
        OnMaximize();
    Window->setWindowState((Window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // On a hidden window the state is only recorded and applies at the next show. Maximising must
    // not make it appear.
    if (!Window->isVisible())
        return;
    Window->show();
}

// Clears both flags, so a window minimised from the maximised state comes back at normal size.
// OnMaximize runs only when there is a maximised state to leave.
void TTeForm::Restore() {
    if (Window->isMaximized() && OnMaximize)
        OnMaximize();
    Window->setWindowState(Window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TTeForm::MaximizeOrRestore() {
    if (Window->isMaximized())
        Restore();
    else
        Maximize();
}

// Calls nest by a counter: after two suspends, one resume leaves it at 1 and painting stays off
// until the second.
void TTeForm::SuspendPaint() {
    if (Suspend++ == 0)
        Window->setUpdatesEnabled(false);
}

void TTeForm::ResumePaint() {
    // A resume without a matching suspend leaves the counter at 0 instead of driving it negative,
    // which would spoil the next pair.
    if (Suspend > 0 && --Suspend == 0) {
        Window->setUpdatesEnabled(true);
        Window->update();
    }
}

// These must stay in step with the branches of RunShowEffect, which compares in lower case.
QStringList TTeForm::EffectNames() {
    return {QStringLiteral("fade"),        QStringLiteral("slide"),    QStringLiteral("slide_left"),
            QStringLiteral("slide_right"), QStringLiteral("slide_up"), QStringLiteral("slide_down"),
            QStringLiteral("zoom")};
}

// Held by a QPointer: when the menu's owner deletes it, ShowSystemMenu sees null and builds its
// fallback.
void TTeForm::SetSystemMenu(QMenu* m) {
    FSystemMenu = m;
}

void TTeForm::SetThemeLink(TTeThemeLink* link) {
    FLink = link;
    Window->ApplyStyle();
}

void TTeForm::SetSkinObject(const QString& name) {
    FSkinObject = name;
    Window->setProperty("skin", name);
    Bar->setProperty("skin", name);
    Window->ApplyStyle();
    // Property selectors are matched when a widget is polished.
    for (QWidget* w : {static_cast<QWidget*>(Window), static_cast<QWidget*>(Bar)}) {
        // ApplyStyle skips an unchanged sheet, so it cannot be relied on to re-match the new
        // property value. Polishing by hand does that for the window and the bar.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}

void TTeForm::LoadingFinished() {
    Loaded = true;
    Update();
}

// Before LoadingFinished this does nothing, since the grips and the first layout do not exist yet.
// Setters called earlier just store their values, which are then applied together.
void TTeForm::Update() {
    if (!Loaded)
        return;
    Bar->SetIcons(FIcons, Window->isMaximized());
    Bar->setVisible(FCaptionVisible);
    Window->PlaceGrips();
}

// --- TSkForm --------------------------------------------------------------------------

TSkForm::TSkForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_StyledBackground, true);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("formClient"));
    // Client's resize events drive the page layout and OnSized, see eventFilter.
    Client->installEventFilter(this);
    TKeyPreview::Install();
    InstallSkinnedAccessibility();
    TSkFocusRing::Install();
    InstallWindowOriginWatch();
    // Empty at first, so ShowSystemMenu offers its fallback commands until somebody fills it.
    DefaultMenu = new QMenu(this);
    SkinFrame = new TTeForm(this);
    SkinFrame->SetSystemMenu(DefaultMenu);
    const Qt::Edges edges[] = {Qt::LeftEdge,
                               Qt::RightEdge,
                               Qt::TopEdge,
                               Qt::BottomEdge,
                               Qt::TopEdge | Qt::LeftEdge,
                               Qt::TopEdge | Qt::RightEdge,
                               Qt::BottomEdge | Qt::LeftEdge,
                               Qt::BottomEdge | Qt::RightEdge};
    for (Qt::Edges e : edges)
        Grips.append(new TTeResizeGrip(this, e));
    connect(this, &QWidget::windowTitleChanged, SkinFrame->CaptionBar(), &TTeFrameBar::SetTitle);
    resize(640, 480);
    // Qt delays the resize event of a hidden window until it is shown, so the first layout is done
    // by hand.
    HandleResize();
    ApplyStyle();
    // Comes last because it switches on Update, which needs the bar, the client area and the
    // grips.
    SkinFrame->LoadingFinished();
}

// The slots are cleared first so that events during teardown no longer reach the engine. If
// ShowModal is still on the stack, quitting its loop lets it return, and it then finds its guard
// null and answers mrCancel.
TSkForm::~TSkForm() {
    OnAction = nullptr;
    OnSized = nullptr;
    if (ModalLoop)
        ModalLoop->quit();
}

int TSkForm::ClientWidth() const {
    return Client->width();
}
int TSkForm::ClientHeight() const {
    return Client->height();
}

TTeNotebook* TSkForm::CreatePages() {
    if (Pages)
        return Pages;
    Pages = new TTeNotebook(Client);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->AddPage();
    TSkControl* c = TSkControl::Of(Pages);
    // The alignment must be set before LayoutChildren, which sizes the notebook by it.
    c->SetAlign(TAlign::alClient);
    TSkControl::LayoutChildren(Client);
    // A child added to a window already on screen stays hidden until it is shown explicitly.
    Pages->show();
    if (PageColor.isValid())
        Pages->SetPageColor(PageColor);
    return Pages;
}

bool TSkForm::StartDrag(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (SkinFrame->WindowState() == TWindowState::wsMaximized || !Moving ||
        button != Qt::LeftButton)
        return false;
    // The window system takes over the pointer for the move, so a widget's explicit grab has to
    // end first.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    SyncWindowOrigin(this); // the move starts from where the pointer really is
    if (QWindow* w = windowHandle())
        w->startSystemMove();
    return true;
}

// Binding a widget twice is harmless, as Qt keeps one entry per filter object.
void TSkForm::BindDrag(QWidget* w) {
    if (w)
        w->installEventFilter(this);
}

void TSkForm::UnbindDrag(QWidget* w) {
    // Client is left out because the same filter carries its resize handling. Removing it would
    // stop the page layout and OnSized.
    if (w && w != Client)
        w->removeEventFilter(this);
}

void TSkForm::SetSizeable(bool v) {
    SkinFrame->SetSizeable(v);
    if (v)
        SkinFrame->AddBorderIcon(kbiMaximize);
    else
        SkinFrame->RemoveBorderIcon(kbiMaximize);
    Sizeable = v;
}

// Works on the frame directly, so the Sizeable field keeps its value. Leaving dialog mode turns on
// the grips and both icons whatever they were before, so a SetSizeable(false) meant to last has to
// follow this call.
void TSkForm::SetDialogMode(bool v) {
    SkinFrame->SetSizeable(!v);
    if (v)
        SkinFrame->SetBorderIcons(SkinFrame->BorderIcons() & ~(kbiMaximize | kbiMinimize));
    else
        SkinFrame->SetBorderIcons(SkinFrame->BorderIcons() | kbiMaximize | kbiMinimize);
    DialogMode = v;
    EscClose = v;
}

void TSkForm::SetHelpButton(bool v) {
    if (v)
        SkinFrame->AddBorderIcon(kbiHelp);
    else
        SkinFrame->RemoveBorderIcon(kbiHelp);
    HelpButton = v;
}

// The key belongs to the page shown at the time of the call. Without a notebook it gets -1, which
// matches every page.
void TSkForm::AddHotKey(const QString& text) {
    HotKeys.Add(text, Pages ? Pages->PageIndex() : -1);
}

// Hot keys go first, then Esc, then the two Ctrl+Alt shortcuts. A hot key does not end the method,
// so Esc used as one runs its action and may also close the window.
void TSkForm::FormKeyDown(int qtKey, Qt::KeyboardModifiers shift) {
    QPointer<TSkForm> self(this);
    const int code = TSkHotKey::KeyToShortCut(qtKey, int(shift));
    const int page = Pages ? Pages->PageIndex() : -1;
    for (int i = 0; i < HotKeys.Count(); ++i) {
        if (HotKeys.EntryShortcut(i) != code)
            continue;
        // An entry made for page 2 is passed over while page 0 is shown, and the search goes on to
        // a later entry with the same shortcut.
        const int p = HotKeys.EntryPage(i);
        if (p != -1 && (!Pages || p != page))
            continue;
        if (OnAction) {
            RHelpAction a;
            a.Command = HotKeys.EntryCommand(i);
            OnAction(a);
        }
        // At most one entry runs per key press, the first that fits, even when several share the
        // shortcut.
        break;
    }
    // The action may have destroyed the window, and everything below reads its members.
    if (!self)
        return;
    // Every window a window opened closes on Esc, whatever its description says: a learner
    // without a mouse has no other way out. The main window keeps its description's rule.
    if (qtKey == Qt::Key_Escape && (EscClose || parentWidget()))
        close();
    // Drops flags such as the keypad one, which would make the exact comparison with Ctrl+Alt
    // fail.
    const auto mods =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlAlt = mods == (Qt::ControlModifier | Qt::AltModifier);
    const int plainKey = TSkHotKey::KeyToShortCut(qtKey, 0); // Q and E in any layout
    if (plainKey == Qt::Key_Q && ctrlAlt) {
        ShellOpen(hostfs::fromNative(QCoreApplication::applicationFilePath()), QString(),
                  QStringLiteral("open"));
        if (ExitProgram)
            ExitProgram(0);
        return;
    }
    if (plainKey == Qt::Key_E && ctrlAlt && ProgramDriveKind() != dkCdRom)
        ShellOpen(DescriptionFile, QString(), QStringLiteral("open"));
}

void TSkForm::ContextHelp() {
    if (!HelpButton)
        return;
    RHelpAction a;
    a.Command = HelpCommand;
    // Taken before the events below are processed, so that help gets the point where it was asked
    // for and not where the pointer has moved since.
    const QPoint pos = QCursor::pos();
    a.X = pos.x();
    a.Y = pos.y();
    QPointer<TSkForm> self(this);
    // Lets pending events run before the help action. One of them may destroy the window, hence
    // the guard.
    QCoreApplication::processEvents();
    if (self && OnAction)
        OnAction(a);
}

int TSkForm::ShowModal() {
    // Any answer but mrNone is returned at once and the window is never shown.
    const int answer = dialogs::current().modalWindow(objectName());
    if (answer != dialogs::mrNone) {
        ModalResult = answer;
        return answer;
    }
    // Zero means no answer yet. closeEvent turns it into mrCancel when the window closes without a
    // result.
    ModalResult = 0;
    if (isVisible())
        hide(); // modality takes effect when the window is shown
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // Points at a local object, so it must be cleared as soon as exec returns. While set, it also
    // tells SetModalResult and closeEvent that the window is modal.
    ModalLoop = &loop;
    QPointer<TSkForm> self(this);
    loop.exec();
    // The destructor ended the loop, so no member may be touched any more.
    if (!self)
        return dialogs::mrCancel;
    ModalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    // Can still be 0 when the loop was ended by QCoreApplication::exit, which does not pass
    // through closeEvent.
    return ModalResult;
}

// Outside a modal loop the value is only stored. Inside one, closing the window ends the loop, and
// a result of 0 becomes mrCancel on the way.
void TSkForm::SetModalResult(int r) {
    ModalResult = r;
    if (ModalLoop)
        close();
}

void TSkForm::SetWindowSkinSheet(const QString& sheet) {
    FSkinSheet = sheet;
    ApplyStyle();
}

namespace {
QColor HintBackground, HintText; // application-wide, invalid: the skin's
} // namespace

void TSkForm::SetHintColors(const QColor& background, const QColor& text) {
    HintBackground = background;
    HintText = text;
    // Each window carries the hint rule in its own sheet, so all open ones are rebuilt. Later
    // windows pick the colours up in their constructor.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TSkForm*>(w))
            f->ApplyStyle();
}

// Joins the sheets from general to particular, because in a style sheet the later of two equally
// specific rules wins: the default skin, the window's skin, the frame's link, then the hint
// colours.
void TSkForm::ApplyStyle() {
    QString css = DefaultSkinSheet();
    if (!FSkinSheet.isEmpty())
        css += QLatin1Char('\n') + FSkinSheet;
    // The frame's link is usually the window's theme file too; one copy is enough.
    if (SkinFrame && SkinFrame->ThemeLink()) {
        const QString link = SkinFrame->ThemeLink()->StyleSheet();
        if (link != FSkinSheet)
            css += QLatin1Char('\n') + link;
    }
    // With only a background of 255, 255, 225 set, the added rule is QToolTip { background:
    // #ffffe1; } and the text colour stays the skin's.
    if (HintBackground.isValid() || HintText.isValid()) {
        css += QStringLiteral("\nQToolTip {");
        if (HintBackground.isValid())
            css += QStringLiteral(" background: %1;").arg(HintBackground.name());
        if (HintText.isValid())
            css += QStringLiteral(" color: %1;").arg(HintText.name());
        css += QStringLiteral(" }");
    }
    // Setting a sheet makes Qt restyle the window and its children, which is costly, so an
    // unchanged text is skipped.
    if (css != styleSheet())
        setStyleSheet(css);
}

QRect TSkForm::NormalBounds() const {
    if (isMaximized() || isMinimized()) {
        // May be invalid, for instance before the window was ever shown; the current geometry then
        // serves.
        const QRect n = normalGeometry();
        if (n.isValid())
            return n;
    }
    return geometry();
}

// At 640 x 480 with a caption, the bar lies at (1, 1) and is 638 wide; the client area starts
// BarHeight below it, is 638 wide and 478 - BarHeight high. Maximised, the border goes and both
// use the full width. With the caption hidden, the client area fills the window.
void TSkForm::PlaceGrips() {
    const bool max = isMaximized();
    const bool frame = SkinFrame && SkinFrame->CaptionVisible() && !max;
    const int b = frame ? kBorder : 0;
    int top = b;
    if (SkinFrame && SkinFrame->CaptionVisible()) {
        TSkControl::SetGeometryNow(SkinFrame->CaptionBar(),
                                   QRect(b, b, width() - 2 * b, TTeFrameBar::BarHeight));
        SkinFrame->CaptionBar()->raise();
        top += TTeFrameBar::BarHeight;
    }
    // Clamped at 0, since a window lower than the bar would give a negative height.
    const QRect client(b, top, std::max(0, width() - 2 * b), std::max(0, height() - top - b));
    TSkControl::SetGeometryNow(Client, client);
    const bool grips = SkinFrame && SkinFrame->Sizeable() && !max;
    const int w = width(), h = height(), g = kGrip;
    // For 640 x 480 the left strip is (0, 5, 5, 470), the right one (635, 5, 5, 470) and the
    // bottom right corner (635, 475, 5, 5). The strips stop short of the corners, so the areas do
    // not overlap.
    for (QWidget* gw : Grips) {
        auto* grip = static_cast<TTeResizeGrip*>(gw);
        const Qt::Edges e = grip->Edges;
        QRect r;
        if (e == Qt::LeftEdge)
            r = QRect(0, g, g, h - 2 * g);
        else if (e == Qt::RightEdge)
            r = QRect(w - g, g, g, h - 2 * g);
        else if (e == Qt::TopEdge)
            r = QRect(g, 0, w - 2 * g, g);
        else if (e == Qt::BottomEdge)
            r = QRect(g, h - g, w - 2 * g, g);
        else if (e == (Qt::TopEdge | Qt::LeftEdge))
            r = QRect(0, 0, g, g);
        else if (e == (Qt::TopEdge | Qt::RightEdge))
            r = QRect(w - g, 0, g, g);
        else if (e == (Qt::BottomEdge | Qt::LeftEdge))
            r = QRect(0, h - g, g, g);
        else
            r = QRect(w - g, h - g, g, g);
        grip->setGeometry(r);
        grip->setVisible(grips);
        // Grips must lie above the bar and the client area they overlap, or those would take the
        // mouse presses at the edge. The bar was raised earlier, so this has to come after it.
        if (grips)
            grip->raise();
    }
}

void TSkForm::mousePressEvent(QMouseEvent* e) {
    StartDrag(this, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    QWidget::mousePressEvent(e);
}

void TSkForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    HandleResize();
}

void TSkForm::HandleResize() {
    // Stored before anything is called, so that a SyncGeometry from the slot or the layout finds
    // the sizes equal and does not start over.
    PlacedSize = size();
    // The frame reports first, while the pages still have their old size; then the client
    // area follows and the size slot runs.
    if (SkinFrame && SkinFrame->OnResize)
        SkinFrame->OnResize();
    PlaceGrips();
}

void TSkForm::SyncGeometry() {
    // Qt holds a hidden window's resize event back until it is shown; whoever measures the
    // pages before that must see the new size.
    if (size() != PlacedSize)
        HandleResize();
}

// The control that had the focus when this window opened gets it back when the window goes.
void TSkForm::RememberOpener() {
    QWidget* focus = QApplication::focusWidget();
    // A focus already inside this window is no opener, and nothing is given back in that case.
    Opener = focus && focus->window() != this ? focus : nullptr;
}

void TSkForm::ReturnFocus() {
    // Taken out of the field, so a second hide does not return the focus again. The opener is also
    // the timer's context object: if it is deleted before the timer fires, the call is dropped.
    QPointer<QWidget> opener = std::exchange(Opener, nullptr);
    if (!opener)
        return;
    // After the window system's own activation, which would otherwise come last.
    QTimer::singleShot(0, opener, [opener] {
        if (!opener || !opener->isVisible() || !opener->isEnabled())
            return;
        QWidget* top = opener->window();
        // Another modal window may have opened meanwhile. Focus must not be pulled to a window it
        // blocks.
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != top)
            return;
        top->activateWindow();
        opener->setFocus(Qt::OtherFocusReason);
    });
}

void TSkForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A hide that comes from the window system, such as minimising, keeps the opener for the real
    // hide.
    if (!e->spontaneous())
        ReturnFocus();
}

void TSkForm::showEvent(QShowEvent* e) {
    // Must happen while the focus is still with the opener, before this window is activated.
    if (!e->spontaneous())
        RememberOpener();
    // Centred on the screen when shown, at the size it has then, unless it was placed;
    // windows opened by another window too (Qt would leave them at the screen's corner).
    if (!e->spontaneous() && !testAttribute(Qt::WA_Moved) && isWindow()) {
        // On an available area of 1920 x 1040 at the origin, a 640 x 480 window has the centre
        // (959, 519) and goes to (639, 279).
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    if (!e->spontaneous() && isWindow())
        FitToScreen(); // a window centred or placed larger than the screen
    QWidget::showEvent(e);
    // Started last, because the effect takes the current position or geometry as its end point,
    // and that must be final. The frame's effect fields are overwritten here on every such show.
    if (!ShowEffect.isEmpty() && !e->spontaneous()) {
        SkinFrame->AnimationEnabled = true;
        SkinFrame->AnimationDuration = 500;
        SkinFrame->AnimationEffect = ShowEffect;
        RunShowEffect();
    }
}

void TSkForm::FitToScreen() {
    if (!isWindow() || isMaximized() || isFullScreen())
        return;
    // The screen under the window's centre counts. A window placed off all screens falls back to
    // its own screen, then the primary one.
    QScreen* s = QGuiApplication::screenAt(frameGeometry().center());
    if (!s)
        s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // What a window manager's own frame adds around the client (nothing for the frameless).
    const QRect inner = geometry();
    // Qt under X11 at some scales answers an empty frame for a while: then there is none.
    const QRect outer = frameGeometry().contains(inner) ? frameGeometry() : inner;
    // With the frame at (100, 110) and the client at (110, 140), the left margin is 10 and the top
    // one 30.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize room = area.size().shrunkBy(frame);
    if (room.isEmpty())
        return;
    // Qt does not size a window below its minimum, so the minimum is lowered first. A minimum of
    // 1280 x 600 in a room of 1024 x 728 becomes 1024 x 600.
    const QSize least = minimumSize().boundedTo(room);
    if (least != minimumSize())
        setMinimumSize(least);
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    const QSize whole = size().grownBy(frame);
    // On an area 1024 wide from 0, a 640 wide window at 500 moves to 384. The shrinking above
    // keeps each upper bound at or above its lower one, as std::clamp requires.
    const QPoint at(
        std::clamp(outer.left(), area.left(), area.left() + area.width() - whole.width()),
        std::clamp(outer.top(), area.top(), area.top() + area.height() - whole.height()));
    if (at != outer.topLeft())
        move(at); // a top-level's position is its frame's
}

void TSkForm::RunShowEffect() {
    const QString name = SkinFrame->AnimationEffect.trimmed().toLower();
    // A second run during an animation would take a halfway position for the end and leave the
    // window there.
    if (!SkinFrame->AnimationEnabled || EffectRunning || isMaximized())
        return;
    const int ms = SkinFrame->AnimationDuration;
    QPropertyAnimation* anim = nullptr;
    const QPoint end = pos();
    if (name == QLatin1String("fade")) {
        anim = new QPropertyAnimation(this, "windowOpacity", this);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
    } else if (name.startsWith(QLatin1String("slide"))) {
        // The window at (300, 200) starts at (300, 140) for slide and slide_down, at (300, 260)
        // for slide_up, at (380, 200) for slide_left and at (220, 200) for slide_right.
        QPoint start = end - QPoint(0, 60);
        if (name == QLatin1String("slide_left"))
            start = end + QPoint(80, 0);
        else if (name == QLatin1String("slide_right"))
            start = end - QPoint(80, 0);
        else if (name == QLatin1String("slide_up"))
            start = end + QPoint(0, 60);
        else if (name != QLatin1String("slide") && name != QLatin1String("slide_down"))
            return;
        anim = new QPropertyAnimation(this, "pos", this);
        anim->setStartValue(start);
        anim->setEndValue(end);
    } else if (name == QLatin1String("zoom")) {
        // Grows from half size about the same centre: 640 x 480 at (0, 0) starts as 320 x 240 at
        // (159, 119). Each step resizes the window, so the whole layout follows along.
        const QRect full = geometry();
        anim = new QPropertyAnimation(this, "geometry", this);
        anim->setStartValue(
            QRect(full.center() - QPoint(full.width() / 4, full.height() / 4), full.size() / 2));
        anim->setEndValue(full);
    } else {
        return;
    }
    // Set only after the unknown names have returned, since nothing but the finished signal resets
    // it.
    EffectRunning = true;
    anim->setDuration(ms);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QPropertyAnimation::finished, this, [this] { EffectRunning = false; });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void TSkForm::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // A refused close leaves the modal loop running and emits nothing.
    if (!e->isAccepted())
        return;
    if (ModalLoop) {
        if (ModalResult == 0)
            ModalResult = dialogs::mrCancel;
        ModalLoop->quit();
    }
    // Comes before ShowModal returns, as its loop ends only after this handler is done, but
    // ModalResult is already final.
    emit Closed();
}

void TSkForm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The window system can change the state without Maximize or Restore, so the icons, border and
    // grips are brought up to date here.
    if (e->type() == QEvent::WindowStateChange && SkinFrame)
        SkinFrame->Update();
}

bool TSkForm::eventFilter(QObject* o, QEvent* e) {
    if (o == Client && e->type() == QEvent::Resize) {
        // Laid out before OnSized, so the slot finds the children at their new places.
        TSkControl::LayoutChildren(Client);
        if (OnSized)
            OnSized(Client->width(), Client->height());
        return false;
    }
    // Presses on Client itself are left out: unhandled, they travel up to mousePressEvent, which
    // tries the drag there.
    if (e->type() == QEvent::MouseButtonPress && o != Client) {
        auto* m = static_cast<QMouseEvent*>(e);
        // When a move starts, the press is swallowed and the bound widget does not act on it.
        // Otherwise the widget gets it as usual.
        if (StartDrag(o, m->button(), m->modifiers(), int(m->position().x()),
                      int(m->position().y())))
            return true;
    }
    return false;
}

// A QWidget subclass with its own paintEvent has to draw this primitive for the style sheet's
// background and border to appear.
void TSkForm::paintEvent(QPaintEvent*) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
