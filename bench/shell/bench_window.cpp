// The player's start with a large main window: the sample course as loose files whose main
// window gets LABELS more labels on its page, timed from the process start of
// courseplayer-probe to its instruction page painted (the window built, shown and painted),
// beside the sample course itself (the baseline) in the same run; each round starts every
// course once. The player also reports how long its main window took to make (the probe's
// window_ms); a window's build is that less the sample course's.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_window
//       [--labels 5000,10000,20000] [--rounds N]
//
// Exit status 0 when the goals are met (the largest window on screen within 5 s, and the
// build at most doubling when the labels double), 3 otherwise.
#include "tests/e2e/ProbeClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kProbe = QStringLiteral(COURSE_BINARY_DIR "/bin/courseplayer-probe");
const QString kBareLabels = QStringLiteral(COURSE_BINARY_DIR "/bench/bench_window_bare_labels");
const QString kSample = QStringLiteral(COURSE_SOURCE_DIR "/courses/sample");
constexpr double kLargestGoalMs = 5000;
constexpr double kDoublingGoal = 2.0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

[[noreturn]] void Die(const QString& why) {
    std::fprintf(stderr, "bench_window: %s\n", qPrintable(why));
    std::exit(1);
}

void Ok(const QJsonObject& reply, const TProbeClient& player) {
    if (!reply["ok"].toBool())
        Die(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)) + "\n" +
            player.Log());
}

// The sample course in `dir`, its main window holding `labels` more labels on its page, in
// rows of 28 from the top down, most of them below the window's bottom edge as in a long
// window that the learner never sees whole. The rows end above 16,384 px, where the player
// would clamp each placement and report it (up to 26,000 labels; more get more to a row).
void MakeCourse(const QString& dir, int labels) {
    QDirIterator it(kSample, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dir + "/" + QDir(kSample).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to))
            Die("cannot copy " + from);
    }
    if (labels == 0)
        return;
    QFile f(dir + "/struct_main.txt");
    if (!f.open(QIODevice::Append))
        Die("cannot write " + f.fileName());
    QByteArray text;
    text.reserve(labels * 110);
    const int columns = std::max(28, (labels + 939) / 940);
    const int pitch = std::max(1, 868 / columns);
    for (int i = 0; i < labels; ++i)
        text += QStringLiteral("\r\n[bench_label%1]\r\ntype=label\r\nmaster=main\r\nleft=%2\r\n"
                               "top=%3\r\nwidth=%4\r\nheight=16\r\ncaption=L%1\r\n")
                    .arg(i)
                    .arg(8 + (i % columns) * pitch)
                    .arg(40 + (i / columns) * 17)
                    .arg(std::max(1, pitch - 1))
                    .toLatin1();
    if (f.write(text) != text.size())
        Die("cannot write " + f.fileName());
}

struct TStart {
    double Ms;       // process start to the instruction page painted
    double WindowMs; // the main window's making, as the player measured it
};

// One start.
TStart Start(const QString& course, const QString& home) {
    TProbeClient player(kProbe);
    TProbeClient::TOptions options;
    options.OwnDisplay = false; // one display for every start
    options.Home = home;
    options.AppDir = course;
    options.StartMs = 300000;
    QElapsedTimer t;
    t.start();
    if (!player.Start(options))
        Die(player.Error() + "\n" + player.Log());
    Ok(player.WaitScreen("Instruction", 300000), player);
    Ok(player.Request({{"cmd", "painted"}, {"timeout_ms", 60000}}), player);
    const double ms = t.nsecsElapsed() / 1e6;
    const QJsonObject state = player.State();
    Ok(state, player);
    // A message (a placement clamped, a section not placed) would be timed with the build.
    if (!state["messages"].toArray().isEmpty())
        Die(QFileInfo(course).fileName() + " showed messages: " +
            QString::fromUtf8(QJsonDocument(state["messages"].toArray()).toJson()));
    player.Stop();
    return {ms, state["window_ms"].toDouble()};
}

