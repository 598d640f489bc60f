// Writes the screenshots of the course's content trees under docs/screenshots (or
// COURSE_SCREENSHOTS_DIR): the table of contents on a page with the favourites menu open,
// and the course guide. Run by scripts/screenshots.sh; not a test (disabled).
#include "ProbeClient.h"

#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

TEST(Screenshots, DISABLED_ContentTrees) {
    QString out = qEnvironmentVariable("COURSE_SCREENSHOTS_DIR");
    if (out.isEmpty())
        out = QStringLiteral(COURSE_SOURCE_DIR "/docs/screenshots");
    ASSERT_TRUE(QDir().mkpath(out));
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    TProbeClient::TOptions options;
    options.OwnDisplay = false; // the script's display, with its window manager
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    auto ok = [&](const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << QJsonDocument(reply).toJson().toStdString() << "\n"
                                          << player.Log().toStdString();
        return reply["ok"].toBool();
    };
    auto pause = [&](int ms) { ok(player.Request({{"cmd", "sleep"}, {"ms", ms}})); };

    ASSERT_TRUE(ok(player.WaitScreen("Instruction")));
    ok(player.Request({{"cmd", "geometry"}, {"x", 40}, {"y", 40}, {"w", 1000}, {"h", 720}}));
    // Three favourites, newest first, then a page of the open "Реки" branch.
    for (const char* page :
         {"content\\p1.htm", "content\\rivers\\lakes.htm", "content\\rivers\\great.htm"}) {
        ok(player.Action(QStringLiteral("treeex_go*toc*") + page));
        pause(400);
        ok(player.Action("treeex_add_favorite*toc"));
    }
    ok(player.Action("treeex_go*toc*content\\rivers\\river.htm"));
    pause(1500);
    ok(player.Request({{"cmd", "grab"}, {"path", out + "/contents.png"}}));
    ok(player.Action("menu_show*menu_fav*but_fav"));
    pause(800);
    ok(player.Request({{"cmd", "grab"}, {"path", out + "/favorites.png"}, {"screen", true}}));
    ok(player.Key("Escape"));

    ok(player.Action("form_show*struct_contents.txt"));
    ASSERT_TRUE(
        ok(player.Request({{"cmd", "wait"}, {"window", "contents"}, {"timeout_ms", 30000}})));
    ok(player.Request({{"cmd", "click"}, {"name", "but_next"}, {"window", "contents"}}));
    pause(300);
    ok(player.Request({{"cmd", "click"}, {"name", "but_next"}, {"window", "contents"}}));
    pause(1500);
    ok(player.Request({{"cmd", "grab"}, {"path", out + "/guide.png"}, {"window", "contents"}}));
    ok(player.Request({{"cmd", "close_modal"}}));
}
