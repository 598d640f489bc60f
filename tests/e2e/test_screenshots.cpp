// Writes the tutor screens' screenshots under docs/screenshots (or COURSE_SCREENSHOTS_DIR).
// Run by scripts/screenshots.sh, which gives it a display with a window manager; not a
// test (disabled: ctest never runs it).
#include "ProbeClient.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(Screenshots, DISABLED_TutorScreens) {
    QString out = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR");
    if (out.isEmpty())
        out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots");
    ASSERT_TRUE(QDir().mkpath(out));
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    TProbeClient::TOptions options;
    options.OwnDisplay = false; // the script's display, with its window manager
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    auto ok = [&](const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << S(reply) << "\n" << player.Log().toStdString();
        return reply["ok"].toBool();
    };
    auto grab = [&](const QString& name, const QString& window = {}) {
        ok(player.Request({{"cmd", "sleep"}, {"ms", 1500}})); // pictures painted
        QJsonObject r{{"cmd", "grab"}, {"path", out + "/" + name}};
        if (!window.isEmpty())
            r["window"] = window;
        ok(player.Request(r));
    };

    ASSERT_TRUE(ok(player.WaitScreen("Instruction")));
    ok(player.Request({{"cmd", "geometry"}, {"x", 40}, {"y", 40}, {"w", 1000}, {"h", 720}}));
    grab("instruction.png");

    ok(player.Click("but_test_go"));
    ASSERT_TRUE(ok(player.WaitScreen("Test")));
    ok(player.Request({{"cmd", "sleep"}, {"ms", 1500}})); // the countdown has moved
    grab("test.png");

    ok(player.Key("Ctrl+O"));
    ok(player.Click("but_test_examen"));
    ASSERT_TRUE(ok(player.WaitScreen("Answer")));
    grab("answer.png");

    ok(player.Click("but_diary"));
    ASSERT_TRUE(ok(player.WaitScreen("Journal")));
    grab("journal.png");

    ok(player.Action("play*sound\\greeting.wav"));
    ASSERT_TRUE(ok(player.Request({{"cmd", "wait"}, {"window", "sound"}, {"timeout_ms", 30000}})));
    grab("sound.png", "sound");
    ok(player.Request({{"cmd", "close_modal"}}));
    const QJsonObject state = player.State();
    EXPECT_TRUE(state["modal"].toString().isEmpty()) << S(state);
}

// The instruction screen at 150 % on a 1366 x 768 laptop and with fonts of twice the size
// (192 dpi, no scaling), each on a display of its own with a window manager.
TEST(Screenshots, DISABLED_ScaledScreens) {
    QString out = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR");
    if (out.isEmpty())
        out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots");
    ASSERT_TRUE(QDir().mkpath(out));
    struct Shot {
        const char* File;
        const char* Screen;
        QStringList Env;
    } shots[] = {
        {"laptop_150.png", "1366x768", {"QT_SCALE_FACTOR=1.5"}},
        {"fonts_192.png", "1920x1080", {"QT_ENABLE_HIGHDPI_SCALING=0", "QT_FONT_DPI=192"}},
    };
    for (const Shot& shot : shots) {
        TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
        TProbeClient::TOptions options;
        options.Screen = QString::fromLatin1(shot.Screen);
        options.WindowManager = true;
        options.Env = shot.Env;
        ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
        ASSERT_TRUE(player.WaitScreen("Instruction")["ok"].toBool());
        player.Request({{"cmd", "sleep"}, {"ms", 1500}}); // pictures painted
        const QJsonObject r =
            player.Request({{"cmd", "grab"}, {"path", out + "/" + shot.File}, {"screen", true}});
        EXPECT_TRUE(r["ok"].toBool()) << S(r);
    }
}

// The keyboard focus ring on a speed button of the tool bar and on the primary button of the
// instruction screen, each with the part of the window around it.
TEST(Screenshots, DISABLED_FocusRings) {
    QString out = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR");
    if (out.isEmpty())
        out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots");
    ASSERT_TRUE(QDir().mkpath(out));
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    TProbeClient::TOptions options;
    options.OwnDisplay = false;
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    ASSERT_TRUE(player.WaitScreen("Instruction")["ok"].toBool());
    QTemporaryDir tmp;
    for (const auto& [name, file] : {std::pair{"but_forward", "focus_speed_button.png"},
                                     std::pair{"but_test_go", "focus_primary_button.png"}}) {
        bool there = false;
        for (int i = 0; i < 200 && !there; ++i) {
            const QJsonObject s = player.State();
            // The ring follows the focus a moment later.
            there = s["focus"].toObject()["name"].toString() == QLatin1String(name) &&
                    s["ring"].toObject()["name"].toString() == QLatin1String(name);
            if (!there && s["focus"].toObject()["name"].toString() != QLatin1String(name))
                player.Key("Tab");
        }
        ASSERT_TRUE(there) << name;
        const QJsonObject box = player.Request({{"cmd", "widget"}, {"name", name}});
        const QString whole = tmp.filePath("whole.png");
        ASSERT_TRUE(player.Request({{"cmd", "grab"}, {"path", whole}})["ok"].toBool());
        const QImage shot(whole);
        const QRect around =
            QRect(box["x"].toInt(), box["y"].toInt(), box["w"].toInt(), box["h"].toInt())
                .adjusted(-160, -30, 160, 30)
                .intersected(shot.rect());
        EXPECT_TRUE(shot.copy(around).save(out + "/" + QLatin1String(file)));
    }
}
