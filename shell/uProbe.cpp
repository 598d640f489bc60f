// The test-only control channel; see uProbe.h for the protocol.
#include "shell/uProbe.h"

#include "controls/skButton.h"
#include "controls/skFocusRing.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "engine/skUseStract.h"
#include "html/skHTML.h"
#include "html/uFindBar.h"
#include "shell/uCourseSearch.h"
#include "shell/uMain.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uTextEncoding.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <cstdio>

// The window system's entry points for input events, as the platform plugin calls them
// (exported by Qt Gui; the test library declares them the same way). Delivery is
// synchronous: shortcuts, modality, focus and hit-testing are Qt's own.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false,
                                    ushort count = 1);
QT_END_NAMESPACE

namespace {

// State() looks these up in the main window. A button the course's description does not create is
// left out of the answer, so a client can tell an absent button from a hidden one.
const char* const kButtons[] = {"but_test_go", "but_no_test", "but_test_examen", "but_rep_test",
                                "but_examen",  "but_diary",   "but_instruction", "but_print"};

// The name comes from the enum's meta-object, so TScreen::Answer gives "Answer" and a new
// enumerator needs no change here.
QString ScreenName(TfrmMain::TScreen s) {
    return QString::fromLatin1(QMetaEnum::fromType<TfrmMain::TScreen>().valueToKey(int(s)));
}

// The reverse of ScreenName(). The lookup is case-sensitive: "Journal" is found and "journal" is
// not. On an unknown name `out` keeps its old value and the result is false.
bool ParseScreen(const QString& name, TfrmMain::TScreen& out) {
    bool ok = false;
    const int v = QMetaEnum::fromType<TfrmMain::TScreen>().keyToValue(name.toLatin1(), &ok);
    if (ok)
        out = TfrmMain::TScreen(v);
    return ok;
}

// A widget as tests name it: its own name or that of its nearest named parent (the web
// view's inner widgets have none), its class and its window.
QJsonObject Described(QWidget* w) {
    // With no widget the answer is an empty object, which is how State() shows that nothing has
    // the focus or the ring.
    if (!w)
        return {};
    QWidget* named = w;
    // The climb ends at the window even when that has no name either, so a name is never borrowed
    // from a different window that happens to be the parent.
    while (named && named->objectName().isEmpty() && !named->isWindow())
        named = named->parentWidget();
    QWidget* top = w->window();
    return QJsonObject{
        {"name", named ? named->objectName() : QString()},
        {"class", QString::fromLatin1(w->metaObject()->className())},
        {"window", top && !top->parentWidget() ? QStringLiteral("main") : top->objectName()}};
}

QString KindName(dialogs::MsgKind k) {
    switch (k) {
    case dialogs::MsgKind::Warning:
        return QStringLiteral("warning");
    case dialogs::MsgKind::Error:
        return QStringLiteral("error");
    case dialogs::MsgKind::Information:
        return QStringLiteral("information");
    case dialogs::MsgKind::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// The one shape of the records that State() hands on as `messages`; `kind` tells a notice from a
// question or a file request.
QJsonObject Record(const QString& kind, const QString& text, const QString& title) {
    return QJsonObject{{"kind", kind}, {"text", text}, {"title", title}};
}

} // namespace

// --- dialogs ------------------------------------------------------------------------

void TProbeDialogs::message(dialogs::MsgKind kind, const QString& text, const QString& title) {
    Messages.append(Record(KindName(kind), text, title));
}

// Answers yes at once and shows nothing, so the code that asks goes on without a modal loop and
// the client learns of the question from the record.
int TProbeDialogs::question(const QString& text, const QString& title) {
    Messages.append(Record(QStringLiteral("question"), text, title));
    return dialogs::mrYes;
}

// The empty result stands for a dialog closed without a choice. The record's text is the filter
// here, while saveFile() records the proposed file name.
QString TProbeDialogs::openFile(const QString& filter, const QString& title) {
    Messages.append(Record(QStringLiteral("open"), filter, title));
    return {};
}

QString TProbeDialogs::saveFile(const QString& filter, const QString& defaultName,
                                const QString& title) {
    Messages.append(Record(QStringLiteral("save"), defaultName, title));
    return {};
}

// --- the probe ----------------------------------------------------------------------

// A request answered later: a wait, or mouse events due at a countdown tick.
struct TProbe::TArmed {
    // The client may hang up before the answer is due. The pointer is then null and Reply() drops
    // the answer.
    QPointer<QLocalSocket> Socket;
    QJsonObject Request;
    // Applies to all armed requests, not to waits alone: a click whose countdown tick never comes
    // is also answered with "timed out" by CheckWaits().
    QDeadlineTimer Deadline;
    // wait
    bool HasScreen = false;
    // Has a meaning only with HasScreen set. None is itself a screen a client may wait for, so it
    // cannot double as "no screen asked for".
    TfrmMain::TScreen Screen = TfrmMain::TScreen::None;
    QString Window;
    // mouse at a tick
    int SecondsLeft = -1;
    // The command's own name, "click", "press" or "release", passed to Mouse() unchanged.
    QString Mouse;
    // When this is not empty, Tick() runs it and ignores the mouse fields.
    QString Action; // or a command
    // Names and not pointers: the control is looked up again at the tick, so one that was replaced
    // in the meantime is still found.
    QString Target, TargetWindow;
    // Set by whoever answers the request. The entry stays in the list until CheckWaits() erases
    // it, so loops over Armed can mark entries without upsetting their own iteration.
    bool Done = false;
};

TProbe::TProbe(TfrmMain* main, TProbeDialogs* dialogs) : Main(main), Dialogs(dialogs) {
    // Connected after the window's own handler, so this runs once the tick has been counted.
    connect(&main->Timer(), &QTimer::timeout, this, &TProbe::Tick);
    // Waits for a screen are answered from this signal. CheckWaits() does not compare screens; for
    // such a wait it only watches the deadline.
    connect(main, &TfrmMain::ScreenShown, this, [this](TfrmMain::TScreen shown) {
        for (auto& a : Armed)
            if (!a->Done && a->HasScreen && a->Screen == shown) {
                a->Done = true;
                StartMark("probe: wait answered at the screen");
                Reply(a->Socket, a->Request, State());
            }
        CheckWaits();
    });
    // Deadlines and windows becoming exposed are found by polling. With 20 ms between polls, a
    // window wait is answered about that long after the window appears, as long as the event loop
    // is free.
    auto* poll = new QTimer(this);
    poll->setInterval(20);
    connect(poll, &QTimer::timeout, this, &TProbe::CheckWaits);
    poll->start();
    MainObject = main;
    qApp->installEventFilter(this); // the main window's show, the pointer over every window
}

// Without a window manager nothing activates a shown window, and the window's shortcuts
// take keys only while it is active: do what the window manager would.
bool TProbe::eventFilter(QObject* watched, QEvent* e) {
    // Where the window system's pointer last moved, in the window it moved over: the real
    // position of a window (a Wayland compositor's placement, which Qt never learns) is
    // the pointer's screen position less this.
    if (e->type() == QEvent::MouseMove && e->spontaneous() && watched->isWidgetType()) {
        // The isWidgetType() test above makes this cast valid.
        auto* w = static_cast<QWidget*>(watched);
        if (QWidget* top = w->window()) {
            // The scene position is relative to the window and not to the widget under the
            // pointer, so a move over an inner button still gives window coordinates.
            const QPointF at = static_cast<QMouseEvent*>(e)->scenePosition();
            Pointer = QJsonObject{{"window", WindowName(top)},
                                  {"x", qRound(at.x())},
                                  {"y", qRound(at.y())},
                                  {"serial", ++PointerSerial}};
        }
        // The filter only watches. Returning true here would swallow the move before the widget
        // saw it.
        return false;
    }
    // The type first: during the window's destruction `watched` is no longer a TfrmMain,
    // and comparing it with the typed pointer would cast it.
    if (e->type() == QEvent::Show && watched == MainObject)
        QTimer::singleShot(0, Main, [m = Main] {
            // Runs from the event loop, after the show has been handled. A window that is already
            // active, whichever it is, keeps its activation.
            if (m && !QApplication::activeWindow())
                m->activateWindow();
        });
    return false;
}

TProbe::~TProbe() = default;

bool TProbe::Listen(const QString& name, QString* error) {
    Server = std::make_unique<QLocalServer>();
    // On Unix a crashed run leaves its socket file behind, and listen() would then fail because
    // the address is in use.
    QLocalServer::removeServer(name);
    connect(Server.get(), &QLocalServer::newConnection, this, &TProbe::Accept);
    if (!Server->listen(name)) {
        *error = Server->errorString();
        return false;
    }
    return true;
}

void TProbe::Accept() {
    // One newConnection signal may stand for several clients, so the queue is emptied each time.
    while (QLocalSocket* s = Server->nextPendingConnection()) {
        connect(s, &QLocalSocket::readyRead, this, [this, s] { ReadRequests(s); });
        // Deleted from the event loop because the signal comes from the socket itself. The guarded
        // pointers held by waiting requests become null when it goes.
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
}

void TProbe::ReadRequests(QLocalSocket* socket) {
    // A request is one line. A line that has arrived in part stays in the socket's buffer until a
    // later readyRead brings its end.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        // Valid JSON that is not an object fails here too: `[1]` parses, so the message then ends
        // with the parser's "no error" text. With no request to read an id from, the answer
        // carries none.
        if (!doc.isObject()) {
            Fail(socket, {}, QStringLiteral("not a JSON object: ") + err.errorString());
            continue;
        }
        Handle(socket, doc.object());
    }
}

// All answers go through here. `request` serves only to give the answer its id, so callers that
// answer late must keep a copy of it.
void TProbe::Reply(QLocalSocket* socket, const QJsonObject& request, QJsonObject answer) {
    if (!socket)
        return;
    // Success is the default. A handler sets "ok" itself only to report a failure, as Fail() and a
    // timed-out wait do.
    if (!answer.contains("ok"))
        answer["ok"] = true;
    // Waits and armed clicks are answered later than requests that came after them, so a client
    // needs the id to pair answers with requests.
    if (request.contains("id"))
        answer["id"] = request["id"];
    // Compact JSON holds no raw line breaks, since those inside strings are escaped. The added
    // newline is therefore a sure end of the answer.
    socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    // Pushes the answer out now, because the caller may go on to something that does not return to
    // the event loop for a while.
    socket->flush();
}

void TProbe::Fail(QLocalSocket* socket, const QJsonObject& request, const QString& error) {
    Reply(socket, request, QJsonObject{{"ok", false}, {"error", error}});
}

// For commands that may open a modal window. The answer leaves before `fn` runs; otherwise the
// client would wait for a reply that comes only after the window closes, and could never send the
// command to close it.
void TProbe::ReplyThenRun(QLocalSocket* socket, const QJsonObject& request, QJsonObject answer,
                          std::function<void()> fn) {
    QPointer<QLocalSocket> s(socket);
    // The delay lets ReadRequests() return before the action starts, so a nested event loop is not
    // entered from inside the socket's read handler. The timer is bound to the probe and dies with
    // it.
    QTimer::singleShot(0, this, [this, s, request, answer, fn] {
        Reply(s, request, answer);
        if (Main)
            fn();
    });
}

QWidget* TProbe::FindWindow(const QString& name) const {
    if (name.isEmpty() || name == QLatin1String("main"))
        return Main;
    // Two passes: a window not hidden wins over a hidden one of the same name, and the second pass
    // still finds a window that exists but has not been shown. Callers that need a visible one
    // must test for it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && !w->isHidden())
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QWidget* TProbe::FindWidget(const QString& name, const QString& window) const {
    QWidget* top = FindWindow(window);
    if (!top)
        return nullptr;
    // The search is recursive and also enters windows that are Qt children of this one. When two
    // windows use the same control name, the request has to name the right window to be sure of
    // its target.
    const auto all = top->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Falls back to the class name, so a window nobody named can still be told apart in the answers.
// FindWindow() compares object names only and does not accept that fallback.
QString TProbe::WindowName(const QWidget* w) const {
    if (w == Main)
        return QStringLiteral("main");
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

namespace {

QJsonObject RectJson(const QRect& r) {
    return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}};
}

QString WindowKind(const QWidget* w) {
    // Tool windows, splash screens and the other types not listed are all reported as "window".
    switch (w->windowType()) {
    case Qt::Popup:
        return QStringLiteral("popup");
    case Qt::ToolTip:
        return QStringLiteral("tooltip");
    case Qt::Dialog:
        return QStringLiteral("dialog");
    default:
        return QStringLiteral("window");
    }
}

} // namespace

namespace {

// A caption shown shortened or wider than its control: a button's shown caption differs
// from its own, a label's text is cut or runs past its width.
QJsonArray Elided(QWidget* top) {
    QJsonArray out;
    auto add = [&](QWidget* w, const QString& full, const QString& shown) {
        // `needs` is the width of the full caption on one line in the widget's font. It leaves out
        // padding and icons, so a button may cut its caption even when `needs` is a little below
        // `width`.
        out.append(QJsonObject{{"name", w->objectName()},
                               {"caption", full},
                               {"shown", shown},
                               {"width", w->width()},
                               {"needs", w->fontMetrics().horizontalAdvance(full)}});
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* b = qobject_cast<TSkSpeedButton*>(w)) {
            if (!b->text().isEmpty() && b->ShownCaption() != b->text())
                add(w, b->text(), b->ShownCaption());
        } else if (auto* b = qobject_cast<TSkButton*>(w)) {
            if (!b->text().isEmpty() && b->ShownCaption() != b->text())
                add(w, b->text(), b->ShownCaption());
        } else if (auto* l = qobject_cast<TSkLabel*>(w)) {
            // FullCaption is set when the label shows something shorter; while it is empty, the
            // text itself is taken as the whole caption.
            const QString full = l->FullCaption.isEmpty() ? l->text() : l->FullCaption;
            // One line's width says nothing about these. A wrapped label 100 pixels wide can show
            // 250 pixels of text in full on three lines, and rich text would be measured with its
            // tags.
            if (full.isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
                continue;
            // Two different cases: the label shows another text than its caption, or it shows the
            // whole caption but runs over its edge, as with 120 pixels of text in a contents width
            // of 100.
            if (l->text() != full ||
                l->fontMetrics().horizontalAdvance(full) > l->contentsRect().width())
                add(w, full, l->text());
        }
    }
    return out;
}

} // namespace

// Every visible top-level window as Qt has it; the test compares the real placement (from
// the pointer) and the screen's area with these.
QJsonArray TProbe::Windows() const {
    QJsonArray out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // `geometry` leaves out the window manager's frame and `frame` includes it. `exposed` is
        // reported beside them because a window Qt calls visible may not be on the screen yet.
        QJsonObject o{{"name", WindowName(w)},
                      {"kind", WindowKind(w)},
                      {"geometry", RectJson(w->geometry())},
                      {"frame", RectJson(w->frameGeometry())},
                      {"minimum", QJsonObject{{"w", w->minimumWidth()}, {"h", w->minimumHeight()}}},
                      {"exposed", w->windowHandle() && w->windowHandle()->isExposed()},
                      {"maximized", w->isMaximized()}};
        if (QScreen* screen = w->screen()) {
            o["available"] = RectJson(screen->availableGeometry());
            o["screen"] = RectJson(screen->geometry());
            o["dpr"] = screen->devicePixelRatio();
        }
        // The parent may be a control deep inside another window, so the name given is that of the
        // window around it.
        if (QWidget* parent = w->parentWidget())
            o["parent"] = WindowName(parent->window());
        o["elided"] = Elided(w);
        out.append(o);
    }
    return out;
}

// What a screen reader reads of a control: its name, and the names and values of
// everything below it, depth first (at most 5000). Widgets are walked as widgets and item
// views and combo boxes through their accessible items; web views are left out (their
// accessible objects come from the web engine, built without type information, which the
// sanitizers' checks refuse; `text` reads pages).
QJsonObject TProbe::Accessible(QWidget* root) const {
    QJsonArray texts;
    // A value equal to the name is dropped, so a control that reports its text as both is listed
    // once.
    auto add = [&](QAccessibleInterface* a) {
        const QString name = a->text(QAccessible::Name);
        const QString value = a->text(QAccessible::Value);
        if (!name.isEmpty())
            texts.append(name);
        if (!value.isEmpty() && value != name)
            texts.append(value);
    };
    // A std::function because the lambda calls itself. The limits on depth and on the number of
    // texts keep a very long list or a strangely nested tree from stalling the answer.
    std::function<void(QAccessibleInterface*, int)> items = [&](QAccessibleInterface* a,
                                                                int depth) {
        if (!a || !a->isValid() || texts.size() >= 5000 || depth > 12)
            return;
        add(a);
        for (int i = 0; i < a->childCount(); ++i)
            items(a->child(i), depth + 1);
    };
    std::function<void(QWidget*)> widgets = [&](QWidget* w) {
        if (texts.size() >= 5000 || qobject_cast<QWebEngineView*>(w))
            return;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // The rows of a list and the entries of a combo box are not widgets. They exist only as
        // accessible children, so the widget walk stops here and the item walk takes over.
        if (a && (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w))) {
            items(a, 0);
            return;
        }
        if (a)
            add(a);
        // Child windows are left out, since a dialog can be asked for by its own name. Hidden
        // children are not filtered, so texts of controls not on show appear as well.
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
                widgets(cw);
    };
    widgets(root);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(root);
    // The root's name stands in `name` and normally comes first in `texts` too. For a web view
    // `texts` stays empty.
    return {{"name", a ? a->text(QAccessible::Name) : QString()}, {"texts", texts}};
}

QJsonObject TProbe::State() const {
    QJsonObject s;
    // Once the main window is destroyed the snapshot is an empty object, and the code below can
    // use Main freely.
    if (!Main)
        return s;
    TfrmMain& m = *Main;
    s["screen"] = ScreenName(m.Screen());
    // Read together with `screen`: during a generation or a check the old screen may still be
    // named while its successor is being prepared.
    s["busy"] = m.Busy();
    s["in_test"] = m.Tutor().InTest;
    s["seconds_left"] = m.Tutor().SecondsLeft;
    s["right_count"] = m.Tutor().RightCount;
    s["timer_active"] = m.Timer().isActive();
    s["timer_interval"] = m.Timer().interval();
    // The time from the session's construction to Attach(), in milliseconds, fixed at that moment.
    // It does not grow from one answer to the next.
    s["window_ms"] = double(WindowMs);
    // A course without this label gets no `timer_label` key at all, as against a label that is
    // there but hidden.
    if (auto* label = qobject_cast<QLabel*>(FindWidget(QStringLiteral("label_timer"), {})))
        s["timer_label"] = QJsonObject{{"text", label->text()}, {"visible", label->isVisible()}};
    QJsonObject buttons;
    for (const char* name : kButtons) {
        QWidget* w = FindWidget(QString::fromLatin1(name), {});
        if (!w)
            continue;
        QJsonObject b{{"visible", w->isVisible()}, {"enabled", w->isEnabled()}};
        // Only speed buttons can stay pressed, so `down` is missing for other kinds and must not
        // be read as false.
        if (auto* sb = qobject_cast<TSkSpeedButton*>(w))
            b["down"] = sb->Down();
        buttons[QString::fromLatin1(name)] = b;
    }
    s["buttons"] = buttons;
    QWidget* modal = QApplication::activeModalWidget();
    // An empty name means either no modal window or one without an object name; `windows` and
    // `active` help to tell which.
    s["modal"] = modal ? modal->objectName() : QString();
    QJsonArray windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows.append(w == Main ? QStringLiteral("main") : w->objectName());
    s["windows"] = windows;
    QWidget* active = QApplication::activeWindow();
    s["active"] = !active          ? QString()
                  : active == Main ? QStringLiteral("main")
                                   : active->objectName();
    s["messages"] = Dialogs ? Dialogs->Messages : QJsonArray();
    // Two separate things: the widget that takes the keys and the one the focus ring is drawn
    // around. Reporting both lets a test compare them.
    s["focus"] = Described(QApplication::focusWidget());
    s["ring"] = Described(TSkFocusRing::Target());
    QJsonArray popups;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Popup) {
            // A popup is a top-level window, so its geometry is in screen coordinates.
            const QRect g = w->geometry();
            popups.append(
                QJsonObject{{"x", g.x()}, {"y", g.y()}, {"w", g.width()}, {"h", g.height()}});
        }
    s["popups"] = popups;
    return s;
}

