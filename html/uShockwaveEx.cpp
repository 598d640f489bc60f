/*
 * Plays a Flash movie in a web view, on a generated page that runs the Ruffle emulator, and keeps
 * a C++ copy of its frame, length and play state. SetMovie checks the file, publishes movie and
 * page as documents and loads the page. Commands leave as script calls through Send, which holds
 * them until the page is ready; reports return through TFlashBridge. Generation ties a report to
 * one SetMovie call and Seq to the latest command, so late answers do not overwrite newer state.
 * Mouse input is picked up from the view's child widgets by eventFilter.
 */
#include "html/uShockwaveEx.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "html/uCourseScheme.h"
#include "html/uCourseUrl.h"
#include "html/uLinkRules.h"
#include "html/uSwfMovie.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

// --- the emulator's folder ---------------------------------------------------------------

namespace {

// Empty means that no folder was set, and FlashEmulatorFolder then looks for one itself.
QString& emulatorFolder() {
    static QString folder;
    return folder;
}

// How long a movie may take to reach the page before the control says it failed.
constexpr int kLoadTimeoutMs = 20000;

// The emulator's folder in Windows form with a trailing "\", as the scheme serves it.
QString emulatorWinFolder() {
    QString f = hostfs::fromNative(FlashEmulatorFolder());
    // The page template appends "ruffle.js" straight to this folder's URL, so the separator at the
    // end is required.
    if (!f.endsWith(u'\\'))
        f += u'\\';
    return f;
}

// Qt's client for the web channel, written inline into the page. If the resource cannot be opened
// the result is empty, the page never connects to the bridge, and the load timeout is what reports
// the failure.
QString channelScript() {
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The page: the fetch() route, the emulator's settings, the emulator, and the script that
// plays the movie and talks to the control. %1 the emulator's URL, %2 the settings of this
// movie (JSON), %3 the web channel client.
const char* const kPageTemplate = R"html(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;width:100%;height:100%;overflow:hidden;background:#fff}
#movie{position:absolute;left:0;top:0;width:100%;height:100%}</style>
<script>
(function () {
  // Custom schemes cannot be fetched in this engine; XMLHttpRequest can read them.
  var plain = window.fetch;
  window.fetch = function (input, init) {
    var url = (typeof Request === 'function' && input instanceof Request) ? input.url : String(input);
    if (url.indexOf('course:') !== 0)
      return plain ? plain.apply(this, arguments) : Promise.reject(new TypeError('refused'));
    return new Promise(function (resolve, reject) {
      var x = new XMLHttpRequest();
      x.open('GET', url);
      x.responseType = 'arraybuffer';
      x.onload = function () {
        if (x.status !== 0 && x.status !== 200) { reject(new TypeError('not found: ' + url)); return; }
        resolve(new Response(x.response, {status: 200,
          headers: {'Content-Type': x.getResponseHeader('Content-Type') || 'application/octet-stream'}}));
      };
      x.onerror = function () { reject(new TypeError('not found: ' + url)); };
      x.send();
    });
  };
  window.__flashSettings = %2;
  window.RufflePlayer = {config: {publicPath: '%1', polyfills: false, autoplay: 'on',
    unmuteOverlay: 'hidden', splashScreen: false, contextMenu: 'off', menu: false,
    letterbox: 'off', warnOnUnsupportedContent: false, showSwfDownload: false,
    allowScriptAccess: true, openUrlMode: 'deny',
    upgradeToHttps: false, logLevel: 'error', allowFullscreen: false}};
})();
</script>
<script src="%1ruffle.js"></script>
<script>%3</script>
</head><body><div id="movie"></div>
<script>
(function () {
  var s = window.__flashSettings;
  var bridge = null, api = null, player = null;
  var wantPlay = s.play, loop = s.loop, seq = s.seq, pendingGo = -1;
  var helper = false, helperKnown = false, metaAt = 0;
  var lastFrame = -1, movedAt = -1e9, sent = '';
  var painted = false, loadedSent = false;

  function call(name) {
    try { return api.callExternalInterface.apply(api, arguments); } catch (e) { return undefined; }
  }
  function frameRate() { var m = api && api.metadata; return (m && m.frameRate) || 12; }
  // The first frame is on screen two animation frames after the movie's header is known.
  function paintedSoon() {
    if (painted) return;
    painted = true;
    requestAnimationFrame(function () { requestAnimationFrame(function () { bridge.painted(s.gen); }); });
  }
  function report() {
    if (!bridge || !api || !api.metadata) return;
    paintedSoon();
    var m = api.metadata, now = performance.now();
    var f = 0, t = m.numFrames, playing;
    if (!helperKnown) {
      var probe = call('__crsFrame');
      if (typeof probe === 'number') { helper = true; helperKnown = true; }
      else if (now - metaAt > 1500) helperKnown = true;
    }
    if (helper) {
      f = call('__crsFrame'); t = call('__crsTotal');
      if (typeof f !== 'number' || typeof t !== 'number') return;
      if (f !== lastFrame) { lastFrame = f; movedAt = now; }
      playing = api.isPlaying && now - movedAt < 2.5 * 1000 / frameRate() + 80;
    } else {
      playing = !!api.isPlaying;
    }
    if (!loadedSent && helperKnown) {
      loadedSent = true;
      bridge.loaded(s.gen, t, helper);
      apply();
      return; // the next report tells where that left the movie
    }
    if (!loadedSent) return;
    var text = [f, t, playing, seq].join(',');
    if (text !== sent) { sent = text; bridge.state(s.gen, f, t, playing, seq, helper); }
  }
  // The play state and looping the control asked for, once the movie can take them.
  function apply() {
    if (helper) {
      call('__crsLoop', !!loop);
      if (pendingGo >= 0) { call('__crsGo', pendingGo + 1); lastFrame = pendingGo + 1; pendingGo = -1; }
      if (wantPlay) { call('__crsPlay'); movedAt = performance.now(); }
      else {
        // Where it stopped is no move: the report after a stop says it is not playing.
        call('__crsStop'); movedAt = -1e9;
        var at = call('__crsFrame'); if (typeof at === 'number') lastFrame = at;
      }
    } else if (wantPlay) api.resume(); else api.suspend();
  }
  window.__flash = {
    play: function (n) { seq = n; wantPlay = true; if (loadedSent) apply(); report(); },
    stop: function (n) { seq = n; wantPlay = false; if (loadedSent) apply(); report(); },
    go: function (frame, n) {
      seq = n;
      wantPlay = false;
      if (loadedSent && helper) { call('__crsGo', frame + 1); lastFrame = frame + 1; movedAt = -1e9; }
      else if (!loadedSent) pendingGo = frame;
      report();
    },
    loop: function (on, n) { seq = n; loop = on; if (loadedSent && helper) call('__crsLoop', !!on); report(); }
  };
  function start() {
    var ruffle = window.RufflePlayer && window.RufflePlayer.newest && window.RufflePlayer.newest();
    if (!ruffle) { bridge.failed(s.gen, 'emulator'); return; }
    player = ruffle.createPlayer();
    player.style.width = '100%'; player.style.height = '100%';
    document.getElementById('movie').appendChild(player);
    api = player.ruffle ? player.ruffle() : player;
    player.onFSCommand = function (command, args) {
      bridge.command(s.gen, String(command), String(args === undefined ? '' : args));
      return true;
    };
    player.addEventListener('contextmenu', function (e) { e.preventDefault(); e.stopPropagation(); }, true);
    player.addEventListener('loadedmetadata', paintedSoon);
    bridge.ready(s.gen);
    var loading = api.load({url: s.movie, allowScriptAccess: true, backgroundColor: s.background});
    if (loading && loading.catch)
      loading.catch(function (e) { bridge.failed(s.gen, String(e)); });
    setInterval(function () {
      if (api.metadata && !metaAt) metaAt = performance.now();
      report();
    }, 40);
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.flashBridge;
    start();
  });
})();
</script></body></html>
)html";

} // namespace

