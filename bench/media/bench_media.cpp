// Media benchmarks, each beside its baseline in the same run (bench/README.md):
//
// - flash: a flash control shown in a window loads the sample's movie (LoadMovie) until its
//   first frame is on screen (two animation frames after the movie's header is known),
//   against the emulator alone in a bare web view: a page with the same fetch() route that
//   creates the player and loads the same movie, until the same moment. Goal: at most 1.3
//   times.
// - fit: FitPicture of a 4000 x 3000 picture into a parent of 1002 x 1002 against
//   QImage::scaled with smooth transformation to the same size. Goal: at most 1.2 times.
//
//   xvfb-run -a ./build/bench/bench_media [--rounds N]
// Exit status 0 when every goal is met, 3 otherwise.
#include "archive/gPackArchive.h"
#include "controls/skControl.h"
#include "controls/skImage.h"
#include "html/skFlash.h"
#include "html/uCourseScheme.h"
#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// The scheme name is repeated literally in kBarePage and in the address bareRound loads, so a
// change here must be made there too.
const char kBareScheme[] = "bare";

// Both sides take the emulator from this one folder: main hands it to the flash control, and
// TBareFiles serves it to the bare page.
QString emulatorFolder() {
    return QStringLiteral(COURSE_BINARY_DIR "/bin/ruffle");
}
QString moviePath() {
    return QStringLiteral(COURSE_SOURCE_DIR "/courses/sample/media/film.swf");
}

// Serves bare://x/ruffle/NAME from the emulator's folder and bare://x/film.swf, page.htm.
class TBareFiles : public QWebEngineUrlSchemeHandler {
public:
    // Has to be filled before the page is loaded, since requestStarted answers /page.htm with
    // whatever it holds at that moment.
    QByteArray Page;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString path = job->requestUrl().path();
        QByteArray bytes, mime = "application/octet-stream";
        if (path == QLatin1String("/page.htm")) {
            bytes = Page;
            mime = "text/html; charset=utf-8";
        } else {
            const QString file = path.startsWith(QLatin1String("/ruffle/"))
                                     ? emulatorFolder() + path.mid(7)
                                     : moviePath();
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            bytes = f.readAll();
            // Browsers compile WebAssembly while it streams in only when it arrives as
            // application/wasm. The movie keeps the octet-stream default.
            if (file.endsWith(QLatin1String(".js")))
                mime = "text/javascript";
            else if (file.endsWith(QLatin1String(".wasm")))
                mime = "application/wasm";
        }
        // The reply is read after this method has returned, so the buffer can't live on the stack.
        // As a child of the job it lasts as long as the request and is freed with it.
        auto* b = new QBuffer(job);
        b->setData(bytes);
        b->open(QIODevice::ReadOnly);
        job->reply(mime, b);
    }
};

// The replaced fetch sends bare: addresses through XMLHttpRequest and wraps the bytes in a
// Response, passing the content type on; other addresses go to the browser's own fetch. An
// animation frame callback runs before its frame is drawn, so the page waits for a second one
// before it logs "painted", the word TBarePage listens for.
const char kBarePage[] = R"html(<!doctype html><html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden}</style>
<script>
var plain = window.fetch;
window.fetch = function (input) {
  var url = (input instanceof Request) ? input.url : String(input);
  if (url.indexOf('bare:') !== 0) return plain.apply(this, arguments);
  return new Promise(function (resolve, reject) {
    var x = new XMLHttpRequest(); x.open('GET', url); x.responseType = 'arraybuffer';
    x.onload = function () { resolve(new Response(x.response, {status: 200,
      headers: {'Content-Type': x.getResponseHeader('Content-Type') || ''}})); };
    x.onerror = function () { reject(new TypeError('failed')); };
    x.send();
  });
};
window.RufflePlayer = {config: {publicPath: 'bare://x/ruffle/', polyfills: false,
  autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false, contextMenu: 'off'}};
</script><script src="bare://x/ruffle/ruffle.js"></script></head><body><script>
var player = window.RufflePlayer.newest().createPlayer();
player.style.width = '100%'; player.style.height = '100%';
document.body.appendChild(player);
player.addEventListener('loadedmetadata', function () {
  requestAnimationFrame(function () { requestAnimationFrame(function () { console.log('painted'); }); });
});
player.ruffle().load({url: 'bare://x/film.swf'});
</script></body></html>)html";

class TBarePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // Called for each "painted" message. It may be empty, in which case the message is dropped.
    std::function<void()> OnPainted;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& m, int,
                                  const QString&) override {
        if (m == QLatin1String("painted") && OnPainted)
            OnPainted();
    }
};

// Spins the event loop in slices of up to 5 ms instead of sleeping, so a finished condition is
// noticed quickly. The condition is tested once more at the end, so one met just as the time runs
// out still counts.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The median; -1 when a round failed.
double median(std::vector<double> v) {
    // A failed round is stored as -1 and sorts to the front, so one look there finds it: 12, -1, 9
    // becomes -1, 9, 12 and the result is -1. With an even count the upper of the two middle
    // values is taken.
    std::sort(v.begin(), v.end());
    return v.empty() || v.front() < 0 ? -1 : v[v.size() / 2];
}

