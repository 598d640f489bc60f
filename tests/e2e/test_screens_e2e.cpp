// The sample course on the desktops and screens learners have: pop-ups opened with the
// real pointer under X11 (with a window manager) and under a Wayland compositor, and the
// windows, captions and page scroll ranges on small and scaled screens.
#include "ProbeClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

namespace {

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

QRect RectOf(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return QRect(o["x"].toInt(), o["y"].toInt(), o["w"].toInt(), o["h"].toInt());
}

std::string R(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool Have(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

QJsonObject WindowNamed(const QJsonObject& windows, const QString& name) {
    for (const QJsonValue& w : windows["windows"].toArray())
        if (w["name"].toString() == name)
            return w.toObject();
    return {};
}

// --- pop-ups with the real pointer ----------------------------------------------------

struct TDesktop {
    const char* Name;
    bool Wayland;
};

class PopupsAtTheirWidget : public testing::TestWithParam<TDesktop> {
protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool") ||
            (GetParam().Wayland ? !Have("weston") : !Have("openbox")))
            GTEST_SKIP() << "needs Xvfb, xdotool and "
                         << (GetParam().Wayland ? "weston" : "openbox");
        TProbeClient::TOptions options;
        options.Screen = QStringLiteral("1366x768");
        options.WindowManager = true;
        options.Wayland = GetParam().Wayland;
        ASSERT_TRUE(Player.Start(options)) << Player.Error().toStdString();
        ASSERT_TRUE(Player.WaitScreen("Instruction")["ok"].toBool()) << Log();
        const QJsonObject w = Player.Request({{"cmd", "windows"}});
        EXPECT_EQ(w["platform"].toString(), GetParam().Wayland ? "wayland" : "xcb") << S(w);
        // Where the main window really is: the pointer over the screen's centre, which the
        // centred window covers, tells its place in the window.
        ASSERT_TRUE(Hover(QPoint(683, 384), &Main)) << Log();
        ASSERT_EQ(Main.Window, "main");
    }

    struct THit {
        QString Window;
        QPoint Origin; // the window's real top-left on the screen
    };

    // Moves the real pointer to `at` and reads which window it is over and where. The
    // pointer goes back and forth by a few pixels until the reports of two moves in a row
    // tell the same place: a compositor reports motion (not a pointer set down where it
    // was), and a report may still be of the move before. Each move waits for its report
    // (a move into the window from outside brings only an enter); a move without one breaks
    // the row, so the two moves are always to opposite sides and a late report never tells
    // the same wrong place twice.
    bool Hover(QPoint at, THit* hit) {
        int seen = Player.Request({{"cmd", "pointer"}})["serial"].toInt();
        QJsonObject p;
        std::optional<THit> last;
        for (int attempt = 0; attempt < 250; ++attempt) {
            const QPoint to = at + (attempt % 2 ? QPoint(8, 8) : QPoint());
            if (!Player.PointerTo(to.x(), to.y()))
                return false;
            bool reported = false;
            for (int look = 0; look < 10 && !reported; ++look) {
                p = Player.Request({{"cmd", "pointer"}});
                reported = p["serial"].toInt() > seen;
                if (!reported)
                    Player.Request({{"cmd", "sleep"}, {"ms", 20}});
            }
            if (!reported) {
                last.reset();
                if (attempt % 10 == 9)
                    Player.PointerAway(); // the compositor missed the enter: once more
                continue;
            }
            seen = p["serial"].toInt();
            const THit now{p["window"].toString(), to - QPoint(p["x"].toInt(), p["y"].toInt())};
            if (last && last->Window == now.Window && last->Origin == now.Origin) {
                *hit = now;
                return true;
            }
            last = now;
        }
        ADD_FAILURE() << "no steady pointer motion reached the player: " << S(p);
        return false;
    }

    // The control's rectangle on the real screen.
    QRect OnScreen(const QString& name) {
        const QJsonObject w = Player.Request({{"cmd", "widget"}, {"name", name}});
        EXPECT_TRUE(w["ok"].toBool()) << S(w);
        return RectOf(w["rect"]).translated(Main.Origin);
    }

    // Clicks `button` for real, finds the pop-up `popup` below it with the pointer and
    // checks it lies where Qt placed it beside the button.
    void OpensBelow(const QString& button, const QString& popup, bool belowOnly = true) {
        const QRect b = OnScreen(button);
        ASSERT_TRUE(Player.PointerTo(b.center().x(), b.center().y(), 1));
        QJsonObject windows;
        for (int i = 0; i < 100; ++i) {
            windows = Player.Request({{"cmd", "windows"}});
            const QJsonObject p = WindowNamed(windows, popup);
            if (!p.isEmpty() && p["exposed"].toBool())
                break;
            Player.Request({{"cmd", "sleep"}, {"ms", 20}});
        }
        const QJsonObject p = WindowNamed(windows, popup);
        ASSERT_FALSE(p.isEmpty()) << S(windows);
        EXPECT_EQ(p["kind"].toString(), "popup") << S(p);
        const QJsonObject qtButton = Player.Request({{"cmd", "widget"}, {"name", button}});
        // Where Qt put the pop-up, beside the button as Qt sees it.
        const QPoint offset =
            RectOf(p["geometry"]).topLeft() - RectOf(qtButton["global"]).topLeft();
        // A menu opens below its button; a combo list below or over its box (the style's
        // choice).
        EXPECT_LE(std::abs(offset.x()), 2) << S(p) << S(qtButton);
        if (belowOnly)
            EXPECT_NEAR(offset.y(), b.height(), 2) << S(p) << S(qtButton);
        else
            EXPECT_TRUE(offset.y() >= -2 && offset.y() <= b.height() + 2) << S(p) << S(qtButton);
        THit hit;
        ASSERT_TRUE(Hover(b.topLeft() + offset + QPoint(20, 15), &hit)) << Log();
        EXPECT_EQ(hit.Window, popup)
            << "the pointer below " << button.toStdString() << " is not over its pop-up";
        if (hit.Window == popup) {
            const QPoint real = hit.Origin - b.topLeft();
            EXPECT_LE((real - offset).manhattanLength(), 2)
                << button.toStdString() << " at " << R(b) << ": its pop-up is at "
                << R(QRect(hit.Origin, RectOf(p["geometry"]).size())) << " on the screen";
        }
        ASSERT_TRUE(Player.PressKey("Escape"));
        for (int i = 0;
             i < 100 && !WindowNamed(Player.Request({{"cmd", "windows"}}), popup).isEmpty(); ++i)
            Player.Request({{"cmd", "sleep"}, {"ms", 20}});
    }

    std::string Log() const { return Player.Log().toStdString(); }

    TProbeClient Player{QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe")};
    THit Main;
};

TEST_P(PopupsAtTheirWidget, MenusAndComboListOpenWhereTheyBelong) {
    OpensBelow("but_menu", "menu_main"); // the course menu
    OpensBelow("but_fav", "menu_fav");   // the ★ menu
    // The level list: shown, enabled, then opened.
    Player.Action("parpanel_show_or_hide*panel_tools//enabled*combo_level*1");
    for (int i = 0;
         i < 100 &&
         !Player.Request({{"cmd", "widget"}, {"name", "combo_level"}})["visible"].toBool();
         ++i)
        Player.Request({{"cmd", "sleep"}, {"ms", 20}});
    OpensBelow("combo_level", "QComboBoxPrivateContainer", false);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PopupsAtTheirWidget,
                         testing::Values(TDesktop{"X11", false}, TDesktop{"Wayland", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- screens and scales ---------------------------------------------------------------

struct TScreen {
    const char* Name;
    const char* Size;
    const char* Env; // the scale, or fonts larger without scaling
};

class OnEveryScreen : public testing::TestWithParam<TScreen> {};

// Every window of the sample lies on the screen's area, its captions whole where the
// designed width fits, and the page's scroll range is the document's.
TEST_P(OnEveryScreen, WindowsFitCaptionsAreWholeAndPagesScrollTheirDocument) {
    if (!Have("Xvfb") || !Have("openbox"))
        GTEST_SKIP() << "needs Xvfb and openbox";
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    TProbeClient::TOptions options;
    options.Screen = QString::fromLatin1(GetParam().Size);
    options.WindowManager = true;
    options.Env = QString::fromLatin1(GetParam().Env).split(u' ');
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    ASSERT_TRUE(player.WaitScreen("Instruction")["ok"].toBool()) << player.Log().toStdString();

    constexpr int kDesignWidth = 900; // struct_main.txt's form width
    auto check = [&](const QString& which) {
        // Shown, exposed and given its size (a modal window maps a moment after its show).
        QJsonObject all, w;
        for (int i = 0; i < 250; ++i) {
            all = player.Request({{"cmd", "windows"}});
            w = WindowNamed(all, which);
            if (!w.isEmpty() && w["exposed"].toBool() && !RectOf(w["geometry"]).isEmpty())
                break;
            player.Request({{"cmd", "sleep"}, {"ms", 20}});
        }
        ASSERT_FALSE(w.isEmpty()) << which.toStdString() << " " << S(all);
        // Qt under X11 at a scale of 2 may answer an empty frame for good; a frameless
        // window's frame is its geometry.
        const QRect frame = RectOf(w["frame"]).contains(RectOf(w["geometry"]))
                                ? RectOf(w["frame"])
                                : RectOf(w["geometry"]);
        const QRect area = RectOf(w["available"]);
        EXPECT_TRUE(area.contains(frame)) << which.toStdString() << ": frame " << R(frame)
                                          << " beyond the area " << R(area) << " " << S(w);
        if (RectOf(w["geometry"]).width() >= kDesignWidth || which != "main")
            EXPECT_TRUE(w["elided"].toArray().isEmpty()) << which.toStdString() << " " << S(w);
    };
    check("main");

    // The page's bars measure the document in the view's pixels.
    // Once the page has its view's width (the window may still be settling its size).
    QJsonObject scroll;
    for (int i = 0; i < 250; ++i) {
        scroll = player.Request({{"cmd", "scroll"}});
        ASSERT_TRUE(scroll["ok"].toBool()) << S(scroll);
        const double inner = scroll["page"].toArray()[2].toDouble() * scroll["zoom"].toDouble();
        // A bar that appears shows with the window's next repaint.
        if (std::abs(inner - scroll["view"].toObject()["w"].toInt()) <= 1.5 &&
            scroll["v_bar"].toObject()["visible"].toBool())
            break;
        player.Request({{"cmd", "sleep"}, {"ms", 20}});
    }
    const QJsonArray page = scroll["page"].toArray(); // CSS pixels: content w, h; inner w, h
    const double zoom = scroll["zoom"].toDouble();
    const QJsonObject v = scroll["v_bar"].toObject();
    ASSERT_TRUE(v["visible"].toBool()) << S(scroll);
    EXPECT_NEAR(v["maximum"].toInt() + v["page"].toInt(), page[1].toDouble() * zoom,
                1 + zoom) // the page counts whole CSS pixels
        << S(scroll);
    // The bar lies over the room the page left for it: the view keeps its size.
    EXPECT_EQ(v["page"].toInt(), scroll["viewport"].toObject()["h"].toInt()) << S(scroll);
    if (page[0].toDouble() <= page[2].toDouble())
        EXPECT_FALSE(scroll["h_bar"].toObject()["visible"].toBool()) << S(scroll);

    // The auxiliary windows: the sound window and a window built from a description.
    player.Action("play*sound\\greeting.wav");
    ASSERT_TRUE(player.Request({{"cmd", "wait"}, {"window", "sound"}, {"timeout_ms", 30000}})["ok"]
                    .toBool());
    check("sound");
    player.Request({{"cmd", "close_modal"}});
    player.Action("form_show*struct_about.txt");
    QString about;
    for (int i = 0; i < 500 && about.isEmpty(); ++i) {
        about = player.State()["modal"].toString();
        if (about.isEmpty())
            player.Request({{"cmd", "sleep"}, {"ms", 20}});
    }
    ASSERT_FALSE(about.isEmpty());
    ASSERT_TRUE(
        player.Request({{"cmd", "wait"}, {"window", about}, {"timeout_ms", 30000}})["ok"].toBool());
    check(about);
    player.Request({{"cmd", "close_modal"}});
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEveryScreen,
                         testing::Values(TScreen{"Laptop", "1366x768", "QT_SCALE_FACTOR=1"},
                                         TScreen{"Laptop150", "1366x768", "QT_SCALE_FACTOR=1.5"},
                                         TScreen{"Laptop200", "1366x768", "QT_SCALE_FACTOR=2"},
                                         TScreen{"Square", "1280x1024", "QT_SCALE_FACTOR=1"},
                                         TScreen{"FullHd125", "1920x1080", "QT_SCALE_FACTOR=1.25"},
                                         TScreen{"FullHdFonts192", "1920x1080",
                                                 "QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=192"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