// The same labels made straight in code under the same skin (bare_labels.cpp), in ms.
double BareLabels(int labels) {
    QProcess p;
    p.start(kBareLabels, {QString::number(labels), kSample + QStringLiteral("/skins/ocean.skn")});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        Die(kBareLabels + " failed: " + QString::fromLocal8Bit(p.readAllStandardError()));
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ok)
        Die(kBareLabels + " printed no time");
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 15;
    std::vector<int> sizes = {5000, 10000, 20000};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds")) {
            rounds = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--labels")) {
            sizes.clear();
            for (const QString& s : args[++i].split(u',', Qt::SkipEmptyParts))
                sizes.push_back(std::max(1, s.toInt()));
        }
    }
    std::sort(sizes.begin(), sizes.end());
    if (!QFile::exists(kProbe))
        Die(kProbe + " is not built");
    if (!QFile::exists(kBareLabels))
        Die(kBareLabels + " is not built");

    QTemporaryDir work, home;
    if (!work.isValid() || !home.isValid())
        Die("no temporary folder");
    std::vector<QString> courses;
    courses.push_back(work.path() + "/base");
    MakeCourse(courses.back(), 0);
    for (int n : sizes) {
        courses.push_back(work.path() + QString("/labels%1").arg(n));
        MakeCourse(courses.back(), n);
    }
    // Warm-up (disk cache, fonts, the home's caches), not counted.
    Start(courses[0], home.path());

    std::vector<std::vector<double>> ms(courses.size()), windowMs(courses.size());
    std::vector<std::vector<double>> bare(sizes.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t c = 0; c < courses.size(); ++c) {
            const TStart s = Start(courses[c], home.path());
            ms[c].push_back(s.Ms);
            windowMs[c].push_back(s.WindowMs);
            std::fprintf(stderr, "round %d, %s: %.0f ms, window %.0f ms\n", r + 1,
                         qPrintable(QFileInfo(courses[c]).fileName()), s.Ms, s.WindowMs);
        }
        for (size_t i = 0; i < sizes.size(); ++i) {
            bare[i].push_back(BareLabels(sizes[i]));
            std::fprintf(stderr, "round %d, %d labels in code: %.0f ms\n", r + 1, sizes[i],
                         bare[i].back());
        }
    }

    // A window's build is the making of the main window less the sample course's (the
    // archive, the options, the page view and the other windows). The growth per doubling is
    // judged on each round's own starts, one after another within seconds, so that a machine
    // whose load drifts over the minutes of a run moves both sides of a ratio alike: the
    // median of the rounds' ratios. The medians of each size's builds are shown beside it.
    auto build = [&](size_t course, int round) {
        return std::max(windowMs[course][size_t(round)] - windowMs[0][size_t(round)], 1.0);
    };
    auto perDoubling = [&](double from, double to, size_t i) {
        return std::pow(to / from, std::log(2.0) / std::log(double(sizes[i]) / sizes[i - 1]));
    };
    const double baseWindow = Median(windowMs[0]);
    std::printf("the player's start to its instruction page painted and the main window's "
                "making, %d rounds, medians\n",
                rounds);
    std::printf("  sample course: start %.0f ms, main window %.0f ms\n", Median(ms[0]), baseWindow);
    bool met = true;
    double previous = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double window = Median(windowMs[i + 1]);
        std::vector<double> builds;
        for (int r = 0; r < rounds; ++r)
            builds.push_back(build(i + 1, r));
        const double median = Median(builds);
        std::printf("  %6d labels more: start %.0f ms, main window %.0f ms, build %.0f ms "
                    "(%.1f us a label)",
                    sizes[i], Median(ms[i + 1]), window, median, median * 1000 / sizes[i]);
        if (i > 0) {
            // Per doubling of the labels, whatever the step between the sizes.
            std::vector<double> ratios;
            for (int r = 0; r < rounds; ++r)
                ratios.push_back(perDoubling(build(i, r), build(i + 1, r), i));
            const double paired = Median(ratios);
            const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
            std::printf(", %.2f times per doubling (rounds %.2f to %.2f; goal <= %.1f; medians "
                        "of the sizes: %.2f)",
                        paired, *low, *high, kDoublingGoal, perDoubling(previous, median, i));
            met = met && paired <= kDoublingGoal;
        }
        std::printf("\n");
        previous = median;
    }
    // Shown, not a goal: the floor under the build's growth, Qt's own making of the same
    // labels in code, judged the same way.
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double median = Median(bare[i]);
        std::printf("  %6d labels made in code under the same skin: %.0f ms (%.1f us a label)",
                    sizes[i], median, median * 1000 / sizes[i]);
        if (i > 0) {
            std::vector<double> ratios;
            for (int r = 0; r < rounds; ++r)
                ratios.push_back(perDoubling(bare[i - 1][size_t(r)], bare[i][size_t(r)], i));
            const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
            std::printf(", %.2f times per doubling (rounds %.2f to %.2f)", Median(ratios), *low,
                        *high);
        }
        std::printf("\n");
    }
    // Shown, not a goal: the whole start's growth, showing and painting included.
    for (size_t i = 1; i < sizes.size(); ++i) {
        const double a = std::max(Median(ms[i]) - Median(ms[0]), 1.0);
        const double b = std::max(Median(ms[i + 1]) - Median(ms[0]), 1.0);
        std::printf("  start above the sample course's, %d -> %d labels: %.0f -> %.0f ms, "
                    "%.2f times per doubling\n",
                    sizes[i - 1], sizes[i], a, b,
                    std::pow(b / a, std::log(2.0) / std::log(double(sizes[i]) / sizes[i - 1])));
    }
    const double largest = Median(ms.back());
    const bool largestMet = largest <= kLargestGoalMs;
    std::printf("  the %d-label window on screen in %.0f ms (goal <= %.0f)\n", sizes.back(),
                largest, kLargestGoalMs);
    met = met && largestMet;
    std::printf(met ? "goals met\n" : "goal missed\n");
    return met ? 0 : 3;
}
