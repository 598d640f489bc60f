// Archive benchmark: generates archives of 10,000 and 100,000 entries (1 to 20 KiB, a
// quarter scrambled) and measures, in one run, each operation beside its baseline:
//
//   mount            MountArchive            vs parsing the same directory bytes in a loop
//   lookup           FindPackEntry per name  vs std::unordered_map<std::string, int>
//   descramble       XorBytes in place       vs memcpy of the same bytes
//   extract          ExtractPackEntry each   vs pread of the same bytes into fresh buffers
//   whole            mount + find + extract  vs tar xOf of the same files to /dev/null
//
// Each figure is the median of several rounds that alternate target and baseline.
//
//   bench_archive [--sizes 10000,100000] [--work DIR] [--rounds N]

#include "archive/gPackArchive.h"
#include "archive/uPackFormat.h"
#include "archive/uScrambleKey.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"
#include "util/uSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Runs `f` once and returns the elapsed seconds. The steady clock does not jump when the system
// time is set.
template <class F> double timeIt(F&& f) {
    const auto t0 = Clock::now();
    f();
    return seconds(t0, Clock::now());
}

// Sorts its own copy, so the caller's samples keep their order. `v` must not be empty; with an
// even count the upper of the two middle values is returned, for example the third of four.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

volatile uint64_t g_sink; // keeps results alive

// One generated file, under its path on disk and its name in the archive; the two differ only in
// the separator.
struct Entry {
    QString Relative; // "d017/f001234.htm"
    QByteArray Name;  // "d017\f001234.htm"
    uint32_t Size;
    bool Scrambled;
};

// What generate() leaves on disk for one archive size, together with the list of entries that
// measure() needs to ask for them by name.
struct Fixture {
    QString Work;
    QString SourceDir;
    QString ArchivePath; // native
    QString TarPath;
    std::vector<Entry> Entries;
    uint64_t TotalBytes = 0;
};

// Fills the buffer at its present size, eight bytes per random number, then one number for each of
// the last 0 to 7 bytes.
void fillRandom(QByteArray& b, std::mt19937_64& rng) {
    char* p = b.data();
    qsizetype n = b.size();
    while (n >= 8) {
        const uint64_t w = rng();
        std::memcpy(p, &w, 8);
        p += 8;
        n -= 8;
    }
    while (n--)
        *p++ = char(rng());
}

