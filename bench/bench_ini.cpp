// The INI reader and the case-insensitive disk lookup, each as a ratio against a plain
// baseline measured in the same run, at two sizes so that growth shows. The exit status is
// 0 when every goal is met, 3 otherwise.
//
//   bench_ini [--rounds N]

#include "archive/uIniFiles.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianOf(int rounds, const std::function<void()>& f) {
    std::vector<qint64> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(qMax<qint64>(timer.nsecsElapsed(), 1));
    }
    std::sort(t.begin(), t.end());
    return double(t[t.size() / 2]);
}

volatile qsizetype sink = 0;

struct Row {
    QString What;
    int Size;
    double Target, Baseline; // ns
    double Goal;             // highest ratio allowed
};

void iniRows(int sections, int rounds, std::vector<Row>& rows) {
    // A large description file: `sections` sections of 20 keys.
    QStringList lines;
    for (int s = 0; s < sections; ++s) {
        lines << QStringLiteral("[Control_%1]").arg(s);
        for (int k = 0; k < 20; ++k)
            lines << QStringLiteral("Key_%1 = value %2*%3").arg(k).arg(s).arg(k);
    }

    // Baseline: splitting every line at "=" into a hash, case folded.
    const double splitBase = medianOf(rounds, [&] {
        QHash<QString, QString> h;
        for (const QString& l : lines) {
            const qsizetype eq = l.indexOf(u'=');
            if (eq > 0)
                h.insert(l.left(eq).trimmed().toCaseFolded(), l.mid(eq + 1).trimmed());
        }
        sink = h.size();
    });
    TMemIniFile ini;
    const double parse = medianOf(rounds, [&] { ini.SetStrings(lines); });
    rows.push_back(
        {QStringLiteral("ini parse / split into a hash"), sections, parse, splitBase, 6});

    QHash<QString, QString> flat;
    for (int s = 0; s < sections; ++s)
        for (int k = 0; k < 20; ++k)
            flat.insert(QStringLiteral("control_%1/key_%2").arg(s).arg(k), QString());
    const double lookupBase = medianOf(rounds, [&] {
        qsizetype n = 0;
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 20; ++k)
                n += flat.value(QStringLiteral("CONTROL_%1/KEY_%2").arg(s).arg(k).toCaseFolded())
                         .size();
        sink = n;
    });
    const double lookup = medianOf(rounds, [&] {
        qsizetype n = 0;
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 20; ++k)
                n += ini.ReadString(QStringLiteral("CONTROL_%1").arg(s),
                                    QStringLiteral("KEY_%1").arg(k), QString())
                         .size();
        sink = n;
    });
    rows.push_back({QStringLiteral("ini lookup / flat hash"), sections, lookup, lookupBase, 1.5});
}

// Disk: files found as written against the same files named in another case, in a course
// folder of `files` pictures three levels below the course root.
void diskRows(const QString& work, int files, int rounds, std::vector<Row>& rows) {
    const QString native = work + QStringLiteral("/%1").arg(files);
    QDir().mkpath(native + "/content/img");
    for (int i = 0; i < files; ++i) {
        QFile f(native + QStringLiteral("/content/img/pic%1.gif").arg(i));
        f.open(QIODevice::WriteOnly);
    }
    // A course is installed well before it is used; listings of folders changed in the
    // last two seconds are not trusted, so let them settle.
    QThread::msleep(2600);
    const QString root = hostfs::fromNative(native);
    QStringList exactNames, otherNames;
    for (int i = 0; i < files; ++i) {
        exactNames << root + QStringLiteral("\\content\\img\\pic%1.gif").arg(i);
        otherNames << root + QStringLiteral("\\Content\\IMG\\Pic%1.GIF").arg(i);
    }
    auto all = [&](const QStringList& names) {
        qsizetype n = 0;
        for (const QString& name : names)
            n += hostfs::fileExists(name);
        if (n != names.size())
            std::fprintf(stderr, "bench_ini: %lld of %lld found\n", (long long)n,
                         (long long)names.size());
        sink = n;
    };
    all(otherNames); // the first walk lists the folders once
    const double exact = medianOf(rounds, [&] { all(exactNames); });
    const double folded = medianOf(rounds, [&] { all(otherNames); });
    rows.push_back(
        {QStringLiteral("disk lookup, other case / exact case"), files, folded, exact, 2});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 9;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = std::max(1, args[++i].toInt());
        } else {
            std::fprintf(stderr, "usage: bench_ini [--rounds N]\n");
            return 2;
        }
    }

    std::vector<Row> rows;
    for (int sections : {1000, 10000})
        iniRows(sections, rounds, rows);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    for (int files : {200, 5000})
        diskRows(tmp.path(), files, rounds, rows);

    std::printf("| measured | size | target us | baseline us | ratio | goal | met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    bool all = true;
    for (const Row& r : rows) {
        const double ratio = r.Target / r.Baseline;
        const bool met = ratio <= r.Goal;
        std::printf("| %s | %d | %.1f | %.1f | %.2f | <= %.1f | %s |\n", qPrintable(r.What), r.Size,
                    r.Target / 1000, r.Baseline / 1000, ratio, r.Goal, met ? "yes" : "no");
        all = all && met;
    }
    return all ? 0 : 3;
}
