// The INI reader and the case-insensitive disk lookup, each as a ratio against a plain
// baseline measured in the same run, at two sizes so that growth shows. The exit status is
// 0 when every goal is met, 3 otherwise.
//
//   bench_ini [--rounds N]

#include "archive/uIniFiles.h"
#include "tests/support/Wait.h"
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

qint64 timeOnce(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return qMax<qint64>(timer.nsecsElapsed(), 1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Target and baseline alternate round by round, so that a busy machine slows both alike;
// the ratio is the median of the rounds' ratios.
struct Pair {
    double Target, Baseline, Ratio; // ns, ns, target / baseline
};

Pair measure(int rounds, const std::function<void()>& target,
             const std::function<void()>& baseline) {
    std::vector<double> t, b, r;
    for (int i = 0; i < rounds; ++i) {
        b.push_back(double(timeOnce(baseline)));
        t.push_back(double(timeOnce(target)));
        r.push_back(t.back() / b.back());
    }
    return {median(t), median(b), median(r)};
}

volatile qsizetype sink = 0;

struct Row {
    QString What;
    int Size;
    Pair Measured;
    double Goal; // highest ratio allowed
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
    auto split = [&] {
        QHash<QString, QString> h;
        for (const QString& l : lines) {
            const qsizetype eq = l.indexOf(u'=');
            if (eq > 0)
                h.insert(l.left(eq).trimmed().toCaseFolded(), l.mid(eq + 1).trimmed());
        }
        sink = h.size();
    };
    TMemIniFile ini;
    rows.push_back({QStringLiteral("ini parse / split into a hash"), sections,
                    measure(
                        rounds, [&] { ini.SetStrings(lines); }, split),
                    6});

    QHash<QString, QString> flat;
    for (int s = 0; s < sections; ++s)
        for (int k = 0; k < 20; ++k)
            flat.insert(QStringLiteral("control_%1/key_%2").arg(s).arg(k), QString());
    auto flatLookup = [&] {
        qsizetype n = 0;
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 20; ++k)
                n += flat.value(QStringLiteral("CONTROL_%1/KEY_%2").arg(s).arg(k).toCaseFolded())
                         .size();
        sink = n;
    };
    auto iniLookup = [&] {
        qsizetype n = 0;
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 20; ++k)
                n += ini.ReadString(QStringLiteral("CONTROL_%1").arg(s),
                                    QStringLiteral("KEY_%1").arg(k), QString())
                         .size();
        sink = n;
    };
    rows.push_back({QStringLiteral("ini lookup / flat hash"), sections,
                    measure(rounds, iniLookup, flatLookup), 1.5});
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
    if (!WaitUntilFoldersSettle(native))
        std::fprintf(stderr, "bench_ini: the folders of %s did not settle\n", qPrintable(native));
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
    rows.push_back({QStringLiteral("disk lookup, other case / exact case"), files,
                    measure(
                        rounds, [&] { all(otherNames); }, [&] { all(exactNames); }),
                    2});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 15;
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
        const bool met = r.Measured.Ratio <= r.Goal;
        std::printf("| %s | %d | %.1f | %.1f | %.2f | <= %.1f | %s |\n", qPrintable(r.What), r.Size,
                    r.Measured.Target / 1000, r.Measured.Baseline / 1000, r.Measured.Ratio, r.Goal,
                    met ? "yes" : "no");
        all = all && met;
    }
    return all ? 0 : 3;
}