QString FlashEmulatorFolder() {
    // A folder that was set wins without a check that it holds the emulator.
    if (!emulatorFolder().isEmpty())
        return emulatorFolder();
    // Beside the program in a build; where the package puts it when installed.
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral("ruffle"));
    const QString installed =
        QDir::cleanPath(program.filePath(QStringLiteral("../share/courseplayer/ruffle")));
    // The installed folder is chosen only when it has ruffle.js and the one beside the program has
    // not. With neither present the folder beside the program is returned, so a result here does
    // not mean the emulator exists; FlashEmulatorInstalled tells that.
    if (!QFileInfo::exists(QDir(beside).filePath(QStringLiteral("ruffle.js"))) &&
        QFileInfo::exists(QDir(installed).filePath(QStringLiteral("ruffle.js"))))
        return installed;
    return beside;
}

void SetFlashEmulatorFolder(const QString& nativeFolder) {
    // An empty string brings back the search beside the program and in the installed place.
    emulatorFolder() = nativeFolder;
}

bool FlashEmulatorInstalled() {
    return QFileInfo::exists(QDir(FlashEmulatorFolder()).filePath(QStringLiteral("ruffle.js")));
}

bool PrepareFlashPlayer() {
    if (!FlashEmulatorInstalled())
        return false;
    // Lets the scheme serve the emulator's files. SetMovie does the same for itself, so playing a
    // movie does not depend on this call.
    CourseSchemeHandler().AddOwnFolder(emulatorWinFolder());
    return true;
}

