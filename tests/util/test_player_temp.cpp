// The player's temporary folder: its own is named after its process and goes at its end;
// those of players that are gone go at the next start.
#include "util/uPlayerTemp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Yields the id of a process that has already ended, or 0 if the program could not be started; the
// caller must check for 0 before building a folder name from it.
qint64 PidOfAFinishedProcess() {
    QProcess p;
    p.start("true", {});
    if (!p.waitForStarted())
        return 0;
    // Read before the wait, because QProcess gives 0 as the id once the process has finished.
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Puts a file two levels down, so a folder goes away only if its whole tree is removed. A failed
// ASSERT leaves just this helper, not the test that called it.
void MakeFolder(const QString& path, int ageSecs = 0) {
    ASSERT_TRUE(QDir().mkpath(path + "/skins"));
    QFile f(path + "/skins/a.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Backdating comes last: creating "skins" inside the folder sets its modification time to now
    // and would undo an earlier change.
    if (ageSecs > 0) {
        std::error_code ec;
        const auto p = std::filesystem::path(path.toStdString());
        std::filesystem::last_write_time(
            p, std::filesystem::last_write_time(p) - std::chrono::seconds(ageSecs), ec);
        ASSERT_FALSE(ec) << ec.message();
    }
}

TEST(PlayerTemp, OwnFolderNamedAfterTheProcessGoesAtTheEnd) {
    QTemporaryDir base;
    SetPlayerTempBaseOverride(base.path());
    const QString own = PlayerTempFolder();
    EXPECT_TRUE(QFileInfo(own).fileName().startsWith(
        "courseplayer-" + QString::number(QCoreApplication::applicationPid()) + "-"));
    // A second call must give the same folder, not make another one.
    EXPECT_EQ(PlayerTempFolder(), own);
    RemovePlayerTempFolder();
    EXPECT_FALSE(QFileInfo::exists(own));
    // Reset while the base folder still exists, so that no later test is pointed at a deleted one.
    SetPlayerTempBaseOverride(QString());
}

TEST(PlayerTemp, FoldersOfPlayersThatAreGoneAreRemovedAtStart) {
    QTemporaryDir base;
    SetPlayerTempBaseOverride(base.path());
    const qint64 dead = PidOfAFinishedProcess();
    ASSERT_GT(dead, 0);
    const QString b = base.path();
    // Names with a process id are judged by whether that process runs, even at age 0. Names
    // without one are judged by age: 2 * 24 * 3600 = 172800 seconds is old enough to go, 60 is
    // not. "notours" has seven characters after the dash where the accepted names have six.
    const struct {
        QString Name;
        int AgeSecs;
        bool Stays;
    } folders[] = {
        {"courseplayer-" + QString::number(dead) + "-aB3dE9", 0, false},
        {"courseplayer-" + QString::number(QCoreApplication::applicationPid()) + "-xY12zz", 0,
         true},                                        // a running player's
        {"courseplayer-Qw3rTy", 2 * 24 * 3600, false}, // an older player's, long untouched
        {"courseplayer-Zx9cVb", 60, true},             // the same, still in use
        {"courseplayer-notours", 2 * 24 * 3600, true}, // not a player's name
    };
    for (const auto& f : folders)
        MakeFolder(b + "/" + f.Name, f.AgeSecs);
    RemoveStalePlayerTempFolders();
    for (const auto& f : folders)
        EXPECT_EQ(QFileInfo::exists(b + "/" + f.Name), f.Stays) << f.Name.toStdString();
    SetPlayerTempBaseOverride(QString());
}

} // namespace
