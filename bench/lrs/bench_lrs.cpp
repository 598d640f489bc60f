// Record store benchmark, against the store of xapi-statements on loopback (installed by
// scripts/install-test-lrs.sh), in one run:
//
//   send     1,000 statements already in the outbox sent by TLrsSender, from Start() to
//            the outbox empty (batches of TLrsSender::kBatch, the state synced after each)
//   curl     the same number of statements in the same batches POSTed by one curl process
//            (one connection, --next between requests): the baseline. Goal: send at most
//            1.5 times curl.
//   timer    a 10 ms timer on the sender's thread (the window's) during the send: how late
//            its ticks come, beside the same timer with nothing to do. Goal: 99% of the
//            ticks during the send less than 16 ms late (a frame).
//
// Each round sends new statements (new ids) on both sides; medians of the rounds.
//
//   bench_lrs [--rounds N (9)] [--statements N (1000)]

#include "tests/lrs/LrsFixture.h"
#include "tests/support/CheckRecords.h"
#include "tutor/uLrsSender.h"
#include "tutor/uStatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

QJsonArray Statements(int n) {
    QJsonArray all;
    while (all.size() < n) {
        const TCheckRecord r = MakeCheckRecord(3, QStringLiteral("Ученик"));
        for (const QJsonValue& v : BuildStatements(r))
            if (all.size() < n)
                all.append(v);
    }
    return all;
}

// Ticks of a 10 ms timer while `running` holds: how late each came, in ms.
struct TLateness {
    std::vector<double> Late;
    QElapsedTimer Clock;
    qint64 Due = 0;
    QTimer Timer;
    TLateness() {
        Timer.setTimerType(Qt::PreciseTimer);
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const qint64 now = Clock.nsecsElapsed();
            Late.push_back(std::max<qint64>(0, now - Due) / 1e6);
            Due = now + 10'000'000;
        });
    }
    void Start() {
        Late.clear();
        Clock.start();
        Due = 10'000'000;
        Timer.start();
    }
    void Stop() { Timer.stop(); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 9, count = 1000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--rounds")
            rounds = args[++i].toInt();
        else if (args[i] == "--statements")
            count = args[++i].toInt();
    }
    if (const QString missing = TTestStore::Missing(); !missing.isEmpty()) {
        std::printf("bench_lrs: %s\n", qPrintable(missing));
        return 0;
    }
    TTestStore store;
    QString why;
    if (!store.Start(&why)) {
        std::printf("bench_lrs: the store did not start: %s\n", qPrintable(why));
        return 1;
    }
    const TLrsConfig config =
        *ParseLrsConfig("bench", ("[lrs]\nendpoint=" + store.Endpoint().toString() +
                                  "\nusername=test\npassword=test\n")
                                     .toUtf8())
             .Config;
    QTemporaryDir work;
    std::vector<double> ours, curl, idleLate, sendLate;
    TLateness timer;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms both up, not counted
        // The baseline: the same batches, one curl process.
        const QJsonArray forCurl = Statements(count);
        QStringList curlArgs;
        for (int at = 0, n = 0; at < forCurl.size(); at += TLrsSender::kBatch, ++n) {
            const QString file = work.path() + QStringLiteral("/batch%1.json").arg(n);
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            QJsonArray batch;
            for (int k = at; k < std::min<int>(at + TLrsSender::kBatch, forCurl.size()); ++k)
                batch.append(forCurl[k]);
            f.write(QJsonDocument(batch).toJson(QJsonDocument::Compact));
            if (n > 0)
                curlArgs << "--next";
            curlArgs << "-s"
                     << "-o"
                     << "/dev/null"
                     << "-u"
                     << "test:test"
                     << "-H"
                     << "Content-Type: application/json"
                     << "-H"
                     << "X-Experience-API-Version: 1.0.3"
                     << "--data-binary"
                     << "@" + file << store.Endpoint().toString() + "statements";
        }
        QElapsedTimer t;
        QProcess p;
        t.start();
        p.start("curl", curlArgs);
        p.waitForFinished(120000);
        const double curlMs = t.nsecsElapsed() / 1e6;

        // Nothing to do: the timer's own lateness.
        timer.Start();
        WaitFor([&] { return timer.Late.size() >= 50; }, 5000);
        timer.Stop();
        const std::vector<double> idle = timer.Late;

        // Ours: the outbox filled beforehand, then sent.
        const QString folder = work.path() + QStringLiteral("/outbox%1").arg(round);
        TLrsSender sender(config, folder);
        sender.Outbox().Append(Statements(count));
        bool idleNow = false;
        QObject::connect(&sender, &TLrsSender::Idle, [&] { idleNow = true; });
        timer.Start();
        t.restart();
        sender.Start();
        WaitFor([&] { return idleNow; }, 120000);
        const double oursMs = t.nsecsElapsed() / 1e6;
        timer.Stop();
        if (sender.Outbox().Status().Sent != count) {
            std::printf("bench_lrs: only %lld of %d statements were sent\n",
                        sender.Outbox().Status().Sent, count);
            return 1;
        }
        if (round == 0)
            continue;
        ours.push_back(oursMs);
        curl.push_back(curlMs);
        idleLate.push_back(Quantile(idle, 0.99));
        sendLate.insert(sendLate.end(), timer.Late.begin(), timer.Late.end());
    }
    const double ratio = Median(ours) / Median(curl);
    const double p99 = Quantile(sendLate, 0.99);
    std::printf("statements %d, batches of %d, %d rounds (medians)\n", count, TLrsSender::kBatch,
                rounds);
    std::printf(
        "| target | ours ms | baseline ms | goal | ratio | met |\n|---|---|---|---|---|---|\n");
    std::printf("| send | %.1f | %.1f (curl) | <= 1.5x curl | %.2f | %s |\n", Median(ours),
                Median(curl), ratio, ratio <= 1.5 ? "yes" : "no");
    std::printf("| timer lateness, 99%% of ticks | %.2f | %.2f (idle) | < 16 ms | | %s |\n", p99,
                Median(idleLate), p99 < 16 ? "yes" : "no");
    std::printf("timer during the send: %zu ticks, median %.2f ms late, worst %.2f ms\n",
                sendLate.size(), Median(sendLate),
                sendLate.empty() ? 0.0 : *std::max_element(sendLate.begin(), sendLate.end()));
    return ratio <= 1.5 && p99 < 16 ? 0 : 3;
}