// --- the page and its bridge ------------------------------------------------------------

// Off unless asked for: the emulator reports much that is no fault (no WebGL here, ...).
Q_LOGGING_CATEGORY(lcFlashPage, "course.html.flash", QtWarningMsg)

class TFlashPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    // Must be set before load(), because acceptNavigationRequest lets through only this address.
    QUrl Expected;

protected:
    // The page goes nowhere but where the control sends it; the movie's links open nothing.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return isMainFrame && courseurl::Key(url) == courseurl::Key(Expected);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // The emulator's own reports, for QT_LOGGING_RULES="course.html.flash.debug=true".
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                  const QString& source) override {
        qCDebug(lcFlashPage) << message.left(300) << source << line;
    }
};

// The object the page's script knows as flashBridge. The template calls these slots by name and
// with arguments in this order, so both sides have to change together. Each slot compares gen
// first: a report still under way from a replaced page carries the old number and is dropped.
class TFlashBridge : public QObject {
    Q_OBJECT
public:
    explicit TFlashBridge(TShockwaveFlashEx* owner) : QObject(owner), Owner(owner) {}

public slots:
    // Sent once the player element exists but before the movie is loaded: from here on the page
    // takes commands, though it may have to hold them.
    void ready(int gen) {
        if (gen == Owner->Generation)
            Owner->OnReady();
    }
    // Sent once per page, when the movie's header is known and it is settled whether the frame
    // helper answers. A number from __crsFrame settles it at once; without one the page gives up
    // after 1500 ms and works with helper false.
    void loaded(int gen, int total, bool helper) {
        if (gen == Owner->Generation)
            Owner->OnLoaded(total, helper);
    }
    // The page looks every 40 ms but calls this only when the frame, total, play state or seq
    // differs from its last report. The frame counts from 1 with the helper and is 0 without it.
    void state(int gen, int frame, int total, bool playing, int seq, bool helper) {
        if (gen == Owner->Generation)
            Owner->OnState(frame, total, playing, seq, helper);
    }
    void command(int gen, const QString& command, const QString& args) {
        if (gen == Owner->Generation)
            emit Owner->FSCommand(command, args);
    }
    void painted(int gen) {
        if (gen == Owner->Generation)
            emit Owner->FirstFramePainted();
    }
    // The message is the word "emulator" when the page finds no Ruffle player, otherwise the error
    // text from loading the movie.
    void failed(int gen, const QString& message) {
        if (gen == Owner->Generation)
            Owner->OnFailed(message);
    }

private:
    TShockwaveFlashEx* Owner;
};

// --- the control ---------------------------------------------------------------------------