// Runs a program to its end. Its error output goes straight to ours, and its standard output goes
// to the file `out` when one is given.
bool run(const QString& program, const QStringList& args, const QString& cwd = {},
         const QString& out = {}) {
    QProcess p;
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    // -1 waits without a time limit, since tar may need long for a big fixture. A program that
    // cannot be started, crashes or returns a nonzero code counts as failed.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_archive: %s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

// Writes the files, the archive (same bytes, in a shuffled order) and a tar of them.
bool generate(int count, const QString& work, Fixture& fx) {
    fx.Work = work;
    fx.SourceDir = work + QStringLiteral("/files");
    fx.ArchivePath = work + QStringLiteral("/interface.dat");
    fx.TarPath = work + QStringLiteral("/files.tar");
    // The seed depends only on the count, so sizes, flags and contents come from the same random
    // sequence in each run with that count.
    std::mt19937_64 rng(20260101 + count);
    for (int i = 0; i < count; ++i) {
        Entry e;
        // The files are spread over at most 100 folders by the remainder: number 1234 becomes
        // d034/f001234.htm.
        const QString dir = QStringLiteral("d%1").arg(i % 100, 3, 10, QLatin1Char('0'));
        const QString file = QStringLiteral("f%1.htm").arg(i, 6, 10, QLatin1Char('0'));
        e.Relative = dir + QLatin1Char('/') + file;
        e.Name = (dir + QLatin1Char('\\') + file).toLatin1();
        // 1024 plus 0 to 19456 gives 1024 to 20480 bytes.
        e.Size = uint32_t(1024 + rng() % (19 * 1024 + 1));
        e.Scrambled = rng() % 4 == 0;
        fx.TotalBytes += e.Size;
        fx.Entries.push_back(e);
    }
    // With fewer than 100 files only the folders in use are made: for 30 files, d000 to d029.
    for (int d = 0; d < 100 && d < count; ++d)
        QDir().mkpath(fx.SourceDir + QStringLiteral("/d%1").arg(d, 3, 10, QLatin1Char('0')));

    QFile out(fx.ArchivePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    packfmt::TPackWriter writer(out, scramble::CurrentKey());
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // From here on the position of a record in the archive differs from its position in `Entries`.
    // Code that needs a record by index must go through PackDirectory(), not through `Entries`.
    std::shuffle(order.begin(), order.end(), rng);
    QByteArray data;
    for (int i : order) {
        const Entry& e = fx.Entries[size_t(i)];
        data.resize(e.Size);
        fillRandom(data, rng);
        QFile f(fx.SourceDir + QLatin1Char('/') + e.Relative);
        // The plain bytes go to disk, whatever the flag says. `f` closes at the end of each pass,
        // so the files are complete when tar reads them.
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
        if (!writer.AddEntry(e.Name, data, e.Scrambled ? packfmt::kFlagScrambled : 0)) {
            std::fprintf(stderr, "bench_archive: %s\n", qPrintable(writer.ErrorString()));
            return false;
        }
    }
    if (!writer.Finish())
        return false;
    // Closing flushes what QFile still buffers, the header and directory written by Finish()
    // included, before measure() opens the archive by its path.
    out.close();
    QFile::remove(fx.TarPath);
    // With -C and "." the tar holds relative paths, so it can later be unpacked into whichever
    // folder tar is started in.
    return run(QStringLiteral("tar"), {QStringLiteral("-cf"), fx.TarPath, QStringLiteral("-C"),
                                       fx.SourceDir, QStringLiteral(".")});
}

// One line of the result table. `Target` and `Baseline` are median seconds; whether a small or a
// large `Ratio` is good depends on the goal.
struct Row {
    QString What;
    int Count;
    double Target;
    double Baseline;
    QString Goal;
    double Ratio; // as the goal states it
    bool Met;
};

struct PlainRecord {
    std::string Name;
    uint32_t Size, Offset;
    uint8_t Flags;
};

// The baseline of mounting: the directory bytes, already in memory, parsed in a loop.
size_t plainParse(const QByteArray& dir) {
    std::vector<PlainRecord> out;
    const auto* p = reinterpret_cast<const unsigned char*>(dir.constData());
    const auto* end = p + dir.size();
    // The bytes must be whole records up to the very end, as the generated directory is. A 16-byte
    // name such as d034\f001234.htm makes a record of 1 + 16 + 9 = 26 bytes.
    while (p < end) {
        PlainRecord r;
        const unsigned n = *p++;
        r.Name.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        // The numbers follow a name of varying length and are seldom aligned, hence memcpy.
        std::memcpy(&r.Size, p, 4);
        std::memcpy(&r.Offset, p + 4, 4);
        r.Flags = p[8];
        p += 9;
        out.push_back(std::move(r));
    }
    return out.size();
}

// Appends one row per operation. The sections depend on their order: the last round of the mount
// section leaves the archive mounted, and lookup, descramble and extract work on that mount.
// `rounds` must be at least 1, or the medians have no samples.
void measure(const Fixture& fx, int rounds, std::vector<Row>& rows) {
    const int count = int(fx.Entries.size());
    const QString winArchive = hostfs::fromNative(fx.ArchivePath);

    // --- mount vs plain parse of the directory bytes
    if (!MountArchive(winArchive)) {
        std::fprintf(stderr, "bench_archive: mount failed\n");
        return;
    }
    const int64_t dirOffset = DatPack().DirOffset;
    QByteArray dirBytes;
    {
        QFile f(fx.ArchivePath);
        f.open(QIODevice::ReadOnly);
        f.seek(dirOffset);
        // The directory reaches to the end of the file, so reading everything from its offset
        // gives exactly the records.
        dirBytes = f.readAll();
    }
    std::vector<double> mountT, parseT;
    for (int r = 0; r < rounds * 3; ++r) {
        // Closed outside the timer, so only mounting is measured. The round mounts again at once,
        // which keeps the archive open for the next sections.
        CloseArchive();
        mountT.push_back(timeIt([&] { g_sink = MountArchive(winArchive); }));
        parseT.push_back(timeIt([&] { g_sink = plainParse(dirBytes); }));
    }
    rows.push_back({QStringLiteral("mount"), count, median(mountT), median(parseT),
                    QStringLiteral("<= 2x parse"), median(mountT) / median(parseT),
                    median(mountT) <= 2 * median(parseT)});

    // --- lookup vs unordered_map
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // Asking in a shuffled order keeps both lookups from simply walking through memory in
    // directory order. The fixed seed repeats the order from run to run.
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    std::vector<QString> requests;
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < count; ++i) {
        const TData& d = PackDirectory()[size_t(i)];
        // The generated names are unique, so emplace never meets a duplicate and each name maps to
        // its record's index.
        map.emplace(std::string(d.Name.constData(), size_t(d.Name.size())), i);
    }
    for (int i : order) {
        const QByteArray& n = PackDirectory()[size_t(i)].Name;
        // Both forms of the key are prepared before timing starts, so neither side pays for
        // building them. The generated names are plain ASCII, which fromLatin1 converts without
        // loss.
        requests.push_back(QString::fromLatin1(n));
        keys.emplace_back(n.constData(), size_t(n.size()));
    }
    std::vector<double> findT, mapT;
    for (int r = 0; r < rounds; ++r) {
        // Summing the results and storing the sum in the volatile g_sink keeps the compiler from
        // dropping the searches as unused.
        findT.push_back(timeIt([&] {
            uint64_t s = 0;
            for (const QString& q : requests)
                s += uint64_t(FindPackEntry(q));
            g_sink = s;
        }));
        mapT.push_back(timeIt([&] {
            uint64_t s = 0;
            for (const std::string& k : keys) {
                const auto it = map.find(k);
                s += it == map.end() ? uint64_t(-1) : uint64_t(it->second);
            }
            g_sink = s;
        }));
    }
    rows.push_back({QStringLiteral("lookup"), count, median(findT), median(mapT),
                    QStringLiteral("<= 3x hash map"), median(findT) / median(mapT),
                    median(findT) <= 3 * median(mapT)});

    // --- descramble vs memcpy on the same bytes
    std::vector<QByteArray> scrambledData;
    uint64_t scrambledBytes = 0;
    for (int i = 0; i < count; ++i) {
        const TData& d = PackDirectory()[size_t(i)];
        if (d.Flags != packfmt::kFlagScrambled)
            continue;
        QByteArray b;
        // The contents do not matter to the timing, since XorBytes does the same work for whatever
        // bytes it gets; only the sizes count.
        ExtractPackEntry(i, b);
        scrambledBytes += uint64_t(b.size());
        scrambledData.push_back(std::move(b));
    }
    std::vector<QByteArray> copies;
    // Filling the copies now means their memory is already in place, so memcpy is not charged for
    // first touching it.
    for (const QByteArray& b : scrambledData)
        copies.emplace_back(b.size(), '\0');
    std::vector<double> xorT, copyT;
    for (int r = 0; r < rounds; ++r) {
        xorT.push_back(timeIt([&] {
            for (QByteArray& b : scrambledData)
                scramble::XorBytes(b.data(), size_t(b.size()), 0x5A);
        }));
        copyT.push_back(timeIt([&] {
            for (size_t i = 0; i < scrambledData.size(); ++i)
                std::memcpy(copies[i].data(), scrambledData[i].constData(),
                            size_t(scrambledData[i].size()));
        }));
    }
    // Speeds, so here a larger ratio is better. Both sides handle the same bytes: 12 ms for XOR
    // against 10 ms for memcpy gives 0.83, which meets the goal.
    const double xorSpeed = double(scrambledBytes) / median(xorT);
    const double copySpeed = double(scrambledBytes) / median(copyT);
    rows.push_back({QStringLiteral("descramble"), count, median(xorT), median(copyT),
                    QStringLiteral(">= 0.8x memcpy speed"), xorSpeed / copySpeed,
                    xorSpeed >= 0.8 * copySpeed});
    // Frees both sets before the next section. With 100,000 entries averaging 10.5 KiB, a quarter
    // of them is some 256 MiB, held twice.
    scrambledData.clear();
    copies.clear();

    // --- extract every entry vs pread into fresh buffers
    const int fd = ::open(QFile::encodeName(fx.ArchivePath).constData(), O_RDONLY | O_CLOEXEC);
    std::vector<double> extractT, preadT;
    for (int r = 0; r < rounds; ++r) {
        extractT.push_back(timeIt([&] {
            uint64_t s = 0;
            for (int i = 0; i < count; ++i) {
                // A new buffer for each entry, so allocation is part of the time here just as in
                // the pread loop below.
                QByteArray b;
                ExtractPackEntry(i, b);
                s += uint64_t(b.size());
            }
            g_sink = s;
        }));
        preadT.push_back(timeIt([&] {
            uint64_t s = 0;
            for (const TData& d : PackDirectory()) {
                // Uninitialized, because clearing the buffer first would burden the baseline with
                // work that pread overwrites anyway.
                QByteArray b(qsizetype(d.Size), Qt::Uninitialized);
                s += uint64_t(::pread(fd, b.data(), d.Size, off_t(d.Offset)));
            }
            g_sink = s;
        }));
    }
    ::close(fd);
    rows.push_back({QStringLiteral("extract"), count, median(extractT), median(preadT),
                    QStringLiteral("<= 1.5x pread"), median(extractT) / median(preadT),
                    median(extractT) <= 1.5 * median(preadT)});

    // --- whole extraction vs tar reading every entry (the whole process) to /dev/null
    std::vector<QString> names;
    // These names are in the order of generation, not of the archive, so this section jumps about
    // in the file while tar reads its own from front to back.
    for (const Entry& e : fx.Entries)
        names.push_back(QString::fromLatin1(e.Name));
    std::vector<double> wholeT, tarT;
    for (int r = 0; r < rounds; ++r) {
        CloseArchive();
        wholeT.push_back(timeIt([&] {
            // Mounting is inside the timer here, because tar's time also covers opening its
            // archive.
            MountArchive(winArchive);
            uint64_t s = 0;
            for (const QString& n : names) {
                QByteArray b;
                ExtractPackEntry(FindPackEntry(n), b);
                s += uint64_t(b.size());
            }
            g_sink = s;
        }));
        tarT.push_back(timeIt([&] {
            run(QStringLiteral("tar"), {QStringLiteral("-xOf"), fx.TarPath}, {},
                QStringLiteral("/dev/null"));
        }));
    }
    // The quotient is turned round against the earlier rows: tar's time over ours, so 1 or more
    // means at least as fast as tar.
    rows.push_back({QStringLiteral("whole extraction"), count, median(wholeT), median(tarT),
                    QStringLiteral(">= 1x tar xOf's speed"), median(tarT) / median(wholeT),
                    median(tarT) >= median(wholeT)});
    CloseArchive();

    // --- the archive tool's extraction onto the work folder's disk vs tar xf of the same
    // files there; each round into fresh folders, removed (and written back) untimed.
    const QString tool =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/coursepack");
    if (!QFileInfo(tool).isExecutable()) {
        std::fprintf(stderr, "bench_archive: %s not built, disk extraction left out\n",
                     qPrintable(tool));
        // Without the tool the row is missing from the table and has no influence on the exit
        // code; the rows measured so far stay.
        return;
    }
    const QString toolOut = fx.Work + QStringLiteral("/x-tool");
    const QString tarOut = fx.Work + QStringLiteral("/x-tar");
    std::vector<double> toolT, tarXT;
    for (int r = 0; r < rounds; ++r) {
        QDir(toolOut).removeRecursively();
        QDir(tarOut).removeRecursively();
        // tar is started inside this folder, so it has to exist beforehand; the tool gets its
        // folder as an argument instead.
        QDir().mkpath(tarOut);
        ::sync();
        toolT.push_back(timeIt([&] {
            run(tool, {QStringLiteral("extract"), fx.ArchivePath, toolOut}, {},
                QStringLiteral("/dev/null"));
        }));
        ::sync();
        tarXT.push_back(timeIt([&] {
            run(QStringLiteral("tar"), {QStringLiteral("-xf"), fx.TarPath}, tarOut);
        }));
    }
    QDir(toolOut).removeRecursively();
    QDir(tarOut).removeRecursively();
    rows.push_back({QStringLiteral("disk extraction"), count, median(toolT), median(tarXT),
                    QStringLiteral(">= 1x tar xf's speed"), median(tarXT) / median(toolT),
                    median(tarXT) >= median(toolT)});
}

// Milliseconds with three decimals: 0.0123456 s becomes "12.346".
QString ms(double s) {
    return QString::number(s * 1000.0, 'f', 3);
}

} // namespace

