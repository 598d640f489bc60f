// Search the course and find in the page, in the packed sample as a learner uses them:
// real keys through the window system, the page shown with the words marked.
#include "ProbeClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string S(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Asks `request` until `done` holds for its reply (at most about `ms`).
QJsonObject until(TProbeClient& p, const QJsonObject& request,
                  const std::function<bool(const QJsonObject&)>& done, int ms = 60000) {
    QJsonObject r;
    for (int waited = 0; waited <= ms; waited += 100) {
        r = p.Request(request);
        if (!r["ok"].toBool() || done(r))
            return r;
        p.Request({{"cmd", "sleep"}, {"ms", 100}});
    }
    return r;
}

} // namespace

TEST(SearchE2E, InflectedQueryOpensThePageMarkedAndFindInPageFindsItAgain) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TProbeClient::TOptions options;
    options.Home = home.path();
    TProbeClient player(QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe"));
    ASSERT_TRUE(player.Start(options)) << player.Error().toStdString();
    ASSERT_TRUE(player.WaitScreen("Instruction")["ok"].toBool()) << player.Log().toStdString();

    // Ctrl+Shift+F opens the window with its field focused.
    ASSERT_TRUE(player.Key("Ctrl+Shift+F")["ok"].toBool());
    ASSERT_TRUE(player.Request({{"cmd", "wait"}, {"window", "frmCourseSearch"}})["ok"].toBool())
        << player.Log().toStdString();
    QJsonObject search = until(player, {{"cmd", "search"}},
                               [](const QJsonObject& r) { return r["focus"].toBool(); });
    EXPECT_EQ(search["title"].toString(), QStringLiteral("Поиск по курсу")) << S(search);
    ASSERT_TRUE(search["focus"].toBool()) << S(search);

    // A form no page holds as written: the river's page says "водоразделом".
    ASSERT_TRUE(player.Request({{"cmd", "type"}, {"text", QStringLiteral("водоразделами")}})["ok"]
                    .toBool());
    ASSERT_TRUE(player.Key("Return")["ok"].toBool());
    search = until(player, {{"cmd", "search"}}, [](const QJsonObject& r) {
        return r["current"].toInt() == 0 && !r["results"].toArray().isEmpty();
    });
    ASSERT_EQ(search["query"].toString(), QStringLiteral("водоразделами")) << S(search);
    const QJsonArray results = search["results"].toArray();
    ASSERT_FALSE(results.isEmpty()) << S(search) << player.Log().toStdString();
    const QString first = results[0].toObject()["page"].toString();
    // The result names the page's title and where the tree lists it.
    EXPECT_TRUE(first.endsWith(QStringLiteral("content\\rivers\\river.htm"), Qt::CaseInsensitive))
        << S(search);
    EXPECT_TRUE(
        results[0].toObject()["text"].toString().contains(QStringLiteral("Как устроена река")))
        << S(search);
    EXPECT_TRUE(results[0].toObject()["text"].toString().contains(QStringLiteral("Реки › ")))
        << S(search);

    // Return again opens it in the main window's page view, the words marked.
    const int historyBefore = player.Request({{"cmd", "marks"}})["history"].toInt();
    ASSERT_TRUE(player.Key("Return")["ok"].toBool());
    const QJsonObject marks = until(player, {{"cmd", "marks"}}, [&](const QJsonObject& r) {
        return r["file"].toString().compare(first, Qt::CaseInsensitive) == 0 &&
               !r["marks"].toArray().isEmpty();
    });
    ASSERT_EQ(marks["file"].toString().toLower(), first.toLower()) << S(marks);
    QStringList marked;
    for (const auto& m : marks["marks"].toArray())
        marked << m.toString().toLower();
    marked.removeDuplicates();
    EXPECT_EQ(marked, QStringList{QStringLiteral("водоразделом")}) << S(marks);
    EXPECT_EQ(marks["history"].toInt(), historyBefore + 1) << S(marks);
    EXPECT_TRUE(player.Text().contains(QStringLiteral("Место, где река берёт начало")));

    // Escape leaves the search; Ctrl+F in the main window finds the word again in that page.
    ASSERT_TRUE(player.Key("Escape")["ok"].toBool());
    until(player, {{"cmd", "search"}}, [](const QJsonObject& r) { return !r["visible"].toBool(); });
    ASSERT_TRUE(player.Key("Ctrl+F")["ok"].toBool());
    QJsonObject bar = until(player, {{"cmd", "find_bar"}},
                            [](const QJsonObject& r) { return r["focus"].toBool(); });
    ASSERT_TRUE(bar["open"].toBool()) << S(bar);
    EXPECT_FALSE(bar["match_case"].toBool()) << S(bar);
    ASSERT_TRUE(
        player.Request({{"cmd", "type"}, {"text", QStringLiteral("водоразделом")}})["ok"].toBool());
    bar = until(player, {{"cmd", "find_bar"}},
                [](const QJsonObject& r) { return r["matches"].toInt() > 0; });
    EXPECT_EQ(bar["status"].toString(), QStringLiteral("1 из 1")) << S(bar);
    // Another word, found twice ("истоком", "Истоком": case is not matched): F3 and Shift+F3.
    ASSERT_TRUE(player.Key("Ctrl+A")["ok"].toBool());
    ASSERT_TRUE(
        player.Request({{"cmd", "type"}, {"text", QStringLiteral("истоком")}})["ok"].toBool());
    bar = until(player, {{"cmd", "find_bar"}}, [](const QJsonObject& r) {
        return r["text"].toString() == QStringLiteral("истоком") && r["matches"].toInt() == 2;
    });
    EXPECT_EQ(bar["status"].toString(), QStringLiteral("1 из 2")) << S(bar);
    ASSERT_TRUE(player.Key("F3")["ok"].toBool());
    bar = until(player, {{"cmd", "find_bar"}},
                [](const QJsonObject& r) { return r["active"].toInt() == 2; });
    EXPECT_EQ(bar["status"].toString(), QStringLiteral("2 из 2")) << S(bar);
    ASSERT_TRUE(player.Key("Shift+F3")["ok"].toBool());
    bar = until(player, {{"cmd", "find_bar"}},
                [](const QJsonObject& r) { return r["active"].toInt() == 1; });
    EXPECT_EQ(bar["status"].toString(), QStringLiteral("1 из 2")) << S(bar);
    // Escape closes it.
    ASSERT_TRUE(player.Key("Escape")["ok"].toBool());
    bar = until(player, {{"cmd", "find_bar"}},
                [](const QJsonObject& r) { return !r["open"].toBool(); });
    EXPECT_FALSE(bar["open"].toBool()) << S(bar);

    // A query nothing answers.
    ASSERT_TRUE(player.Key("Ctrl+Shift+F")["ok"].toBool());
    until(player, {{"cmd", "search"}}, [](const QJsonObject& r) { return r["focus"].toBool(); });
    ASSERT_TRUE(
        player.Request({{"cmd", "type"}, {"text", QStringLiteral("абракадабра")}})["ok"].toBool());
    ASSERT_TRUE(player.Key("Return")["ok"].toBool());
    search = until(player, {{"cmd", "search"}}, [](const QJsonObject& r) {
        return r["status"].toString() == QStringLiteral("Ничего не найдено");
    });
    EXPECT_EQ(search["status"].toString(), QStringLiteral("Ничего не найдено")) << S(search);
    EXPECT_TRUE(search["results"].toArray().isEmpty());
    EXPECT_TRUE(player.State()["messages"].toArray().isEmpty()) << S(player.State());
    player.Stop();
}
