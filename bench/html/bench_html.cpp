// A click on a page link in the course view, from the click to the new page's load
// finishing (link capture, command handling, the archive read, the scheme, the load and the
// view's own after-load step), against the same page loaded from a file:// URL in a bare
// web engine view in the same run. Rounds alternate the two; medians and their ratio are
// printed. Goal: at most 1.3 times the baseline. Exit status 0 when met, 3 otherwise.
//
//   xvfb-run -a build/bench/bench_html [rounds]
#include "archive/gPackArchive.h"
#include "html/skHTML.h"
#include "html/uCourseScheme.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// Runs a nested event loop while a 1 ms timer tests `done`, so web engine signals and callbacks
// keep arriving during the wait. A condition that already holds returns without entering the loop.
// The condition is tested once more after the loop, so one that comes true just as the limit ends
// it still counts as met.
bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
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

// One flat colour, compressed as JPEG at quality 90. The buffer writes straight into `out`, which
// holds the whole file once the save returns.
QByteArray picture(int w, int h, Qt::GlobalColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 90);
    return out;
}

// A course page of a realistic size: a style sheet, five pictures, 150 paragraphs.
QByteArray targetPage() {
    QString html =
        QStringLiteral("<html><head><title>Страница</title>"
                       "<link rel=stylesheet href='style.css'></head><body><h1>Реки</h1>");
    for (int i = 0; i < 150; ++i) {
        // True for i = 0, 30, 60, 90 and 120, which gives p0.jpg to p4.jpg: the five names main()
        // stores. Changing the paragraph count or the step changes which pictures must exist.
        if (i % 30 == 0)
            html += QStringLiteral("<p><img src='img/p%1.jpg'></p>").arg(i / 30);
        html += QStringLiteral("<p>Волга — крупнейшая река Европы, абзац %1. Её длина около "
                               "3530 км; истоки на Валдайской возвышенности.</p>")
                    .arg(i);
    }
    return cp1251::encode(html + QStringLiteral("</body></html>"));
}

// Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of the
// two middle values: of four, the third. The list must not be empty; main() runs at least three
// counted rounds.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Writes `bytes` to `name` under `root` (native) and returns the native path.
QString put(const QString& root, const QString& name, const QByteArray& bytes) {
    // `name` may hold subfolders, as "disk/img/p0.jpg" does, so the parent folder is made first.
    // The file is closed when `f` goes out of scope, so its bytes are written out before the
    // caller uses the path.
    const QString path = root + u'/' + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this attribute while the application object is being created, so it has to be set
    // before that.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start as root with its sandbox on, as happens in many containers.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterCourseScheme();
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and so gives the minimum of 3 rounds.
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString root = dir.path();
    const QByteArray css = "body{font-family:sans-serif;margin:16px} h1{color:#1d4f91}";
    const QByteArray b = targetPage();
    // The course: the pages in the archive; the same files on disk for the baseline.
    put(root, "disk/b.htm", b);
    put(root, "disk/style.css", css);
    QByteArray archiveDir, data;
    // Adds one file to both growing parts: its bytes to `data`, its record to `archiveDir`. A
    // record is a length byte, the lower-case name, a 4-byte size, a 4-byte offset and a zero
    // byte. The single length byte limits names to 255 bytes.
    auto entry = [&](const QString& name, const QByteArray& bytes) {
        const QByteArray n = cp1251::lower(cp1251::encode(name));
        // The offset counts from the start of the archive, past its 15-byte header, and is taken
        // before `data` grows. The first entry gets 15; if it is 200 bytes long, the second gets
        // 215.
        const quint32 size = quint32(bytes.size()), offset = quint32(15 + data.size());
        archiveDir.append(char(n.size())).append(n);
        archiveDir.append(reinterpret_cast<const char*>(&size), 4);
        archiveDir.append(reinterpret_cast<const char*>(&offset), 4);
        archiveDir.append('\0');
        data += bytes;
    };
    entry("a.htm", cp1251::encode(QStringLiteral(
                       "<html><head><title>Начало</title></head><body>"
                       "<a id=go href='b.htm' style='display:block;width:300px;height:60px'>"
                       "Дальше</a></body></html>")));
    entry("b.htm", b);
    entry("style.css", css);
    for (int i = 0; i < 5; ++i) {
        const QByteArray pic = picture(320, 200, i % 2 ? Qt::darkBlue : Qt::darkGreen);
        // The archive name separates folders with a backslash, the disk name with a slash. Both
        // sides get the same picture bytes, so they have equal content to load.
        entry(QStringLiteral("img\\p%1.jpg").arg(i), pic);
        put(root, QStringLiteral("disk/img/p%1.jpg").arg(i), pic);
    }
    // The header is 3 bytes of "BMA", 4 zero bytes and the 8-byte directory offset: 15 in all, the
    // figure `entry` adds to each offset. The directory comes after the data, so its offset is
    // known only once every entry has been added.
    QByteArray archive("BMA");
    archive.append(4, '\0');
    const quint64 dirOffset = 15 + quint64(data.size());
    archive.append(reinterpret_cast<const char*>(&dirOffset), 8);
    put(root, "course/interface.dat", archive + data + archiveDir);
    SetAppDirOverride(hostfs::fromNative(root + "/course"));
    // Status 1 means that nothing could be measured, which keeps it apart from 3, a missed goal.
    if (!MountArchive(hostfs::fromNative(root + "/course/interface.dat"))) {
        std::fprintf(stderr, "cannot mount the bench archive\n");
        return 1;
    }

    TSkHtml view;
    view.resize(900, 700);
    view.show();
    QWebEngineView bare;
    bare.resize(900, 700);
    // Sets the second window to the right of the first, whose width is 900, with the same size so
    // that both lay the page out to equal width.
    bare.move(920, 0);
    bare.show();
    waitUntil([&] { return view.isVisible() && bare.isVisible(); });

    auto loadStart = [&] {
        bool loaded = false;
        // Connected before the load is asked for, so that its end cannot be missed. The handler
        // refers to the local `loaded`, so it is disconnected before the function returns.
        auto c = QObject::connect(view.Viewer(), &THtmlViewer::DocumentLoaded,
                                  [&](bool) { loaded = true; });
        view.LoadPage(QStringLiteral("a.htm"));
        const bool ok = waitUntil([&] { return loaded; });
        QObject::disconnect(c);
        return ok;
    };
    // Where the link is, in the view's coordinates.
    auto linkPoint = [&]() -> QPoint {
        // The script's answer comes through a callback, so the wait turns it into a plain return
        // value. The point lies 20 px inside the link's top left corner, well within its 300 by 60
        // px box: a link at (8, 8) gives (28, 28).
        QVariant r;
        bool done = false;
        view.Viewer()->RunHelperScript(
            QStringLiteral(
                "(function(){var r=document.getElementById('go')"
                ".getBoundingClientRect();return JSON.stringify({x:r.left+20,y:r.top+20})})()"),
            [&](const QVariant& v) {
                r = v;
                done = true;
            });
        waitUntil([&] { return done; });
        const QJsonObject o = QJsonDocument::fromJson(r.toString().toUtf8()).object();
        return QPoint(o.value("x").toInt(), o.value("y").toInt());
    };
    const QUrl fileUrl = QUrl::fromLocalFile(root + "/disk/b.htm");
    std::vector<double> ours, base;
    for (int i = 0; i < rounds + 1; ++i) { // the first round warms both up
        if (!loadStart())
            return 1;
        // Mouse input goes to the web view's inner widget, which is its focus proxy and may not
        // exist until a page has been shown. It is fetched anew each round instead of being kept
        // across loads.
        waitUntil([&] { return view.Viewer()->WebView()->focusProxy() != nullptr; });
        const QPoint p = linkPoint();
        QWidget* target = view.Viewer()->WebView()->focusProxy();
        bool loaded = false;
        auto c = QObject::connect(view.Viewer(), &THtmlViewer::DocumentLoaded,
                                  [&](bool) { loaded = true; });
        QElapsedTimer t;
        t.start();
        // A click needs both events. The release names the left button as its cause but reports no
        // button still held, which is the state after it.
        QMouseEvent press(QEvent::MouseButtonPress, p, target->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        const bool ok = waitUntil([&] { return loaded; });
        const double ms = t.nsecsElapsed() / 1e6;
        QObject::disconnect(c);
        // The load signal says only that some load ended. The title tells the target page from the
        // start page, which is titled differently, so a click that missed the link is not counted
        // as a fast round.
        if (!ok || view.Viewer()->DocumentTitle() != QStringLiteral("Страница")) {
            std::fprintf(stderr, "the link was not followed\n");
            return 1;
        }

        // Leaves b.htm before the timed load, so that each round navigates to the page instead of
        // reloading the one on show.
        bare.load(QUrl(QStringLiteral("about:blank")));
        waitUntil([&] { return bare.url() == QUrl(QStringLiteral("about:blank")); });
        bool finished = false;
        auto cb = QObject::connect(bare.page(), &QWebEnginePage::loadFinished,
                                   [&](bool) { finished = true; });
        QElapsedTimer tb;
        tb.start();
        bare.load(fileUrl);
        const bool okb = waitUntil([&] { return finished; });
        const double msb = tb.nsecsElapsed() / 1e6;
        QObject::disconnect(cb);
        if (!okb)
            return 1;
        if (i > 0) {
            ours.push_back(ms);
            base.push_back(msb);
        }
    }
    // This is the ratio of the two medians, not the median of each round's ratio. 26 ms against 20
    // ms gives 1.30.
    const double m = median(ours), mb = median(base), ratio = m / mb;
    std::printf("html link click to page loaded: %d rounds, medians\n", rounds);
    std::printf("  course view (click, archive, scheme, load): %8.2f ms\n", m);
    std::printf("  bare view, file:// load                  : %8.2f ms\n", mb);
    // The goal is tested on the unrounded ratio: 1.304 prints as 1.30 but is reported as not met,
    // and the exit status is 3.
    std::printf("  ratio %.2f (goal <= 1.30): %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    CloseArchive();
    return ratio <= 1.3 ? 0 : 3;
}
