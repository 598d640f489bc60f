#include "controls/skWindowOrigin.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#if defined(COURSE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace {

#if defined(COURSE_HAVE_XCB)
xcb_connection_t* X11Connection() {
    if (!qApp)
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

// A window Qt moved a moment ago may not be there yet: under a window manager a move is a
// request the manager grants later, and correcting Qt then would undo the move (a slide
// effect, a placement). Only a difference that has lasted this long is a stale origin.
constexpr qint64 kQuietMs = 250;

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

QHash<const QObject*, qint64>& LastMoved() {
    static QHash<const QObject*, qint64> moved;
    return moved;
}

// How long until `top` has been still for kQuietMs; 0 when it has.
qint64 QuietIn(const QWidget* top) {
    const auto it = LastMoved().constFind(top);
    if (it == LastMoved().constEnd())
        return 0;
    return std::max<qint64>(0, *it + kQuietMs - Clock().elapsed());
}

void RecheckLater(QWidget* top, qint64 ms);

QWidget* TopLevel(const QWidget* w) {
    if (!w)
        return nullptr;
    QWidget* top = w->window();
    // Pop-ups and hints are placed by us; their own position is not in question.
    if (!top || !top->isWindow() || top->windowType() == Qt::Popup ||
        top->windowType() == Qt::ToolTip)
        return nullptr;
    return top;
}

#if defined(COURSE_HAVE_XCB)
// Windows to check once the window manager's current events have been handled.
class TOriginWatch : public QObject, public QAbstractNativeEventFilter {
public:
    static QPointer<TOriginWatch>& Instance() {
        static QPointer<TOriginWatch> self;
        return self;
    }
    ~TOriginWatch() override {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t win = 0;
        switch (ev->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY:
            win = reinterpret_cast<const xcb_configure_notify_event_t*>(ev)->window;
            break;
        case XCB_REPARENT_NOTIFY:
            win = reinterpret_cast<const xcb_reparent_notify_event_t*>(ev)->window;
            break;
        case XCB_MAP_NOTIFY:
            win = reinterpret_cast<const xcb_map_notify_event_t*>(ev)->window;
            break;
        default:
            return false;
        }
        Pending.insert(win);
        if (!Timer.isActive())
            Timer.start();
        return false; // Qt handles the event as usual first
    }

    void Recheck(QWidget* top, qint64 ms) {
        QPointer<QWidget> guard(top);
        QTimer::singleShot(int(ms) + 1, this, [guard] {
            if (guard)
                SyncWindowOrigin(guard);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Every event of every object passes here, some while their objects are being
        // destroyed: the type decides first, and a hidden one is only forgotten.
        switch (e->type()) {
        case QEvent::Hide:
            LastMoved().remove(o);
            break;
        case QEvent::Move:
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                LastMoved().insert(o, Clock().elapsed());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // A press may open a pop-up or start a system move: the origin must be right.
            if (e->spontaneous() && o->isWidgetType())
                SyncWindowOrigin(static_cast<QWidget*>(o));
            break;
        default:
            break;
        }
        return false;
    }

private:
    friend bool ::InstallWindowOriginWatch();
    explicit TOriginWatch(QObject* parent) : QObject(parent) {
        Timer.setSingleShot(true);
        Timer.setInterval(0);
        connect(&Timer, &QTimer::timeout, this, &TOriginWatch::CheckPending);
    }

    void CheckPending() {
        const QSet<quint32> ids = std::exchange(Pending, {});
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->windowHandle() || !w->testAttribute(Qt::WA_WState_Created))
                continue;
            if (ids.contains(quint32(w->winId())))
                SyncWindowOrigin(w);
        }
    }

    QSet<quint32> Pending;
    QTimer Timer;
};

void RecheckLater(QWidget* top, qint64 ms) {
    if (TOriginWatch* watch = TOriginWatch::Instance())
        watch->Recheck(top, ms);
}
#else
void RecheckLater(QWidget*, qint64) {}
#endif

} // namespace

bool RealWindowOrigin(const QWidget* w, QPoint* origin) {
#if defined(COURSE_HAVE_XCB)
    QWidget* top = TopLevel(w);
    xcb_connection_t* c = X11Connection();
    if (!top || !c || !top->testAttribute(Qt::WA_WState_Created) || !top->windowHandle())
        return false;
    const auto id = xcb_window_t(top->winId());
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geo)
        return false;
    const xcb_window_t root = geo->root;
    free(geo);
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!r)
        return false;
    const qreal dpr = top->windowHandle()->devicePixelRatio();
    *origin = QPoint(qRound(r->dst_x / dpr), qRound(r->dst_y / dpr));
    free(r);
    return true;
#else
    Q_UNUSED(w);
    Q_UNUSED(origin);
    return false;
#endif
}

bool SyncWindowOrigin(QWidget* w) {
    QWidget* top = TopLevel(w);
    QPoint real;
    if (!top || top->isMinimized() || top->isMaximized() || top->isFullScreen() ||
        !top->isVisible() || !RealWindowOrigin(top, &real))
        return false;
    QWindow* handle = top->windowHandle();
    if (handle->geometry().topLeft() == real)
        return false;
    if (const qint64 wait = QuietIn(top)) {
        RecheckLater(top, wait); // perhaps a move still on its way
        return false;
    }
    // Asking for the place where the window already is updates Qt's idea at once; the
    // window does not move.
    handle->setPosition(real);
    return true;
}

bool InstallWindowOriginWatch() {
#if defined(COURSE_HAVE_XCB)
    QPointer<TOriginWatch>& self = TOriginWatch::Instance();
    if (self || !qApp || !X11Connection())
        return false;
    self = new TOriginWatch(qApp);
    qApp->installNativeEventFilter(self);
    qApp->installEventFilter(self);
    return true;
#else
    return false;
#endif
}

void RemoveWindowOriginWatch() {
#if defined(COURSE_HAVE_XCB)
    delete TOriginWatch::Instance().data();
#endif
}
