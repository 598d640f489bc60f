// The packed sample course's "Реки в цифрах" window in the player itself: opened from the
// main window, its table files read from the archive, its diagram data from beside the
// program, a pick in its strip opening a page beside it, and nothing reported. With
// COURSE_SCREENSHOTS_DIR set it also leaves its screenshot there.
#include "ProbeClient.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(TablesWindow, OpensFromTheMainWindowWithNothingReported) {
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    TProbeClient::TOptions options;
    const QString shots = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR");
    if (!shots.isEmpty())
        options.OwnDisplay = false; // the script's display, with its window manager
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    auto ok = [&](const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << S(reply) << "\n" << player.Log().toStdString();
        return reply["ok"].toBool();
    };
    ASSERT_TRUE(ok(player.WaitScreen("Instruction")));
    // form_show runs the window's own loop: its reply comes once the window has closed.
    const int shown = player.Send({{"cmd", "action"}, {"text", "form_show*struct_tables.txt"}});
    ASSERT_NE(shown, 0);
    ASSERT_TRUE(ok(player.Request({{"cmd", "wait"}, {"window", "tables"}, {"timeout_ms", 60000}})));
    ok(player.Request({{"cmd", "click"}, {"name", "but_next_pic"}, {"window", "tables"}}));
    // The picked page beside the strip and the lakes' table have loaded and painted.
    for (const char* view : {"html_pic", "hgrid_lakes"})
        ok(player.Request({{"cmd", "painted"}, {"name", view}, {"window", "tables"}}));
    if (!shots.isEmpty() && QDir().mkpath(shots))
        ok(player.Request({{"cmd", "grab"},
                           {"path", shots + "/tables.png"},
                           {"window", "tables"},
                           {"screen", true}}));
    const QJsonObject state = player.State();
    EXPECT_EQ(state["modal"].toString(), QStringLiteral("tables")) << S(state);
    EXPECT_TRUE(state["messages"].toArray().isEmpty()) << S(state);
    ok(player.Request({{"cmd", "close_modal"}}));
    ok(player.Receive(shown));
    EXPECT_TRUE(player.State()["messages"].toArray().isEmpty()) << S(player.State());
}