void TProbe::Mouse(QWidget* target, const QString& what) {
    QWidget* top = target->window();
    // A window that has never been shown may have no native handle. There is nothing to deliver
    // events to then, and nothing is sent.
    QWindow* handle = top->windowHandle();
    if (!handle)
        return;
    // The middle of the control in window coordinates. A 100 by 20 button at (10, 30) has its
    // centre at (49, 9) in itself, so the events go to (59, 39).
    const QPoint local = target->mapTo(top, target->rect().center());
    const QPointF global = handle->mapToGlobal(local);
    auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        qt_handleMouseEvent(handle, local, global, Buttons, button, type, Qt::NoModifier,
                            int(++Timestamp));
    };
    // A click takes both blocks, a press only the first and a release only the second. "release"
    // therefore sends no move and relies on the button state an earlier "press" left.
    if (what != QLatin1String("release")) {
        send(QEvent::MouseMove, Qt::NoButton);
        // Buttons is the state after the event, as Qt expects: the left button is added before the
        // press and removed before the release. It is a member so that it lasts between a "press"
        // and the "release" of a later request.
        Buttons |= Qt::LeftButton;
        send(QEvent::MouseButtonPress, Qt::LeftButton);
    }
    if (what != QLatin1String("press")) {
        Buttons &= ~Qt::LeftButton;
        send(QEvent::MouseButtonRelease, Qt::LeftButton);
        // The next click is never taken for the second half of a double click.
        Timestamp += ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    }
}