TShockwaveFlashEx::TShockwaveFlashEx(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    FView = new QWebEngineView(this);
    FPage = new TFlashPage(CourseProfile(), FView);
    QWebEngineSettings* s = FPage->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // Lets a movie start without a click by the learner first.
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    FView->setPage(FPage);
    FView->setContextMenuPolicy(Qt::NoContextMenu);
    FView->setAcceptDrops(false);
    // The web engine takes mouse input in a child widget that it creates itself, perhaps later
    // than this. Watching the view for ChildAdded lets eventFilter attach itself to that widget
    // when it appears.
    FView->installEventFilter(this);
    Bridge = new TFlashBridge(this);
    Channel = new QWebChannel(this);
    // The name is the one the page's script looks up in channel.objects.
    Channel->registerObject(QStringLiteral("flashBridge"), Bridge);
    FPage->setWebChannel(Channel);

    ProblemLabel = new QLabel(this);
    ProblemLabel->setAlignment(Qt::AlignCenter);
    ProblemLabel->setWordWrap(true);
    ProblemLabel->setAutoFillBackground(true);
    ProblemLabel->hide();

    LoadWatch = new QTimer(this);
    LoadWatch->setSingleShot(true);
    LoadWatch->setInterval(kLoadTimeoutMs);
    // Covers a page that never reports at all, such as one whose script did not run. OnLoaded and
    // OnFailed stop the timer earlier.
    connect(LoadWatch, &QTimer::timeout, this, [this] {
        if (!Loaded)
            ShowProblem(QStringLiteral("Не удалось воспроизвести фильм ") + FMovie);
    });
    FView->lower();
}

// The published documents sit in a store outside this control, so they have to be taken out before
// it goes.
TShockwaveFlashEx::~TShockwaveFlashEx() {
    Release();
}

// Clearing the addresses makes a second call harmless, as when the destructor follows a SetMovie
// that ended early.
void TShockwaveFlashEx::Release() {
    if (!PageUrl.isEmpty())
        CourseDocuments().Remove(QUrl(PageUrl));
    if (!MovieUrl.isEmpty())
        CourseDocuments().Remove(QUrl(MovieUrl));
    PageUrl.clear();
    MovieUrl.clear();
}

