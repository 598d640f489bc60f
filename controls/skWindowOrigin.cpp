#include "controls/skWindowOrigin.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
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
    static TOriginWatch* Instance() {
        static TOriginWatch* self = nullptr;
        if (!self && qApp) {
            self = new TOriginWatch(qApp);
            qApp->installNativeEventFilter(self);
            qApp->installEventFilter(self);
        }
        return self;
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

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A press may open a pop-up or start a system move: the origin must be right first.
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) &&
            e->spontaneous() && o->isWidgetType())
            SyncWindowOrigin(static_cast<QWidget*>(o));
        return false;
    }

private:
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
    // Asking for the place where the window already is updates Qt's idea at once; the
    // window does not move.
    handle->setPosition(real);
    return true;
}

void InstallWindowOriginWatch() {
#if defined(COURSE_HAVE_XCB)
    if (X11Connection())
        TOriginWatch::Instance();
#endif
}