// Runs `js` in the html view's page once no load is running and replies with what `answer`
// makes of its result.
void TProbe::ScriptWhenLoaded(QLocalSocket* socket, const QJsonObject& request, const QString& js,
                              std::function<QJsonObject(THtmlViewer*, const QVariant&)> answer) {
    THtmlViewer* viewer = Main && Main->Html() ? Main->Html()->Viewer() : nullptr;
    if (!viewer) {
        Fail(socket, request, QStringLiteral("no html view"));
        return;
    }
    // The load and the script both finish later, from the event loop. The client or the viewer may
    // be gone by then, so both are held by guarded pointers.
    QPointer<QLocalSocket> s(socket);
    QPointer<THtmlViewer> v(viewer);
    viewer->WhenLoaded([this, s, v, request, js, answer] {
        if (!v)
            return;
        v->RunHelperScript(js, [this, s, v, request, answer](const QVariant& result) {
            if (v)
                Reply(s, request, answer(v, result));
        });
    });
}

// The window keys go to: the focus window, else the modal or active one, else the main.
QWindow* TProbe::KeyWindow() const {
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* w = modal ? modal : QApplication::activeWindow();
    if (!w)
        w = Main;
    // The handle may still be null when the window has not been created natively; Key() reports
    // that as no window taking keys.
    return w ? w->windowHandle() : nullptr;
}

