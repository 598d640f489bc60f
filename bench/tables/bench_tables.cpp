// Tables benchmark, in one run:
//
//   build html   TGridHtml::BuildHtml of a 500 x 50 table (25,000 cells of 6 to 9
//                characters), against concatenating the same cell texts into one string
//                (QString +=): goal at most 3 times
//   diagram      TskDiagram::LoadFromList of 200 lines, strips made, laid out and painted
//                once, against making, placing and painting 200 plain child widgets of the
//                same size: goal under 50 ms (the ratio is shown)
//
// The exit status is 0 when every goal is met, 3 otherwise.
//
//   bench_tables [--rounds N]

#include "controls/skDiagram.h"
#include "html/uGridHtml.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double timeIt(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr int kRows = 500;
constexpr int kCols = 50;
constexpr int kBars = 200;

QStringList tableLines() {
    QStringList lines{QStringLiteral("%1#%2").arg(kRows).arg(kCols)};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            lines << QStringLiteral("r%1c%2").arg(r).arg(c);
    return lines;
}

// What it costs to make, place and paint that many children at all.
void plainWidgets(QWidget& parent, QPixmap& canvas) {
    std::vector<std::unique_ptr<QWidget>> children;
    for (int i = 0; i < kBars; ++i) {
        auto w = std::make_unique<QWidget>(&parent);
        w->setAutoFillBackground(true);
        w->setGeometry(0, i * 20, parent.width(), 20);
        w->show();
        children.push_back(std::move(w));
    }
    parent.render(&canvas);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 9;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--rounds")
            rounds = std::max(1, atoi(argv[i + 1]));

    // --- build html ---
    const QStringList lines = tableLines();
    TGridHtml grid;
    grid.LoadTable(lines);
    const QStringList cells = lines.mid(1);
    std::vector<double> ours, base;
    qsizetype sink = 0;
    for (int r = 0; r < rounds; ++r) {
        base.push_back(timeIt([&] {
            QString all;
            for (const QString& c : cells)
                all += c;
            sink += all.size();
        }));
        ours.push_back(timeIt([&] { sink += grid.BuildHtml().size(); }));
    }
    const double buildRatio = median(ours) / median(base);
    const bool buildMet = buildRatio <= 3.0;
    std::printf(
        "build html   %d x %d: %.3f ms, concatenation %.3f ms, ratio %.2f (goal <= 3): %s\n", kRows,
        kCols, median(ours), median(base), buildRatio, buildMet ? "met" : "NOT MET");

    // --- diagram ---
    QStringList data;
    for (int i = 0; i < kBars; ++i)
        data << QStringLiteral("Строка %1=%2").arg(i).arg((i * 37) % 1000 + 0.5);
    QWidget host;
    host.resize(600, kBars * 20);
    QPixmap canvas(host.size());
    ours.clear();
    base.clear();
    for (int r = 0; r < rounds; ++r) {
        base.push_back(timeIt([&] { plainWidgets(host, canvas); }));
        auto d = std::make_unique<TskDiagram>(&host);
        d->resize(600, 200);
        ours.push_back(timeIt([&] {
            d->LoadFromList(data);
            d->show();
            host.render(&canvas);
        }));
        sink += qsizetype(d->Bars().size());
    }
    const double diagramMs = median(ours);
    const bool diagramMet = diagramMs < 50.0;
    std::printf("diagram      %d lines: %.3f ms (goal < 50 ms): %s; plain widgets %.3f ms, "
                "ratio %.2f\n",
                kBars, diagramMs, diagramMet ? "met" : "NOT MET", median(base),
                diagramMs / median(base));
    std::printf("(%lld)\n", static_cast<long long>(sink % 10));
    return buildMet && diagramMet ? 0 : 3;
}
