// A player's results side on its own, for tests that kill it: makes `count` checks, one
// every few milliseconds, each written to the journal with its statements in the outbox
// (printing "ACK <test statement id> <registration>" once the journal has it), while the
// sender sends the outbox to `endpoint`; exits 0 when all are made and the outbox is empty.
//
//   lrs_child <course folder> <app-data folder> <outbox folder> <endpoint> <count>

#include "support/CheckRecords.h"
#include "tutor/uJournal.h"
#include "tutor/uLrsSender.h"
#include "tutor/uResults.h"
#include "tutor/uStatements.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 2;
    SetAppDirOverride(hostfs::fromNative(a[1]));
    TJournal journal;
    journal.SetAppDataOverride(hostfs::fromNative(a[2]));
    TOutbox box(a[3]);
    const TLrsConfigResult config = ParseLrsConfig(
        "child",
        ("[lrs]\nendpoint=" + a[4] + "\nusername=test\npassword=test\ntimeout=5\n").toUtf8());
    if (!config.Config)
        return 3;
    TLrsSender sender(*config.Config, a[3]);
    sender.SetRetryDelays(20, 200);
    sender.SetBusyDelay(20);
    const int count = a[5].toInt();
    int made = 0;
    bool idle = false;
    QObject::connect(&sender, &TLrsSender::Idle, [&] {
        idle = true;
        if (made >= count)
            app.quit();
    });
    QTimer checks;
    checks.setInterval(5);
    QObject::connect(&checks, &QTimer::timeout, [&] {
        if (made >= count) {
            checks.stop();
            if (idle)
                app.quit();
            return;
        }
        const TCheckRecord r = MakeCheckRecord(3, QStringLiteral("Ученик %1").arg(made));
        const QJsonArray statements = BuildStatements(r);
        const bool written = journal.AppendJournal(
            QStringLiteral("<tr><td>%1</td></tr>\r\n<insert>").arg(made),
            [&] { return SaveCheckResults(journal.JournalFolder(), statements, &box); });
        if (written) {
            std::printf("ACK %s %s\n", qPrintable(statements[0].toObject().value("id").toString()),
                        qPrintable(r.Registration));
            std::fflush(stdout);
            idle = false;
            sender.Kick();
        }
        ++made;
    });
    checks.start();
    sender.Start();
    return app.exec();
}