// Sends a whole key sequence as presses and releases. It writes `error` only on failure, so the
// caller passes an empty string and looks at it afterwards.
void TProbe::Key(const QString& seq, QString* error) {
    const QKeySequence keys = QKeySequence::fromString(seq, QKeySequence::PortableText);
    if (keys.isEmpty()) {
        *error = QStringLiteral("not a key sequence: ") + seq;
        return;
    }
    QWindow* target = KeyWindow();
    if (!target) {
        *error = QStringLiteral("no window takes keys");
        return;
    }
    // Under a window manager a window is active only once the manager says so, and a
    // window's shortcuts answer only in the active window: the keys wait for it (a user's
    // keys go to the window that has the focus in any case).
    if (QGuiApplication::focusWindow() != target) {
        // Activation is only a request, answered later by the window system, hence the loop. It
        // gives up after three seconds and the keys are sent anyway, for platforms that never
        // report the focus.
        target->requestActivate();
        QDeadlineTimer activated(3000);
        while (QGuiApplication::focusWindow() != target && !activated.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A sequence may hold several chords: "Ctrl+K, Ctrl+S" is two, sent one after the other.
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combo = keys[i];
        const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
        const int key = int(combo.key());
        QString text;
        // Text goes along only for printable ASCII without Ctrl, Alt or Meta. "A" has key code
        // 0x41 and gives "a", "Shift+A" gives "A", and "Ctrl+O" gives no text, so that a field
        // does not take it as typing.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && key >= 0x20 &&
            key < 0x7f)
            text = (mods & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
        // The press may close the window, as Escape does in a dialog, and the release then has
        // nowhere to go.
        QPointer<QWindow> w(target);
        qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, text);
        if (w)
            qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, text);
    }
}

// Characters as a keyboard types them: each a key press and release with its text.
void TProbe::Type(const QString& text) {
    for (const QChar ch : text) {
        // Asked for again at each character, because a character can move the focus to another
        // window or close the present one. With no focus window the rest of the text is dropped.
        QPointer<QWindow> w = QGuiApplication::focusWindow();
        if (!w)
            return;
        // Letters, digits and spaces get the code of their capital, so "a" is sent as 0x41 with
        // the text "a". Other characters get code 0 and are carried by their text alone.
        const int key = ch.isLetterOrNumber() || ch.isSpace() ? int(ch.toUpper().unicode()) : 0;
        qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        if (w)
            qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    }
}

