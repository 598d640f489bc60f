// Pop-ups placed from the window's real position: when the window system has told Qt a
// wrong position (as a reparenting window manager may until its first move), the skinned
// window finds the real one, and a menu opened under a button, a combo's list and a
// message box's placement follow the window, not the stale origin.
#include "controls/skForm.h"
#include "controls/skWindowOrigin.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Where the X server has the top-left of `w`'s window, asked without Qt.
QPoint ServerOrigin(QWidget* w) {
    xcb_connection_t* c = Connection();
    const auto id = xcb_window_t(w->window()->winId());
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const xcb_window_t root = g ? g->root : 0;
    free(g);
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    QPoint p(-1, -1);
    if (r)
        p = QPoint(r->dst_x, r->dst_y);
    free(r);
    return p;
}

// A window manager's word that the window is at `at`, whatever the truth: a synthetic
// configure notification, which Qt takes as it stands.
void TellQtWindowIsAt(QWidget* w, const QPoint& at) {
    xcb_connection_t* c = Connection();
    xcb_configure_notify_event_t ev = {};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = ev.window = xcb_window_t(w->winId());
    ev.x = int16_t(at.x());
    ev.y = int16_t(at.y());
    ev.width = uint16_t(w->width());
    ev.height = uint16_t(w->height());
    xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// Counts the configure notifications for one window that a client sent (not the server's
// own), as Qt's event loop takes them in.
class TSentConfigures : public QAbstractNativeEventFilter {
public:
    explicit TSentConfigures(QWidget* w) : Window(xcb_window_t(w->winId())) {
        qApp->installNativeEventFilter(this);
    }
    ~TSentConfigures() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        // The top bit of the type marks an event sent by a client.
        if ((ev->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && (ev->response_type & 0x80) &&
            reinterpret_cast<xcb_configure_notify_event_t*>(ev)->window == Window)
            ++Seen;
        return false;
    }
    int Seen = 0;

private:
    xcb_window_t Window;
};

// Waits up to two seconds for `actual()` to equal `expected`; gives the last value.
template <class Fn> QPoint Settled(Fn actual, const QPoint& expected) {
    static_cast<void>(QTest::qWaitFor([&] { return actual() == expected; }, 2000));
    return actual();
}

} // namespace

TEST(WindowOrigin, PopupsFollowTheRealPositionAfterAStaleReport) {
    if (!Connection())
        GTEST_SKIP() << "not an X11 display";
    TSkForm f;
    f.resize(500, 360);
    f.move(310, 220);
    auto* button = new QPushButton(QStringLiteral("Меню"), f.ClientArea());
    button->setGeometry(40, 30, 100, 28);
    auto* combo = new QComboBox(f.ClientArea());
    combo->addItems({"one", "two", "three"});
    combo->setGeometry(200, 30, 160, 28);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(Settled([&] { return ServerOrigin(&f); }, QPoint(310, 220)), QPoint(310, 220));
    const QPoint real = ServerOrigin(&f);

    // The stale report: Qt hears (0, 0) while the window stays where it is.
    TSentConfigures reports(&f);
    TellQtWindowIsAt(&f, QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.Seen == 1; }, 5000));
    EXPECT_EQ(ServerOrigin(&f), real); // nothing moved the window itself
    EXPECT_EQ(Settled([&] { return f.windowHandle()->geometry().topLeft(); }, real), real);

    // The course menu opens under its button.
    QMenu menu(&f);
    menu.addAction(QStringLiteral("О курсе"));
    menu.addAction(QStringLiteral("Выход"));
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    menu.popup(under);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QPoint buttonOnScreen = real + button->mapTo(&f, QPoint(0, 0));
    EXPECT_EQ(
        Settled([&] { return ServerOrigin(&menu); }, buttonOnScreen + QPoint(0, button->height())),
        buttonOnScreen + QPoint(0, button->height()));
    menu.close();

    // A combo's list opens at its combo, not up and to the left of it.
    combo->showPopup();
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    const QPoint comboOnScreen = real + combo->mapTo(&f, QPoint(0, 0));
    const QPoint listAt = ServerOrigin(list);
    EXPECT_LE(std::abs(listAt.x() - comboOnScreen.x()), 4) << listAt.x();
    EXPECT_LE(std::abs(listAt.y() - comboOnScreen.y()), combo->height() + 4) << listAt.y();
    combo->hidePopup();

    // Moved by a known amount behind Qt's back, and Qt told the old place: the menu still
    // opens under its button, at the new place.
    const QPoint moved = real + QPoint(70, 40);
    {
        xcb_connection_t* c = Connection();
        const uint32_t xy[] = {uint32_t(moved.x()), uint32_t(moved.y())};
        xcb_configure_window(c, xcb_window_t(f.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             xy);
        xcb_flush(c);
    }
    EXPECT_EQ(Settled([&] { return ServerOrigin(&f); }, moved), moved);
    // Qt has heard the server's word of the move first, then the stale one.
    EXPECT_EQ(Settled([&] { return f.windowHandle()->geometry().topLeft(); }, moved), moved);
    TellQtWindowIsAt(&f, real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.Seen == 2; }, 5000));
    EXPECT_EQ(Settled([&] { return f.windowHandle()->geometry().topLeft(); }, moved), moved);
    QMenu again(&f);
    again.addAction(QStringLiteral("О курсе"));
    again.popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    const QPoint underMoved = moved + button->mapTo(&f, QPoint(0, button->height()));
    EXPECT_EQ(Settled([&] { return ServerOrigin(&again); }, underMoved), underMoved);
}

TEST(WindowOrigin, SyncAnswersWhetherQtWasWrong) {
    if (!Connection())
        GTEST_SKIP() << "not an X11 display";
    TSkForm f;
    f.resize(300, 200);
    f.move(120, 140);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(Settled([&] { return ServerOrigin(&f); }, QPoint(120, 140)), QPoint(120, 140));
    QPoint origin;
    ASSERT_TRUE(RealWindowOrigin(&f, &origin));
    EXPECT_EQ(origin, QPoint(120, 140));
    // In agreement: nothing to do, and no move is asked for.
    EXPECT_FALSE(SyncWindowOrigin(&f));
    // A hidden window or no widget is no question.
    EXPECT_FALSE(SyncWindowOrigin(nullptr));
}
