// The table of contents in the running player: choosing an item shows its page, and the
// favourites it keeps come back on the next start (the settings under the learner's home).
#include "ProbeClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The favourites the player wrote under the sample's reg_dat.
QStringList storedFavorites(const QString& home) {
    QSettings s(home + "/.config/CoursePlayer/courseplayer.conf", QSettings::IniFormat);
    s.beginGroup("Software/CoursePlayer/sample");
    QStringList out;
    for (int n = 0; n <= 20; ++n)
        if (s.contains(QStringLiteral("favorite_%1").arg(n)))
            out << s.value(QStringLiteral("favorite_%1").arg(n)).toString();
    return out;
}

} // namespace

TEST(TreeE2E, ContentsShowPagesAndFavouritesSurviveARestart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TProbeClient::TOptions options;
    options.Home = home.path();
    auto ok = [](TProbeClient& p, const QJsonObject& reply) {
        EXPECT_TRUE(reply["ok"].toBool()) << S(reply) << "\n" << p.Log().toStdString();
        return reply["ok"].toBool();
    };
    auto page = [&](TProbeClient& p, const char* item, const char* text) {
        ok(p, p.Action(QStringLiteral("treeex_go*toc*") + item));
        bool shown = false;
        for (int i = 0; i < 100 && !shown; ++i) {
            shown = p.Text().contains(QString::fromUtf8(text));
            if (!shown)
                p.Request({{"cmd", "sleep"}, {"ms", 100}});
        }
        EXPECT_TRUE(shown) << item;
    };
    {
        TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
        ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
        ASSERT_TRUE(ok(player, player.WaitScreen("Instruction")));
        page(player, "content\\rivers\\lakes.htm", "Байкал");
        ok(player, player.Action("treeex_add_favorite*toc"));
        player.Stop();
    }
    EXPECT_EQ(storedFavorites(home.path()),
              QStringList({QStringLiteral("Озёра России=content\\rivers\\lakes.htm")}));
    {
        // The next start loads it: a second favourite goes on top of it, not in its place.
        TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
        ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
        ASSERT_TRUE(ok(player, player.WaitScreen("Instruction")));
        page(player, "content\\rivers\\great.htm", "Волга");
        ok(player, player.Action("treeex_add_favorite*toc"));
        const QJsonObject state = player.State();
        EXPECT_TRUE(state["messages"].toArray().isEmpty()) << S(state);
        player.Stop();
    }
    EXPECT_EQ(storedFavorites(home.path()),
              QStringList({QStringLiteral("Великие реки России=content\\rivers\\great.htm"),
                           QStringLiteral("Озёра России=content\\rivers\\lakes.htm")}));
}