void TProbe::Tick() {
    if (!Main)
        return;
    // Read once, so all requests due at this tick are compared with the same value even if an
    // action changes the countdown.
    const int left = Main->Tutor().SecondsLeft;
    // Copies: the events may start a modal loop, which serves requests and drops done ones.
    std::vector<TArmed> due;
    // The match is exact: a request for 5 fires at the tick that leaves 5 seconds and not at 4.
    // The initial -1 keeps waits for a screen or window out.
    for (auto& a : Armed)
        if (!a->Done && a->SecondsLeft >= 0 && a->SecondsLeft == left) {
            // Set before anything is sent. An action that enters a modal loop lets further ticks
            // in, and they must not fire the same request again.
            a->Done = true;
            due.push_back(*a);
        }
    for (const TArmed& a : due) {
        // An earlier request in this batch may have closed the main window.
        if (!Main)
            return;
        QJsonObject answer{{"busy", Main->Busy()}, {"seconds_left", left}};
        if (!a.Action.isEmpty()) {
            // The answer goes first, since running the action may not return until a modal window
            // closes.
            Reply(a.Socket, a.Request, answer);
            RHelpAction action;
            action.Command = a.Action;
            Main->Engine()->RunAction(action);
            continue;
        }
        QWidget* target = FindWidget(a.Target, a.TargetWindow);
        if (!target) {
            Fail(a.Socket, a.Request, QStringLiteral("no control ") + a.Target);
            continue;
        }
        // The control as it stands at the tick, before the mouse reaches it. A test can thus see
        // that its click met a disabled or hidden button.
        answer["visible"] = target->isVisible();
        answer["enabled"] = target->isEnabled();
        Reply(a.Socket, a.Request, answer);
        Mouse(target, a.Mouse);
    }
}

void TProbe::CheckWaits() {
    for (auto& a : Armed) {
        if (a->Done)
            continue;
        if (!a->Window.isEmpty()) {
            // Looked up at each poll, because the window waited for usually does not exist yet
            // when the request arrives.
            QWidget* w = FindWindow(a->Window);
            // Visible is not enough: Qt says so as soon as show() is called. Exposed means that
            // the window system has put the window on the screen.
            if (w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) {
                a->Done = true;
                Reply(a->Socket, a->Request, State());
                continue;
            }
        }
        if (a->Deadline.hasExpired()) {
            a->Done = true;
            // A timed-out wait still carries the whole state, so the client can see what was on
            // show instead.
            QJsonObject answer = State();
            answer["ok"] = false;
            answer["error"] = QStringLiteral("timed out");
            Reply(a->Socket, a->Request, answer);
        }
    }
    // The one place where entries leave the list, after the loop above is done with it.
    std::erase_if(Armed, [](const std::unique_ptr<TArmed>& a) { return a->Done; });
}

// Two animation frames of the page after its load: the first has then been produced.
void TProbe::Painted(QLocalSocket* socket, const QJsonObject& request, THtmlViewer* viewer,
                     QDeadlineTimer deadline) {
    QPointer<QLocalSocket> s(socket);
    QPointer<THtmlViewer> v(viewer);
    // The deadline is counted from the request and is first looked at after the load has finished.
    viewer->WhenLoaded([this, s, v, request, deadline] {
        if (!v)
            return;
        // A script's result comes back at once and cannot wait for an animation frame. This script
        // therefore only starts a counter in the page, which a second script then polls; the
        // closing `true` is just its immediate result.
        v->RunHelperScript(
            QStringLiteral("window.__probeFrames = 0; requestAnimationFrame(function () {"
                           " requestAnimationFrame(function () { window.__probeFrames = 2; });"
                           " }); true"),
            [this, s, v, request, deadline](const QVariant&) {
                StartMark("probe: frames asked");
                // Held in a shared pointer because the function has to hand itself to the timer
                // for the next try.
                auto poll = std::make_shared<std::function<void()>>();
                *poll = [this, s, v, request, deadline, poll] {
                    if (!v)
                        return;
                    v->RunHelperScript(QStringLiteral("window.__probeFrames === 2"),
                                       [this, s, request, deadline, poll](const QVariant& done) {
                                           // The result of the poll is tested before the deadline,
                                           // so a page that becomes ready at the last moment still
                                           // counts as painted.
                                           if (done.toBool()) {
                                               StartMark("painted");
                                               Reply(s, request, {});
                                           } else if (deadline.hasExpired()) {
                                               Fail(s, request, QStringLiteral("not painted"));
                                           } else {
                                               QTimer::singleShot(2, this, *poll);
                                           }
                                       });
                };
                (*poll)();
            });
    });
}

// The element's box on the screen, scrolled into the middle of the view first.
void TProbe::ElementRect(QLocalSocket* socket, const QJsonObject& request, THtmlViewer* viewer) {
    QPointer<QLocalSocket> s(socket);
    QPointer<THtmlViewer> v(viewer);
    const QString selector = request["selector"].toString();
    // With no index given this is 0, the first match of the selector.
    const int index = request["index"].toInt();
    viewer->WhenLoaded([this, s, v, request, selector, index] {
        if (!v)
            return;
        // The selector enters the script as a JSON string: it is serialised as a one-item array
        // and the brackets are cut off, so quotes and backslashes arrive escaped. ':focus' is
        // handled apart and finds nothing when only the body has the focus. An index past the last
        // match also gives null.
        const QString js =
            QStringLiteral("(function () { var a = document.activeElement;"
                           " var e = %1 === ':focus' ? (a && a !== document.body ? a : null)"
                           " : document.querySelectorAll(%1)[%2];"
                           " if (!e) return null; e.scrollIntoView({block: 'nearest'});"
                           " var r = e.getBoundingClientRect();"
                           " return {x: r.left, y: r.top, w: r.width, h: r.height,"
                           " doc_x: r.left + window.scrollX, doc_y: r.top + window.scrollY,"
                           " tag: e.tagName.toLowerCase(), type: e.type || '', element_id: e.id,"
                           " name: e.getAttribute('name') || '', checked: !!e.checked,"
                           " index: e.selectedIndex === undefined ? -1 : e.selectedIndex,"
                           " options: e.options ? e.options.length : 0,"
                           " value: e.value === undefined ? '' : String(e.value)}; })()")
                .arg(QString::fromUtf8(
                         QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact))
                         .mid(1)
                         .chopped(1))
                .arg(index);
        v->RunHelperScript(js, [this, s, v, request](const QVariant& r) {
            const QVariantMap box = r.toMap();
            // The script's null arrives as an empty map, which is how a missing element is told
            // from one of zero size.
            if (!v || box.isEmpty()) {
                Fail(s, request, QStringLiteral("no such element"));
                return;
            }
            QWidget* view = v->WebView();
            const double zoom = v->WebPage()->zoomFactor();
            // The page measures in CSS pixels and the view in widget pixels. At a zoom of 1.25 an
            // element at x = 100 lies 125 pixels from the view's left edge, and mapToGlobal() then
            // adds the view's place on the screen.
            const QPointF topLeft(box["x"].toDouble() * zoom, box["y"].toDouble() * zoom);
            const QPoint global = view->mapToGlobal(topLeft.toPoint());
            // The whole box is copied first and four fields are then replaced. `doc_x` and `doc_y`
            // stay as the page gave them, in CSS pixels from the top left of the document.
            QJsonObject answer = QJsonObject::fromVariantMap(box);
            answer["x"] = global.x();
            answer["y"] = global.y();
            answer["w"] = int(box["w"].toDouble() * zoom);
            answer["h"] = int(box["h"].toDouble() * zoom);
            Reply(s, request, answer);
        });
    });
}

