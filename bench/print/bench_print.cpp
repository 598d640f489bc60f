// The print preview of a 50-page document, from the command to its first page painted
// (the layout under the status dialog, the window built from the sample course's
// struct_print.txt, the first page rendered and painted), against the web engine's
// printToPdf of the same document on the same paper alone (A4: run it without a default
// printer set), in the same run; rounds
// alternate the two and medians are compared. Then paging: "next_page" until the next
// page is painted, at every page. Goals: the preview at most 1.5 times printToPdf, paging
// under 50 ms (median and slowest). Exit status 0 when both are met, 3 otherwise.
//
//   xvfb-run -a build/bench/bench_print [rounds]
#include "engine/skPrintDescription.h"
#include "html/uCourseScheme.h"
#include "html/uHtmlViewer.h"
#include "print/uPreviewForm.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 60000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    limit.setSingleShot(true);
    limit.start(ms);
    loop.exec();
    return done();
}

// Fifty pages of ordinary course text, each starting on a page of its own.
QString document() {
    QString html = QStringLiteral("<html><head><title>Пятьдесят страниц</title></head><body>");
    for (int p = 1; p <= 50; ++p) {
        html += QStringLiteral("<h2 style=\"%1\">Страница %2</h2>")
                    .arg(p > 1 ? QStringLiteral("break-before:page") : QString())
                    .arg(p);
        for (int i = 0; i < 12; ++i)
            html += QStringLiteral("<p>Волга — крупнейшая река Европы. Её длина около 3530 км, "
                                   "площадь бассейна 1,36 млн км²; истоки на Валдайской "
                                   "возвышенности, устье в Каспийском море.</p>");
    }
    return html + QStringLiteral("</body></html>");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Marks `painted` once a paint of `w` has been handled.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { painted = true; });
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterCourseScheme();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    InstallPrintDescription();

    THtmlViewer viewer;
    viewer.resize(800, 600);
    bool loaded = false;
    viewer.LoadFromString(document());
    viewer.WhenLoaded([&] { loaded = true; });
    if (!waitUntil([&] { return loaded; })) {
        std::fprintf(stderr, "the document did not load\n");
        return 1;
    }
    // Without a printer the preview lays out on A4 inside margins of 15 mm: the same here.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);

    std::vector<double> preview, baseline, paging;
    int pages = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            QElapsedTimer t;
            t.start();
            bool done = false;
            viewer.WebPage()->printToPdf([&](const QByteArray& pdf) { done = !pdf.isEmpty(); },
                                         layout);
            waitUntil([&] { return done; });
            baseline.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            QElapsedTimer t;
            t.start();
            bool cancelled = false;
            TfrmPreviewForm form(nullptr, &viewer, cancelled);
            PaintWatch watch(form.PaintBox1());
            form.show();
            waitUntil([&] { return watch.painted; });
            preview.push_back(t.nsecsElapsed() / 1e6);
            pages = form.PagePrinter()->PageCount();
            if (r == 0) {
                RHelpAction next;
                next.Command = QStringLiteral("next_page");
                for (int p = 1; p < pages; ++p) {
                    QElapsedTimer step;
                    step.start();
                    form.PreviewAction(next);
                    form.PaintBox1()->repaint();
                    paging.push_back(step.nsecsElapsed() / 1e6);
                }
            }
            form.FormCloseQuery();
        }
    }
    const double ours = median(preview), base = median(baseline);
    const double ratio = base > 0 ? ours / base : 0;
    const double pageMedian = median(paging);
    const double pageMax = paging.empty() ? 0 : *std::max_element(paging.begin(), paging.end());
    const bool previewMet = ratio <= 1.5;
    const bool pagingMet = pageMax < 50;
    std::printf(
        "| target | measured | baseline | goal | ratio | met |\n|---|---|---|---|---|---|\n");
    std::printf("| preview, %d pages, to the first page painted | %.1f ms | printToPdf %.1f ms | "
                "<= 1.5x | %.2f | %s |\n",
                pages, ours, base, ratio, previewMet ? "yes" : "no");
    std::printf("| next page painted (%zu steps) | median %.1f ms, slowest %.1f ms | - | < 50 ms "
                "| - | %s |\n",
                paging.size(), pageMedian, pageMax, pagingMet ? "yes" : "no");
    return previewMet && pagingMet ? 0 : 3;
}
