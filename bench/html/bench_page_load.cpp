// Long pages: a page of about 10 KB, 200 KB and 2 MB (a documentation index: headings, and
// lines of links with a few words each) loaded into the course view (read through the
// virtual file access, served by the course scheme, the view's after-load step) against the
// same file loaded from a file:// URL by a bare web view, in the same run, rounds
// alternating, each from the load asked for to the page painted (two animation frames after
// the load). Medians; goal: the course
// view at most 1.15 times the bare view at every size. Exit status 0 when met, 3 otherwise.
// A third side, not in the goal, shows the engine's own floor for a custom scheme: a bare
// view whose page comes from a handler that only replies with the file's bytes.
//
//   xvfb-run -a build/bench/bench_page_load [rounds] [--no-bars]
//
// The bare view reads the page in Windows-1251 too, so both show the same text. --no-bars
// keeps the skinned vertical bar from showing and the page from leaving room for it.
#include "html/skHTML.h"
#include "html/uCourseScheme.h"
#include "html/uCourseUrl.h"
#include "html/uHtmlViewer.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// An index page of about `kib` KiB in Windows-1251, as course pages are.
QByteArray indexPage(int kib) {
    QString html = QStringLiteral("<html><head><title>Указатель</title>"
                                  "<style>body{font-family:sans-serif} dd{margin-left:2em}"
                                  "</style></head><body><h1>Указатель</h1>");
    int n = 0;
    while (html.size() < kib * 1024) {
        if (n % 40 == 0)
            html += QStringLiteral("<h2>Раздел %1</h2><dl>").arg(n / 40);
        html += QStringLiteral("<dt><a href='library/m%1.htm#x%1'>функция_%1()</a> (в модуле "
                               "<a href='library/mod%2.htm'>модуль%2</a>)</dt>"
                               "<dd>Возвращает значение по ключу, абзац %1.</dd>")
                    .arg(n)
                    .arg(n % 97);
        if (n % 40 == 39)
            html += QStringLiteral("</dl>");
        ++n;
    }
    return cp1251::encode(html + QStringLiteral("</dl></body></html>"));
}

// Replies with a file's bytes from `Root`, nothing else: what any custom scheme pays.
class TPlainScheme final : public QWebEngineUrlSchemeHandler {
public:
    QString Root;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QFile f(Root + job->requestUrl().path());
        if (!f.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(f.readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply(courseurl::MimeFor(f.fileName(), buffer->data()), buffer);
    }
};

// Waits until the page in `page` has shown two animation frames after its load: the same
// end point on every side (a load may finish before its first layout; the course view's
// after-load step lays the page out at once).
void waitPainted(QWebEnginePage* page) {
    page->runJavaScript(QStringLiteral("window.__frames = 0; requestAnimationFrame(function () {"
                                       " requestAnimationFrame(function () { window.__frames = 2; "
                                       "}); }); true"),
                        QWebEngineScript::ApplicationWorld);
    bool painted = false;
    while (!painted) {
        bool answered = false;
        page->runJavaScript(QStringLiteral("window.__frames === 2"),
                            QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                                painted = v.toBool();
                                answered = true;
                            });
        waitUntil([&] { return answered; });
    }
}

// Loads `url` into `view` and waits for its load to finish; the time from the load asked
// for to the page painted.
double loadInView(QWebEngineView& view, const QUrl& url, bool timed) {
    bool finished = false, ok = false;
    auto c = QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&](bool r) {
        finished = true;
        ok = r;
    });
    QElapsedTimer t;
    t.start();
    view.load(url);
    waitUntil([&] { return finished; });
    if (timed)
        waitPainted(view.page());
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    if (!ok) {
        std::fprintf(stderr, "%s did not load\n", qPrintable(url.toString()));
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterCourseScheme();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    const bool noBars = argc > 2 && QByteArray(argv[2]) == "--no-bars";

    QTemporaryDir dir;
    const QString root = dir.path();
    SetAppDirOverride(hostfs::fromNative(root + u'/'));
    TSkHtml view;
    view.Viewer()->SetNoSelect(true); // as the player's page is
    if (noBars)
        view.SetVBarAllowed(false);
    view.resize(900, 700);
    view.show();
    QWebEngineView bare;
    // The same text as the course view shows: read as Latin-1 the page would be other text,
    // laid out at another speed.
    bare.page()->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    bare.resize(900, 700);
    bare.move(920, 0);
    bare.show();
    TPlainScheme plain;
    plain.Root = root;
    QWebEngineProfile floorProfile;
    floorProfile.installUrlSchemeHandler(courseurl::kScheme, &plain);
    QWebEngineView floor;
    floor.setPage(new QWebEnginePage(&floorProfile, &floor));
    floor.resize(900, 700);
    floor.move(0, 720);
    floor.show();
    waitUntil([&] { return view.isVisible() && bare.isVisible() && floor.isVisible(); });

    bool allMet = true;
    std::printf("| page | course view ms | bare view ms | ratio | goal | met | bare view, "
                "custom scheme ms | its ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const int kib : {10, 200, 2048}) {
        const QString name = QStringLiteral("page%1.htm").arg(kib);
        QFile f(root + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(indexPage(kib));
        f.close();
        std::vector<double> ours, base, ratio, plainMs, plainRatio;
        for (int r = 0; r <= rounds; ++r) { // round 0 warms every side up
            view.Viewer()->LoadFromString(QStringLiteral("<html><body></body></html>"));
            waitUntil([&] { return !view.Viewer()->IsLoading(); });
            bool loaded = false;
            auto c = QObject::connect(view.Viewer(), &THtmlViewer::DocumentLoaded,
                                      [&](bool) { loaded = true; });
            QElapsedTimer t;
            t.start();
            view.LoadPage(name);
            waitUntil([&] { return loaded; });
            waitPainted(view.Viewer()->WebPage());
            const double a = t.nsecsElapsed() / 1e6;
            QObject::disconnect(c);
            if (view.Viewer()->DocumentTitle() != QStringLiteral("Указатель")) {
                std::fprintf(stderr, "the course view did not show %s\n", qPrintable(name));
                return 1;
            }
            loadInView(bare, QUrl(QStringLiteral("about:blank")), false); // its load ends first
            const double b = loadInView(bare, QUrl::fromLocalFile(root + u'/' + name), true);
            if (bare.page()->title() != QStringLiteral("Указатель")) {
                std::fprintf(stderr, "the bare view did not read %s as the course view\n",
                             qPrintable(name));
                return 1;
            }
            loadInView(floor, QUrl(QStringLiteral("about:blank")), false);
            const double p = loadInView(
                floor, QUrl(QStringLiteral("%1://page/%2").arg(courseurl::kScheme, name)), true);
            if (r == 0)
                continue;
            ours.push_back(a);
            base.push_back(b);
            ratio.push_back(a / b);
            plainMs.push_back(p);
            plainRatio.push_back(p / b);
        }
        const double q = median(ratio);
        const bool met = q <= 1.15;
        allMet = allMet && met;
        std::printf("| %d KiB | %.1f | %.1f | %.2f | <= 1.15 | %s | %.1f | %.2f |\n", kib,
                    median(ours), median(base), q, met ? "yes" : "no", median(plainMs),
                    median(plainRatio));
    }
    std::printf("%d rounds, medians; ratio = median of the rounds' ratios (course view / bare)\n",
                rounds);
    return allMet ? 0 : 3;
}