// Dispatches one request by its `cmd`. A branch answers at once, hands its copy of the request to
// a callback, or stores it in Armed. A branch that arms a request must return without replying, or
// the client would get two answers for one id.
void TProbe::Handle(QLocalSocket* socket, const QJsonObject& request) {
    const QString cmd = request["cmd"].toString();
    if (!Main) {
        Fail(socket, request, QStringLiteral("the main window is gone"));
        return;
    }
    TfrmMain& m = *Main;
    // 30 seconds when the request gives no number. Used by the commands that wait: `wait`,
    // `painted` and those armed for a countdown tick.
    const int timeoutMs = request["timeout_ms"].toInt(30000);

    if (cmd == QLatin1String("state")) {
        Reply(socket, request, State());
    } else if (cmd == QLatin1String("key")) {
        const QString seq = request["seq"].toString();
        // Checked here because the reply leaves before Key() runs. An error found later can no
        // longer reach the client and goes to stderr.
        if (QKeySequence::fromString(seq, QKeySequence::PortableText).isEmpty()) {
            Fail(socket, request, QStringLiteral("not a key sequence: ") + seq);
            return;
        }
        ReplyThenRun(socket, request, {}, [this, seq] {
            QString error;
            Key(seq, &error);
            if (!error.isEmpty())
                std::fprintf(stderr, "probe: %s\n", qPrintable(error));
        });
    } else if (cmd == QLatin1String("click") || cmd == QLatin1String("press") ||
               cmd == QLatin1String("release")) {
        const QString name = request["name"].toString();
        const QString window = request["window"].toString();
        QWidget* target = FindWidget(name, window);
        if (!target) {
            Fail(socket, request, QStringLiteral("no control ") + name);
            return;
        }
        // No answer is given now; Tick() sends it when the countdown shows this value. The control
        // must exist already, although it is looked up afresh at the tick.
        if (request.contains("at_seconds_left")) {
            auto a = std::make_unique<TArmed>();
            a->Socket = socket;
            a->Request = request;
            a->Deadline = QDeadlineTimer(timeoutMs);
            a->SecondsLeft = request["at_seconds_left"].toInt();
            a->Mouse = cmd;
            a->Target = name;
            a->TargetWindow = window;
            Armed.push_back(std::move(a));
            return;
        }
        QPointer<QWidget> t(target);
        // Taken before the mouse events, so it describes the control as the click finds it and not
        // what the click changed.
        QJsonObject answer{{"visible", target->isVisible()}, {"enabled", target->isEnabled()}};
        ReplyThenRun(socket, request, answer, [this, t, cmd] {
            if (t)
                Mouse(t, cmd);
        });
    } else if (cmd == QLatin1String("text")) {
        QPointer<QLocalSocket> s(socket);
        THtmlViewer* viewer = m.Html() ? m.Html()->Viewer() : nullptr;
        if (!viewer) {
            Fail(socket, request, QStringLiteral("no html view"));
            return;
        }
        QPointer<THtmlViewer> v(viewer);
        viewer->WhenLoaded([this, s, v, request] {
            if (!v)
                return;
            v->ReadText([this, s, request](const QString& text) {
                Reply(s, request, QJsonObject{{"text", text}});
            });
        });
    } else if (cmd == QLatin1String("painted")) {
        // The main window's page, or the html control `name` of `window`.
        THtmlViewer* viewer = nullptr;
        if (request.contains("name")) {
            // A control that exists but is no html view leaves the viewer null and ends in the
            // same failure as a missing one.
            if (auto* h = qobject_cast<TSkHtml*>(
                    FindWidget(request["name"].toString(), request["window"].toString())))
                viewer = h->Viewer();
        } else if (m.Html()) {
            viewer = m.Html()->Viewer();
        }
        if (!viewer) {
            Fail(socket, request, QStringLiteral("no html view"));
            return;
        }
        StartMark("probe: painted asked");
        Painted(socket, request, viewer, QDeadlineTimer(timeoutMs));
    } else if (cmd == QLatin1String("page_html")) {
        // The document as it stands now, written out again from the page's tree. Changes made by
        // scripts are in it, and it need not match the source text.
        ScriptWhenLoaded(
            socket, request, QStringLiteral("document.documentElement.outerHTML"),
            [](THtmlViewer* v, const QVariant& html) {
                return QJsonObject{{"html", html.toString()}, {"base", v->DocumentFolder()}};
            });
    } else if (cmd == QLatin1String("widget")) {
        QWidget* w = FindWidget(request["name"].toString(), request["window"].toString());
        if (!w) {
            Fail(socket, request, QStringLiteral("no control ") + request["name"].toString());
            return;
        }
        const QPoint inWindow = w->mapTo(w->window(), QPoint(0, 0));
        const QPoint global = w->mapToGlobal(QPoint(0, 0));
        // Position and size are given in the window and on the screen. `visible` is Qt's view of
        // it, so a control in a hidden window counts as not visible even if it was never hidden
        // itself.
        Reply(socket, request,
              QJsonObject{{"x", inWindow.x()},
                          {"y", inWindow.y()},
                          {"w", w->width()},
                          {"h", w->height()},
                          {"screen_x", global.x()},
                          {"screen_y", global.y()},
                          {"visible", w->isVisible()},
                          {"enabled", w->isEnabled()},
                          {"focus", w->hasFocus()},
                          {"tab_focus", bool(w->focusPolicy() & Qt::TabFocus)},
                          {"window", WindowName(w->window())},
                          {"rect", RectJson(QRect(inWindow, w->size()))},
                          {"global", RectJson(QRect(global, w->size()))}});
    } else if (cmd == QLatin1String("type")) {
        const QString text = request["text"].toString();
        ReplyThenRun(socket, request, {}, [this, text] { Type(text); });
    } else if (cmd == QLatin1String("element")) {
        THtmlViewer* viewer = m.Html() ? m.Html()->Viewer() : nullptr;
        if (!viewer) {
            Fail(socket, request, QStringLiteral("no html view"));
            return;
        }
        ElementRect(socket, request, viewer);
    } else if (cmd == QLatin1String("load")) {
        THtmlViewer* viewer = m.Html() ? m.Html()->Viewer() : nullptr;
        if (!viewer) {
            Fail(socket, request, QStringLiteral("no html view"));
            return;
        }
        // Without a base, the folder of the page now on show is used, so relative links and
        // pictures resolve as they did there.
        const QString base =
            request.contains("base") ? request["base"].toString() : viewer->DocumentFolder();
        viewer->LoadFromString(request["html"].toString(), base);
        // Says only that the load was asked for. Commands such as `text` and `element` go through
        // WhenLoaded() and can follow directly.
        Reply(socket, request, {});
    } else if (cmd == QLatin1String("wait")) {
        auto a = std::make_unique<TArmed>();
        a->Socket = socket;
        a->Request = request;
        a->Deadline = QDeadlineTimer(timeoutMs);
        if (request.contains("screen")) {
            if (!ParseScreen(request["screen"].toString(), a->Screen)) {
                Fail(socket, request, QStringLiteral("no such screen"));
                return;
            }
            a->HasScreen = true;
            // Being on the right screen is not enough while busy: a second test generated from the
            // Test screen would be answered for the old page. In that case the wait is armed and
            // ScreenShown answers it.
            if (m.Screen() == a->Screen && !m.Busy()) {
                StartMark("probe: wait answered");
                Reply(socket, request, State());
                return;
            }
        } else {
            // A window that is already on show is not tested for here; the next poll of
            // CheckWaits() finds it.
            a->Window = request["window"].toString();
            if (a->Window.isEmpty()) {
                Fail(socket, request, QStringLiteral("wait for a screen or a window"));
                return;
            }
        }
        Armed.push_back(std::move(a));
    } else if (cmd == QLatin1String("accessible")) {
        const QString name = request["name"].toString();
        const QString window = request["window"].toString();
        // Without a control's name the whole window is read, and without a window's name that is
        // the main one.
        QWidget* target = name.isEmpty() ? FindWindow(window) : FindWidget(name, window);
        if (!target) {
            Fail(socket, request, QStringLiteral("no control ") + name);
            return;
        }
        Reply(socket, request, Accessible(target));
    } else if (cmd == QLatin1String("journal")) {
        const QString win = m.Tutor().Journal.JournalFile();
        const QString native = hostfs::toNative(win);
        // A journal that has not been written yet is no failure: the answer is ok, with `exists`
        // false and no `text`.
        QJsonObject answer{{"path", native}, {"exists", false}};
        QFile f(native);
        if (f.open(QIODevice::ReadOnly)) {
            answer["exists"] = true;
            answer["text"] = coursetext::Decode(f.readAll(), coursetext::TKind::Html);
        }
        Reply(socket, request, answer);
    } else if (cmd == QLatin1String("grab")) {
        QWidget* w = FindWindow(request["window"].toString());
        const QString path = request["path"].toString();
        if (!w || path.isEmpty()) {
            Fail(socket, request, w ? QStringLiteral("no path") : QStringLiteral("no window"));
            return;
        }
        QPixmap shot;
        // A grab from the screen takes what is really displayed there, including the frame and
        // anything lying over the window. The other way has the widget draw itself, whatever
        // covers it.
        if (request["screen"].toBool()) {
            QScreen* screen = w->screen();
            const QRect r = w->frameGeometry();
            shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
        } else {
            shot = w->grab();
        }
        if (shot.isNull() || !shot.save(path, "PNG")) {
            Fail(socket, request, QStringLiteral("cannot write ") + path);
            return;
        }
        Reply(socket, request, QJsonObject{{"width", shot.width()}, {"height", shot.height()}});
    } else if (cmd == QLatin1String("action")) {
        const QString text = request["text"].toString();
        if (request.contains("at_seconds_left")) {
            auto a = std::make_unique<TArmed>();
            a->Socket = socket;
            a->Request = request;
            a->Deadline = QDeadlineTimer(timeoutMs);
            a->SecondsLeft = request["at_seconds_left"].toInt();
            a->Action = text;
            Armed.push_back(std::move(a));
            return;
        }
        ReplyThenRun(socket, request, {}, [this, text] {
            RHelpAction a;
            a.Command = text;
            // ReplyThenRun() has tested Main just before calling this, so it needs no test of its
            // own here.
            Main->Engine()->RunAction(a);
        });
    } else if (cmd == QLatin1String("windows")) {
        Reply(socket, request,
              QJsonObject{{"windows", Windows()},
                          {"platform", QGuiApplication::platformName()},
                          {"pointer", Pointer}});
    } else if (cmd == QLatin1String("pointer")) {
        // An empty object until a first move has been seen. The serial tells a client whether the
        // pointer has moved since its last request.
        Reply(socket, request, Pointer);
    } else if (cmd == QLatin1String("scroll")) {
        // The page's scroll bars beside what the page itself measures (CSS pixels and the
        // zoom), once no load is running.
        THtmlViewer* viewer = m.Html() ? m.Html()->Viewer() : nullptr;
        if (!viewer) {
            Fail(socket, request, QStringLiteral("no html view"));
            return;
        }
        QPointer<QLocalSocket> s(socket);
        QPointer<THtmlViewer> v(viewer);
        viewer->WhenLoaded([this, s, v, request] {
            if (!v)
                return;
            v->RunHelperScript(
                QStringLiteral("[document.documentElement.scrollWidth, "
                               "document.documentElement.scrollHeight, window.innerWidth, "
                               "window.innerHeight]"),
                [this, s, v, request](const QVariant& page) {
                    if (!v || !Main || !Main->Html())
                        return;
                    auto bar = [](const QScrollBar* b) {
                        // Asks whether the bar itself is hidden, leaving aside whether the window
                        // around it is on show.
                        return QJsonObject{{"visible", b->isVisibleTo(b->parentWidget())},
                                           {"maximum", b->maximum()},
                                           {"page", b->pageStep()},
                                           {"value", b->value()}};
                    };
                    // The page's four numbers are CSS pixels: a scrollWidth of 800 at a zoom of
                    // 1.5 takes 1200 pixels in the view. They are passed on unscaled, with the
                    // zoom beside them.
                    const QVariantList p = page.toList();
                    const QSize doc = v->DocumentSize();
                    Reply(s, request,
                          QJsonObject{
                              {"h_bar", bar(Main->Html()->HBar())},
                              {"v_bar", bar(Main->Html()->VBar())},
                              {"document", QJsonObject{{"w", doc.width()}, {"h", doc.height()}}},
                              {"page", QJsonArray::fromVariantList(p)},
                              {"zoom", v->Zoom()},
                              {"view", QJsonObject{{"w", v->WebView()->width()},
                                                   {"h", v->WebView()->height()}}},
                              {"viewport", QJsonObject{{"w", v->ViewportSize().width()},
                                                       {"h", v->ViewportSize().height()}}}});
                });
        });
    } else if (cmd == QLatin1String("sleep")) {
        // For screenshots: lets pictures and animations paint. Tests wait for events instead.
        QPointer<QLocalSocket> s(socket);
        // Kept between 0 and 60000 ms, so -5 answers on the next turn of the event loop. It is a
        // timer and not a blocking sleep: other requests are served meanwhile.
        QTimer::singleShot(std::clamp(request["ms"].toInt(), 0, 60000), this,
                           [this, s, request] { Reply(s, request, {}); });
    } else if (cmd == QLatin1String("geometry")) {
        // A value left out keeps its present one, so a request with only `w` and `h` resizes the
        // window in place.
        m.setGeometry(request["x"].toInt(m.x()), request["y"].toInt(m.y()),
                      request["w"].toInt(m.width()), request["h"].toInt(m.height()));
        Reply(socket, request, {});
    } else if (cmd == QLatin1String("close_modal")) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            Fail(socket, request, QStringLiteral("no modal window"));
            return;
        }
        // Read now, because the window may be deleted by the time it has been closed.
        const QString name = modal->objectName();
        QPointer<QWidget> w(modal);
        ReplyThenRun(socket, request, QJsonObject{{"closed", name}}, [w] {
            if (w)
                w->close();
        });
    } else if (cmd == QLatin1String("type")) {
        // Each character as the keyboard gives it: key code of its capital, and its text.
        const QString text = request["text"].toString();
        ReplyThenRun(socket, request, {}, [this, text] {
            for (const QChar c : text) {
                QPointer<QWindow> w(KeyWindow());
                if (!w)
                    return;
                const int key = c.toUpper().unicode();
                qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                if (w)
                    qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            }
        });
    } else if (cmd == QLatin1String("search")) {
        TfrmCourseSearch* search = TfrmCourseSearch::Of(&m);
        if (!search) {
            Fail(socket, request, QStringLiteral("no search window"));
            return;
        }
        QJsonArray results;
        for (int i = 0; i < search->ResultList()->count(); ++i) {
            const QListWidgetItem* item = search->ResultList()->item(i);
            results.append(
                QJsonObject{{"text", item->text()}, {"page", item->data(Qt::UserRole).toString()}});
        }
        Reply(socket, request,
              QJsonObject{{"visible", search->isVisible()},
                          {"active", search->isActiveWindow()},
                          {"focus", search->QueryField()->hasFocus()},
                          {"title", search->windowTitle()},
                          {"query", search->QueryField()->text()},
                          {"status", search->StatusText()},
                          {"ready", search->IndexReady()},
                          {"current", search->ResultList()->currentRow()},
                          {"results", results}});
    } else if (cmd == QLatin1String("find_bar")) {
        THtmlViewer* viewer = m.Html() ? m.Html()->Viewer() : nullptr;
        THtmlFindBar* bar = THtmlFindBar::Of(viewer, false);
        if (!bar) {
            // Having no find bar is a normal state, answered as closed and not as a failure.
            Reply(socket, request, QJsonObject{{"open", false}});
            return;
        }
        Reply(socket, request,
              QJsonObject{{"open", bar->IsOpen()},
                          {"text", bar->Field()->text()},
                          {"focus", bar->Field()->hasFocus()},
                          {"match_case", bar->MatchCase()->isChecked()},
                          {"status", bar->Status()},
                          {"matches", bar->Matches()},
                          {"active", bar->ActiveMatch()}});
    } else if (cmd == QLatin1String("marks")) {
        // The words the course search marked in the page shown.
        ScriptWhenLoaded(
            socket, request,
            QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                           "'mark[data-course-found]'), function (m) { return m.textContent; })"),
            [](THtmlViewer* v, const QVariant& marks) {
                return QJsonObject{{"marks", QJsonArray::fromStringList(marks.toStringList())},
                                   {"file", v->CurrentFile()},
                                   {"history", v->History().Count()}};
            });
    } else if (cmd == QLatin1String("quit")) {
        ReplyThenRun(socket, request, {}, [] {
            // Takes down nested modal windows from the innermost outwards. Hiding comes before
            // closing because a close handler may refuse, and a hidden window no longer counts as
            // the active modal one. If the same window is still active, the loop stops instead of
            // spinning.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->hide();
                modal->close();
                if (QApplication::activeModalWidget() == modal)
                    break;
            }
            QCoreApplication::exit(0);
        });
    } else {
        Fail(socket, request, QStringLiteral("unknown command ") + cmd);
    }
}