// Raising Generation comes first, so reports of the previous page are already void while the state
// is reset. FLoop and Seq are kept on purpose of the page settings below, which hand both to the
// new page. On an early return Ready stays false: later commands only gather in Queued, and the
// next SetMovie discards them.
void TShockwaveFlashEx::SetMovie(const QString& path) {
    ++Generation;
    Release();
    FMovie = path;
    Frame = 0;
    Total = 0;
    FPlaying = false;
    Helper = false;
    Ready = false;
    Loaded = false;
    Queued.clear();
    LoadWatch->stop();
    if (!FlashEmulatorInstalled()) {
        // The folder is for the log, not for a learner.
        qCWarning(lcHtml) << "flash emulator missing in" << FlashEmulatorFolder();
        ShowProblem(QStringLiteral("Проигрыватель Flash-фильмов не установлен."));
        return;
    }
    // A missing file and an empty one end in the same message.
    const QByteArray bytes = PackFileExists(path) ? TPack(path).take() : QByteArray();
    if (bytes.isEmpty()) {
        ShowProblem(QStringLiteral("Не найден файл ") + hostfs::displayPath(path));
        return;
    }
    const swfmovie::RSwfInfo info = swfmovie::ReadInfo(bytes);
    // A movie with the signature 'Z' goes on even if ReadInfo does not mark it valid.
    if (!info.Valid && info.Signature != 'Z') {
        ShowProblem(QStringLiteral("Файл не является Flash-фильмом: ") + hostfs::displayPath(path));
        return;
    }
    // A first value from the file, so that GotoFrame can limit its argument before the page
    // reports. If it is 0 there is no upper limit yet.
    Total = info.FrameCount;
    // The page probes whether the helper answers in this copy, and falls back to the player's
    // plain resume and suspend if it does not.
    const QByteArray movie = swfmovie::WithFrameHelper(bytes);
    ProblemLabel->hide();
    FView->show();

    // The movie is served beside its file, so the names it loads itself resolve there.
    QString folder = linkrules::ExtractFilePath(courseurl::AbsoluteVirtualPath(path));
    // Shared by all controls and raised for each load, so two controls showing the same file
    // publish different addresses, such as "~movie1.swf" and "~movie2.swf", and Release in one
    // does not remove the other's movie.
    static int served = 0;
    const QUrl movieUrl =
        courseurl::FromPath(folder + QStringLiteral("~movie%1.swf").arg(++served));
    CourseDocuments().Put(movieUrl, movie, "application/x-shockwave-flash");
    MovieUrl = movieUrl.toString();

    const QString emulator = emulatorWinFolder();
    CourseSchemeHandler().AddOwnFolder(emulator);
    QJsonObject settings;
    settings.insert(QStringLiteral("movie"), MovieUrl);
    settings.insert(QStringLiteral("gen"), Generation);
    // If Seq is 7 from earlier commands and the page began at 0, OnState would drop its reports as
    // outdated until another command was sent.
    settings.insert(QStringLiteral("seq"), Seq); // the page answers from the latest command on
    settings.insert(QStringLiteral("loop"), FLoop);
    // Loading alone does not start the movie; a Play sent after SetMovie does, waiting in Queued
    // if the page is not ready.
    settings.insert(QStringLiteral("play"), false);
    settings.insert(QStringLiteral("background"), QJsonValue());
    // All three texts go to one arg() call, which replaces the markers in a single pass. With
    // chained calls a "%20" in the movie's address, or a percent sign and digit in the channel
    // script, could be taken for a marker.
    const QString page =
        QString::fromUtf8(kPageTemplate)
            .arg(courseurl::FromPath(emulator).toString(),
                 QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)),
                 channelScript());
    const QUrl pageUrl = CourseDocuments().PutGenerated(folder, page);
    PageUrl = pageUrl.toString();
    // Set ahead of load(), or the page's own navigation would be refused.
    FPage->Expected = pageUrl;
    FPage->load(pageUrl);
    LoadWatch->start();
}

void TShockwaveFlashEx::ShowProblem(const QString& text) {
    FView->hide();
    ProblemLabel->setText(text);
    ProblemLabel->setGeometry(rect());
    ProblemLabel->show();
    ProblemLabel->raise();
}

QString TShockwaveFlashEx::Problem() const {
    // Asks isHidden and not isVisible, so the problem is also returned while the control itself is
    // not on screen.
    return ProblemLabel->isHidden() ? QString() : ProblemLabel->text();
}

// Before OnReady the page has no __flash object to call, so commands wait here in the order they
// were given.
void TShockwaveFlashEx::Send(const QString& js) {
    if (!Ready) {
        Queued << js;
        return;
    }
    FPage->runJavaScript(js);
}

// FLoop is remembered for movies loaded later. StateChanged is not emitted, since neither the
// frame nor the play state changes.
void TShockwaveFlashEx::SetLoop(bool on) {
    FLoop = on;
    Send(QStringLiteral("__flash.loop(%1,%2)").arg(on ? "true" : "false").arg(++Seq));
}

void TShockwaveFlashEx::Play() {
    // The new state is visible to callers at once, before the page has answered. If this call
    // makes Seq 5, a report with seq 4 that still says stopped is ignored, and one with 5 may
    // correct the value.
    FPlaying = true;
    Send(QStringLiteral("__flash.play(%1)").arg(++Seq));
    emit StateChanged();
}

void TShockwaveFlashEx::Stop() {
    FPlaying = false;
    Send(QStringLiteral("__flash.stop(%1)").arg(++Seq));
    emit StateChanged();
}