// Exit codes: 0 when each measured goal is met, 3 when one is missed, 2 for an unknown option, 1
// when the work folder or a fixture cannot be made.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<int> sizes{10000, 100000};
    QString work = QDir::tempPath();
    int rounds = 5;
    const QStringList args = app.arguments();
    // Options come as name and value, so the loop moves on by two.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes")) {
            // A given list replaces the default sizes instead of adding to them.
            sizes.clear();
            for (const QString& s : args[i + 1].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--work")) {
            work = args[i + 1];
        } else if (args[i] == QLatin1String("--rounds")) {
            // At least one round, because median() needs a sample; text that is not a number reads
            // as 0 and so also becomes 1.
            rounds = std::max(1, args[i + 1].toInt());
        } else {
            std::fprintf(stderr, "usage: bench_archive [--sizes 10000,100000] [--work DIR] "
                                 "[--rounds N]\n");
            return 2;
        }
    }
    // The folder gets a unique name in place of the X's and is deleted with its contents when main
    // returns, early returns included.
    QTemporaryDir root(work + QStringLiteral("/bench-archive-XXXXXX"));
    if (!root.isValid())
        return 1;
    // The default scramble key, whatever the user has set.
    TSettings::SetStoreOverride(root.filePath(QStringLiteral("settings.ini")));
    // Both overrides must stand before the loop, as generate() already asks for the key in effect.
    SetAppDirOverride(hostfs::fromNative(root.path()));

    std::vector<Row> rows;
    for (int count : sizes) {
        Fixture fx;
        const QString dir = root.filePath(QString::number(count));
        QDir().mkpath(dir);
        std::fprintf(stderr, "generating %d entries...\n", count);
        if (!generate(count, dir, fx))
            return 1;
        std::fprintf(stderr, "measuring %d entries (%.0f MiB)...\n", count,
                     double(fx.TotalBytes) / (1 << 20));
        measure(fx, rounds, rows);
        // Removed before the next size starts, so only one fixture takes up disk space at a time.
        // At 100,000 entries the files, the archive and the tar come to about 3 GiB.
        QDir(dir).removeRecursively();
    }

    std::printf("| target | entries | target ms | baseline ms | goal | ratio | met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    bool all = true;
    for (const Row& r : rows) {
        std::printf("| %s | %d | %s | %s | %s | %.2f | %s |\n", qPrintable(r.What), r.Count,
                    qPrintable(ms(r.Target)), qPrintable(ms(r.Baseline)), qPrintable(r.Goal),
                    r.Ratio, r.Met ? "yes" : "no");
        all = all && r.Met;
    }
    return all ? 0 : 3;
}