// --- the session --------------------------------------------------------------------

TProbeSession::TProbeSession() {
    FCreated.start();
    // Installed with the session and not in Attach(), so that messages raised while the main
    // window is still being built are recorded too.
    FPrevious = dialogs::install(&FDialogs);
    const QString appDir = qEnvironmentVariable("COURSE_PROBE_APPDIR");
    if (!appDir.isEmpty())
        SetAppDirOverride(hostfs::fromNative(QDir(appDir).absolutePath()));
}

TProbeSession::~TProbeSession() {
    // The probe goes first, as it holds a pointer to FDialogs.
    FProbe.reset();
    // Puts the former dialogs back only while these are still the current ones. If others were
    // installed since, undoing that here would tear out theirs.
    if (&dialogs::current() == &FDialogs)
        dialogs::install(FPrevious);
}

bool TProbeSession::Attach(TfrmMain& main) {
    bool ok = false;
    const int tick = qEnvironmentVariableIntValue("COURSE_PROBE_TICK_MS", &ok);
    // An unset variable or one that is not a number leaves `ok` false and the timer as it is. A
    // value of 50 makes it fire 20 times a second, so a test need not sit through a real
    // countdown.
    if (ok && tick > 0)
        main.Timer().setInterval(tick);
    const QString name = qEnvironmentVariable("COURSE_PROBE_SOCKET");
    if (name.isEmpty()) {
        std::fprintf(stderr, "courseplayer-probe: COURSE_PROBE_SOCKET is not set\n");
        return false;
    }
    FProbe = std::make_unique<TProbe>(&main, &FDialogs);
    // Stored before the server listens, so the first client already gets the final value.
    FProbe->WindowMs = FCreated.elapsed();
    QString error;
    if (!FProbe->Listen(name, &error)) {
        std::fprintf(stderr, "courseplayer-probe: cannot serve %s: %s\n", qPrintable(name),
                     qPrintable(error));
        return false;
    }
    return true;
}