// Frames count from 0 here and from 1 in the helper. With a Total of 10, a request for 12 becomes
// 9; the page passes 10 to the helper, and OnState turns the reported 10 back into 9.
void TShockwaveFlashEx::GotoFrame(int frame) {
    if (frame < 0)
        frame = 0;
    if (Total > 0 && frame > Total - 1)
        frame = Total - 1;
    // Going to a frame stops the movie there, as the platform's control does.
    Frame = frame;
    FPlaying = false;
    Send(QStringLiteral("__flash.go(%1,%2)").arg(frame).arg(++Seq));
    emit StateChanged();
}

// The waiting commands run in their old order. The movie is usually not loaded yet, so the page
// notes play state, looping and the last requested frame and applies them just after it reports
// the movie loaded.
void TShockwaveFlashEx::OnReady() {
    Ready = true;
    const QStringList queued = std::exchange(Queued, {});
    for (const QString& js : queued)
        FPage->runJavaScript(js);
}

void TShockwaveFlashEx::OnLoaded(int total, bool helper) {
    Loaded = true;
    LoadWatch->stop();
    Helper = helper;
    // A total that is not positive does not replace the one read from the file.
    if (total > 0)
        Total = total;
    emit MovieLoaded();
}

void TShockwaveFlashEx::OnState(int frame, int total, bool playing, int seq, bool helper) {
    if (seq < Seq)
        return; // an answer from before the last command; the next one is due
    Helper = helper;
    if (total > 0)
        Total = total;
    // Without the helper the page cannot tell the frame, so Frame keeps the value set by the last
    // GotoFrame, or 0 after SetMovie.
    if (helper)
        Frame = qMax(0, frame - 1);
    FPlaying = playing;
    emit StateChanged();
}

void TShockwaveFlashEx::OnFailed(const QString& message) {
    // Otherwise the timeout could later put its own message over this one.
    LoadWatch->stop();
    if (message == QLatin1String("emulator"))
        ShowProblem(QStringLiteral("Проигрыватель Flash-фильмов не запустился"));
    else
        ShowProblem(QStringLiteral("Не удалось воспроизвести фильм ") + FMovie);
}

void TShockwaveFlashEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both get the new size even though one is usually hidden, so either can be shown later
    // without another resize.
    FView->setGeometry(rect());
    ProblemLabel->setGeometry(rect());
}

// Events of the view itself serve only to find new child widgets; those of the children go through
// the switch. Returning true keeps an event from the web engine, while the base call at the end
// lets it pass on. Positions handed to the handlers are relative to the child widget that got the
// event.
bool TShockwaveFlashEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FView) {
        if (event->type() == QEvent::ChildAdded)
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                w->installEventFilter(this);
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (OnMouseMove)
            OnMouseMove(Qt::NoModifier, int(m->position().x()), int(m->position().y()));
        break;
    }
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a double click as this type instead of a plain press.
    // Handling both alike gives a double click two OnClick calls.
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        const int x = int(m->position().x()), y = int(m->position().y());
        if (m->button() == Qt::LeftButton) {
            if (OnMouseDown)
                OnMouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
            // Remembered so that a release counts as a click only after a press here; Leave clears
            // it when the pointer goes out.
            Pressed = true;
        } else if (m->button() == Qt::RightButton) {
            Pressed = true;
            return true; // the player's own menu never opens
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const int x = int(m->position().x()), y = int(m->position().y());
        if (m->button() == Qt::LeftButton) {
            if (OnMouseUp)
                OnMouseUp(Qt::LeftButton, m->modifiers(), x, y);
            // OnClick comes after OnMouseUp, and only for a release that completes a press.
            if (Pressed && OnClick)
                OnClick();
            Pressed = false;
            // The handlers above have already run; this withholds only the release from the
            // player, which has still received the press.
            if (LockMouseClick)
                return true;
        } else if (m->button() == Qt::RightButton) {
            if (PopupMenu && Pressed) {
                // Cleared before the menu opens, so the finished press cannot count for a later
                // release.
                Pressed = false;
                PopupMenu->popup(m->globalPosition().toPoint());
            }
            return true;
        }
        break;
    }
    // Swallowed because PopupMenu is opened from the right button's release instead.
    case QEvent::ContextMenu:
        return true;
    case QEvent::Leave:
        Pressed = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "uShockwaveEx.moc"
