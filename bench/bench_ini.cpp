// The INI reader and the case-insensitive disk lookup, each as a ratio against a plain
// baseline measured in the same run.

#include "archive/uIniFiles.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

double bestOf(int rounds, const std::function<void()>& f) {
    qint64 best = -1;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        const qint64 ns = t.nsecsElapsed();
        if (best < 0 || ns < best)
            best = ns;
    }
    return double(qMax<qint64>(best, 1));
}

volatile qsizetype sink = 0;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    // A large description file: 2,000 sections of 20 keys.
    QStringList lines;
    for (int s = 0; s < 2000; ++s) {
        lines << QStringLiteral("[Control_%1]").arg(s);
        for (int k = 0; k < 20; ++k)
            lines << QStringLiteral("Key_%1 = value %2*%3").arg(k).arg(s).arg(k);
    }

    // Baseline: splitting every line at "=" into a hash, case folded.
    const double splitBase = bestOf(5, [&] {
        QHash<QString, QString> h;
        for (const QString& l : lines) {
            const qsizetype eq = l.indexOf(u'=');
            if (eq > 0)
                h.insert(l.left(eq).trimmed().toCaseFolded(), l.mid(eq + 1).trimmed());
        }
        sink = h.size();
    });
    TMemIniFile ini;
    const double parse = bestOf(5, [&] { ini.SetStrings(lines); });

    QHash<QString, QString> flat;
    for (int s = 0; s < 2000; ++s)
        for (int k = 0; k < 20; ++k)
            flat.insert(QStringLiteral("control_%1/key_%2").arg(s).arg(k), QString());
    const double lookupBase = bestOf(5, [&] {
        qsizetype n = 0;
        for (int s = 0; s < 2000; ++s)
            for (int k = 0; k < 20; ++k)
                n += flat.value(QStringLiteral("CONTROL_%1/KEY_%2").arg(s).arg(k).toCaseFolded())
                         .size();
        sink = n;
    });
    const double lookup = bestOf(5, [&] {
        qsizetype n = 0;
        for (int s = 0; s < 2000; ++s)
            for (int k = 0; k < 20; ++k)
                n += ini.ReadString(QStringLiteral("CONTROL_%1").arg(s),
                                    QStringLiteral("KEY_%1").arg(k), QString())
                         .size();
        sink = n;
    });

    // Disk: a file found as written against one found folder by folder in another case.
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/content/img");
    for (int i = 0; i < 200; ++i) {
        QFile f(tmp.path() + QStringLiteral("/content/img/pic%1.gif").arg(i));
        f.open(QIODevice::WriteOnly);
    }
    const QString root = hostfs::fromNative(tmp.path());
    const double exact = bestOf(5, [&] {
        for (int i = 0; i < 200; ++i)
            sink = hostfs::fileExists(root + QStringLiteral("\\content\\img\\pic%1.gif").arg(i));
    });
    const double folded = bestOf(5, [&] {
        for (int i = 0; i < 200; ++i)
            sink = hostfs::fileExists(root + QStringLiteral("\\Content\\IMG\\Pic%1.GIF").arg(i));
    });

    std::printf("ini parse / split-into-hash baseline:        %.2f\n", parse / splitBase);
    std::printf("ini lookup / flat-hash baseline:             %.2f\n", lookup / lookupBase);
    std::printf("disk lookup, other case / exact case:        %.2f (%.1f us per lookup)\n",
                folded / exact, folded / 200 / 1000);
    return 0;
}