// ms from LoadMovie to the first frame on screen; < 0 on failure.
double flashRound(QWidget& window) {
    auto* flash = new TSkFlash(&window);
    // The same 400 x 250 as the view in bareRound, so both sides draw equally many pixels.
    SkCtl(flash)->SetBounds(0, 0, 400, 250);
    flash->show();
    // Handles the events of showing the control before the clock starts.
    QCoreApplication::processEvents();
    bool painted = false;
    QObject::connect(flash, &TShockwaveFlashEx::FirstFramePainted, [&] { painted = true; });
    QElapsedTimer t;
    t.start();
    flash->LoadMovie(hostfs::fromNative(moviePath()));
    const bool ok = waitFor([&] { return painted; }, 30000);
    // Read before the control is deleted, so its teardown isn't counted.
    const double ms = t.nsecsElapsed() / 1e6;
    delete flash;
    return ok ? ms : -1;
}

// Each round builds a new view and page, and the clock runs from the page load, so fetching the
// player's script and creating the player are part of the baseline. The view owns the page and
// takes it down on return.
double bareRound(QWebEngineProfile* profile, TBareFiles& files) {
    QWebEngineView view;
    auto* page = new TBarePage(profile, &view);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view.setPage(page);
    view.resize(400, 250);
    view.show();
    QCoreApplication::processEvents();
    bool painted = false;
    page->OnPainted = [&] { painted = true; };
    files.Page = kBarePage;
    QElapsedTimer t;
    t.start();
    page->load(QUrl(QStringLiteral("bare://x/page.htm")));
    const bool ok = waitFor([&] { return painted; }, 30000);
    return ok ? t.nsecsElapsed() / 1e6 : -1;
}

// With ours set, size receives the fitted size; otherwise it is the size to scale to. The first
// call therefore has to be one with ours set.
double fitRound(QWidget& parent, const QImage& big, bool ours, QSize* size) {
    QElapsedTimer t;
    if (ours) {
        auto* image = new TSkImage(&parent);
        image->SetScale(true);
        // QImage shares its pixels until one copy is written to, so this is cheap and big stays
        // unchanged for the next round.
        QImage b = big;
        t.start();
        image->FitPicture(b, true);
        const double ms = t.nsecsElapsed() / 1e6;
        *size = b.size();
        delete image;
        return ms;
    }
    t.start();
    // The target size already comes from the fitted picture, so the proportions are ignored to get
    // exactly that size.
    const QImage scaled = big.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double ms = t.nsecsElapsed() / 1e6;
    return scaled.isNull() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv) {
    // Chromium refuses to start as root with its sandbox on. The variable must be set before the
    // engine starts.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegisterCourseScheme();
    // Qt wants custom schemes registered before the application object is created, so this can't
    // move below it.
    QWebEngineUrlScheme bare(kBareScheme);
    bare.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    bare.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(bare);
    QApplication app(argc, argv);
    int rounds = 5;
    // An option without a value is ignored. Text that isn't a number gives 0 and is raised to 1,
    // so the medians have at least one value.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--rounds")
            rounds = std::max(1, atoi(argv[i + 1]));
    SetFlashEmulatorFolder(emulatorFolder());
    if (!FlashEmulatorInstalled()) {
        std::fprintf(stderr, "the Flash emulator is missing (scripts/install-flash-emulator.sh)\n");
        return 2;
    }
    SetAppDirOverride(hostfs::fromNative(COURSE_SOURCE_DIR "/courses/sample/"));
    CloseArchive();
    PrepareFlashPlayer();
    // A profile made without a storage name is off the record and leaves no cache on disk for the
    // next run.
    auto* profile = new QWebEngineProfile(&app);
    TBareFiles files;
    // The profile doesn't take ownership of the handler, so files has to outlive the rounds that
    // use it.
    profile->installUrlSchemeHandler(kBareScheme, &files);

    QWidget window;
    window.resize(420, 270);
    window.show();
    // One warm-up each: the engine's first start and the first compile are nobody's.
    flashRound(window);
    bareRound(profile, files);
    std::vector<double> ours, base;
    // Alternating the two sides spreads a slow drift in the machine's speed over both.
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(flashRound(window));
        base.push_back(bareRound(profile, files));
    }

    QImage big(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(big.scanLine(y));
        // Neighbouring pixels differ, so the picture has no flat areas. At x 300, y 5 the colour
        // is red 44, green 5, blue 41.
        for (int x = 0; x < big.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    QWidget parent;
    parent.resize(1002, 1002);
    std::vector<double> fitOurs, fitBase;
    QSize size;
    // Twice the rounds of the flash part, 10 by default. The fitted call comes first because it
    // sets the size for the baseline.
    for (int i = 0; i < rounds * 2; ++i) {
        fitOurs.push_back(fitRound(parent, big, true, &size));
        fitBase.push_back(fitRound(parent, big, false, &size));
    }

    struct Row {
        const char* target;
        double ours, base, goal;
    } rows[] = {
        {"flash: load to first frame", median(ours), median(base), 1.3},
        {"fit: 4000 x 3000 to 1000 x 750", median(fitOurs), median(fitBase), 1.2},
    };
    bool met = true;
    std::printf(
        "| target | ours ms | baseline ms | goal | ratio | met |\n|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        // A baseline of zero counts as failed too, which keeps the division below defined.
        const bool failed = r.ours < 0 || r.base <= 0;
        const double ratio = failed ? 0 : r.ours / r.base;
        // The ratio of a failed row is printed as 0, which would pass the goal, so the failure is
        // tested separately. With 120 ms against 100 ms the ratio 1.2 meets a goal of 1.3.
        const bool ok = !failed && ratio <= r.goal;
        met = met && ok;
        std::printf("| %s | %.1f | %.1f | <= %.1fx | %.2f | %s |\n", r.target, r.ours, r.base,
                    r.goal, ratio, ok ? "yes" : "no");
    }
    return met ? 0 : 3;
}
