// Loading a tree file of 20,000 and of 40,000 lines into tree_ex and into tree (read
// through the virtual file access, parsed, items and records made), against building the
// same items straight into a QTreeWidget in the same run; and FindItemByLink on the loaded
// tree. Prints the medians and ratios; the exit status is 0 when every goal is met, 3
// otherwise.
//
//   build/bench/bench_tree [rounds]      (offscreen when there is no display)
#include "controls/skTree.h"
#include "controls/skTreeEx.h"
#include "controls/skTreeFile.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

struct TItem {
    QString Caption;
    int Parent;
};

// A course-like tree in Windows-1251, as course files are: parts of chapters of sections,
// every node but the parts with a link.
QByteArray treeFile(int lines, std::vector<TItem>& items, QStringList& links) {
    QByteArray out;
    int part = -1, chapter = -1;
    std::mt19937 random(7);
    for (int i = 0; i < lines; ++i) {
        const int kind = i == 0 ? 0 : int(random() % 10); // 0 part, 1-2 chapter, else section
        const QString caption = QStringLiteral("Раздел номер %1 курса").arg(i);
        const QString link = QStringLiteral("content\\part%1\\page%2.htm").arg(part + 1).arg(i);
        if (kind == 0 || part < 0) {
            part = int(items.size());
            chapter = -1;
            items.push_back({caption, -1});
            out += cp1251::encode(caption) + "\r\n";
        } else if (kind <= 2 || chapter < 0) {
            chapter = int(items.size());
            items.push_back({caption, part});
            out += "\t" + cp1251::encode(caption) + ";" + cp1251::encode(link) + "\r\n";
            links << link;
        } else {
            items.push_back({caption, chapter});
            out += "\t\t" + cp1251::encode(caption) + ";" + cp1251::encode(link) + "\r\n";
            links << link;
        }
    }
    return out;
}

// The baseline: the same items, made apart from the view and handed over at once.
void buildStraight(QTreeWidget& w, const std::vector<TItem>& items) {
    std::vector<QTreeWidgetItem*> made;
    made.reserve(items.size());
    QList<QTreeWidgetItem*> top;
    for (const TItem& i : items) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, i.Caption);
        if (i.Parent < 0)
            top.append(item);
        else
            made[size_t(i.Parent)]->addChild(item);
        made.push_back(item);
    }
    w.addTopLevelItems(top);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one `load` into a fresh shown widget, until its rows are laid out.
// The previous round's items are freed before the clock starts (glibc would otherwise sort
// its free lists at the first large allocation inside the timed part).
template <class W> double once(const std::function<void(W&)>& load) {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    auto w = std::make_unique<W>();
    w->resize(300, 600);
    w->show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    load(*w);
    QApplication::processEvents(); // the view lays its rows out
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    bool met = true;
    std::printf("| target | lines | ours ms | QTreeWidget ms | ratio | goal | met |\n"
                "|---|---|---|---|---|---|---|\n");
    double previous[2] = {0, 0};
    for (int lines : {20000, 40000}) {
        std::vector<TItem> items;
        QStringList links;
        const QByteArray bytes = treeFile(lines, items, links);
        const QString native = dir.filePath(QStringLiteral("tree%1.txt").arg(lines));
        QFile f(native);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        const QString path = hostfs::fromNative(native);

        // Rounds alternate the three, so a busy machine slows them alike.
        std::vector<double> b, e, p;
        for (int r = 0; r < rounds; ++r) {
            b.push_back(once<QTreeWidget>([&](QTreeWidget& w) { buildStraight(w, items); }));
            e.push_back(once<TSkTreeEx>([&](TSkTreeEx& w) { w.LoadContent(path); }));
            p.push_back(once<TSkTree>([&](TSkTree& w) { w.LoadContent(path); }));
        }
        const double base = median(b), ex = median(e), plain = median(p);
        const double ours[2] = {ex, plain};
        const char* names[2] = {"tree_ex LoadContent", "tree LoadContent"};
        for (int k = 0; k < 2; ++k) {
            const double ratio = ours[k] / base;
            const bool ok = ratio <= 1.5;
            met = met && ok;
            std::printf("| %s | %d | %.2f | %.2f | %.2f | <= 1.5x | %s |\n", names[k], lines,
                        ours[k], base, ratio, ok ? "yes" : "no");
            if (previous[k] > 0) {
                const double growth = ours[k] / previous[k];
                const bool linear = growth <= 2.5;
                met = met && linear;
                std::printf("| %s, twice the lines | %d | %.2f | (%.2f at half) | %.2f | <= 2.5x "
                            "(linear) | %s |\n",
                            names[k], lines, ours[k], previous[k], growth, linear ? "yes" : "no");
            }
            previous[k] = ours[k];
        }

        // FindItemByLink over every link, in a shuffled order, on the loaded tree; the first
        // lookup makes the link index.
        TSkTreeEx tree;
        tree.LoadContent(path);
        std::shuffle(links.begin(), links.end(), std::mt19937(3));
        QStringList asked;
        for (const QString& l : links)
            asked << l.toUpper(); // found without regard to case
        QElapsedTimer t;
        t.start();
        int found = 0;
        for (const QString& l : asked)
            found += tree.FindItemByLink(l) != nullptr;
        const double us = double(t.nsecsElapsed()) / 1e3 / double(asked.size());
        const bool ok = us < 10.0 && found == asked.size();
        met = met && ok;
        std::printf("| FindItemByLink, per lookup | %d | %.3f us | | | < 10 us | %s |\n", lines, us,
                    ok ? "yes" : "no");
    }
    return met ? 0 : 3;
}
