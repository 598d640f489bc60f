/*
 * Launches a player process inside a private environment and drives it through newline-separated
 * JSON over a local socket. Start builds the environment, brings up an X display with its window
 * manager or compositor where wanted, then launches the player and retries the socket until it
 * answers. Send and Receive pair requests with replies by id, so replies may be collected in
 * another order than they arrive. Tool and XDisplay reach the same display by name, which Start
 * has to set first. Stop takes things down from the player back to the X server, because each one
 * depends on what was started before it.
 */
#include "ProbeClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <unistd.h>

#if defined(COURSE_HAVE_XTEST)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

TProbeClient::TProbeClient(QString program) : FProgram(std::move(program)) {}

// Covers a Start that failed halfway too: helpers already running are ended here. Calling Stop
// earlier does no harm, since its steps look at the process states first.
TProbeClient::~TProbeClient() {
    Stop();
}

// The order matters: folders, environment, display, helpers, player, socket. A false return does
// not undo the steps already taken; processes started so far run until Stop or the destructor.
bool TProbeClient::Start(const TOptions& options) {
    if (!FHome.isValid()) {
        FError = QStringLiteral("no temporary folder");
        return false;
    }
    FHomeDir = options.Home.isEmpty() ? FHome.path() : options.Home;
    const QString home = FHomeDir;
    for (const char* sub : {".local/share", ".config", ".cache", "runtime"})
        QDir(home).mkpath(QString::fromLatin1(sub));
    // A runtime folder is expected to be open to its owner alone; Qt and Wayland programs complain
    // about wider permissions.
    QFile::setPermissions(home + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The socket and the logs stay in this client's own folder, also with a kept home.
    const QString socket = FHome.path() + "/probe.sock";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.insert("COURSE_PROBE_SOCKET", socket);
    // Values inherited from the shell that runs the tests must not leak into the player; the two
    // variables are set again below only when the options ask for them.
    env.remove("COURSE_PROBE_APPDIR");
    env.remove("COURSE_PROBE_TICK_MS");
    if (!options.AppDir.isEmpty())
        env.insert("COURSE_PROBE_APPDIR", options.AppDir);
    if (options.TickMs > 0)
        env.insert("COURSE_PROBE_TICK_MS", QString::number(options.TickMs));
    // Chromium's sandbox refuses to run as root, so the web engine would not start there, as in
    // many containers.
    if (::geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Applied after the settings above, so a pair can replace them, but before the own display's
    // variables, which win over it. The split is at the first '=': "A=b=c" sets A to "b=c", while
    // "A" and "=b" are skipped.
    for (const QString& pair : options.Env) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0)
            env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    // The inherited display is the fallback, and stays in use when no own one is started.
    FDisplayName = qEnvironmentVariable("DISPLAY");
    if (options.OwnDisplay) {
        QString display;
        // StartDisplay has two kinds of false. With FError empty Xvfb is not installed and the
        // inherited display serves; with FError set Xvfb is there but failed, which ends the
        // start.
        if (StartDisplay(&display, options)) {
            env.insert("DISPLAY", display);
            // The inherited authority file belongs to the other display, and this Xvfb is started
            // without one.
            env.remove("XAUTHORITY");
            FDisplayName = display;
            // The helpers get the environment before the Wayland variables go in: weston itself
            // must connect to the X display, and only the player is to be weston's client.
            if (!StartHelpers(options, env))
                return false;
            if (options.Wayland) {
                env.insert("QT_QPA_PLATFORM", "wayland");
                env.insert("WAYLAND_DISPLAY", "course-wayland");
            }
        } else if (!FError.isEmpty()) {
            return false;
        }
    }
    FProcess.setProcessEnvironment(env);
    FProcess.setWorkingDirectory(home);
    // Into a file: nobody reads a pipe while the test waits on the socket.
    FProcess.setStandardOutputFile(FHome.path() + "/player.log");
    // Appends, because standard output already uses the same file and truncating it again would
    // lose text.
    FProcess.setStandardErrorFile(FHome.path() + "/player.log", QIODevice::Append);
    FProcess.start(FProgram, options.Args);
    if (!FProcess.waitForStarted(30000)) {
        FError = QStringLiteral("cannot start ") + FProgram + ": " + FProcess.errorString();
        return false;
    }
    const QDeadlineTimer deadline(options.StartMs);
    while (!deadline.hasExpired()) {
        // Fails quickly while the player has not created its socket yet; abort then resets the
        // socket for the next try.
        FSocket.connectToServer(socket);
        if (FSocket.waitForConnected(100))
            return true;
        FSocket.abort();
        // Between two tries it waits for the player's end (without an event loop QProcess
        // learns of it only so); benchmarks time the start through here.
        if (FProcess.waitForFinished(5)) {
            FError = QStringLiteral("the player ended before it served its socket");
            return false;
        }
    }
    FError = QStringLiteral("the player served no socket in time");
    return false;
}

// Xvfb picks a free display number itself and writes it to its standard output.
namespace {
// Height in pixels of the strip below the compositor's output. For a 1280x1024 screen Xvfb gets
// 1280x1056, and the pointer rests in the middle of the strip at y = 1040.
constexpr int kBelowOutput = 32;
} // namespace

bool TProbeClient::StartDisplay(QString* display, const TOptions& options) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return false;
    // Standard output must carry nothing but the display number, so error messages go to a file of
    // their own.
    FDisplay.setProcessChannelMode(QProcess::SeparateChannels);
    FDisplay.setStandardErrorFile(FHome.path() + "/xvfb.log");
    // Under a compositor the X screen is a strip taller than its output, so the pointer
    // can enter the compositor's window from outside: it tracks the pointer from an enter.
    QString screen = options.Screen;
    if (options.Wayland) {
        const QStringList size = options.Screen.split(u'x');
        screen = size.value(0) + u'x' + QString::number(size.value(1).toInt() + kBelowOutput);
    }
    // No reset when the last client leaves: the probes (xprop, xdotool) come and go before
    // the window manager or the compositor connects, and one that connects while the
    // server resets is turned away ("Failed to open the display").
    FDisplay.start(
        xvfb, {"-displayfd", "1", "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"});
    if (!FDisplay.waitForStarted(30000)) {
        FError = QStringLiteral("cannot start Xvfb: ") + FDisplay.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    QByteArray out;
    // The number counts as complete only at its newline, since a read may bring just part of it.
    // An output of "99\n" becomes the display ":99".
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || FDisplay.state() == QProcess::NotRunning) {
            FError = QStringLiteral("Xvfb gave no display number");
            return false;
        }
        FDisplay.waitForReadyRead(200);
        out += FDisplay.readAllStandardOutput();
    }
    *display = u':' + QString::fromLatin1(out.trimmed());
    return true;
}

// The window manager or the compositor on the own display, once it is up.
bool TProbeClient::StartHelpers(const TOptions& options, const QProcessEnvironment& env) {
    // Under Wayland the window manager option is ignored, as the compositor manages the windows.
    if (options.WindowManager && !options.Wayland) {
        FWindowManager.setProcessEnvironment(env);
        FWindowManager.setStandardOutputFile(QProcess::nullDevice());
        FWindowManager.setStandardErrorFile(FHome.path() + "/wm.log");
        FWindowManager.start(QStringLiteral("openbox"), {});
        if (!FWindowManager.waitForStarted(30000)) {
            FError = QStringLiteral("cannot start openbox: ") + FWindowManager.errorString();
            return false;
        }
        // Up once it owns the screen's window manager selection. Between two looks it
        // waits for its end, which is also how QProcess learns of it without an event loop.
        const QDeadlineTimer deadline(60000);
        QByteArray last;
        while (!deadline.hasExpired()) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
            probe.waitForFinished(10000);
            last = probe.readAllStandardOutput() + probe.readAllStandardError();
            // xprop prints "window id" only when the property is set; before that it reports the
            // property as missing, or fails to connect, and the loop looks again.
            if (last.contains("window id"))
                return true;
            if (FWindowManager.waitForFinished(50))
                break;
        }
        // Its messages go to its standard error and to its log under the cache folder.
        QByteArray said;
        for (const QString& name :
             {FHome.path() + "/wm.log", env.value("XDG_CACHE_HOME") + "/openbox/openbox.log"}) {
            QFile log(name);
            if (log.open(QIODevice::ReadOnly))
                said += log.readAll().right(500);
        }
        FError = QStringLiteral("openbox did not come up (%1; xprop: %2; its log: %3)")
                     .arg(FWindowManager.state() == QProcess::NotRunning
                              ? QStringLiteral("ended with %1").arg(FWindowManager.exitCode())
                              : QStringLiteral("running"),
                          QString::fromLocal8Bit(last.trimmed()),
                          QString::fromLocal8Bit(said.trimmed()));
        return false;
    }
    if (!options.Wayland)
        return true;
    // The name has to agree with weston's --socket argument below and with the WAYLAND_DISPLAY
    // that Start gives the player.
    const QString socket = env.value("XDG_RUNTIME_DIR") + "/course-wayland";
    FCompositor.setProcessEnvironment(env);
    FCompositor.setStandardOutputFile(FHome.path() + "/weston.log");
    FCompositor.setStandardErrorFile(FHome.path() + "/weston.log", QIODevice::Append);
    const QStringList size = options.Screen.split(u'x');
    FCompositor.start(QStringLiteral("weston"),
                      {"--backend=x11-backend.so", "--use-pixman", "--socket=course-wayland",
                       "--width=" + size.value(0), "--height=" + size.value(1), "--idle-time=0"});
    // An x of 0 or more is also what switches PointerAway on; without a compositor FAway keeps its
    // -1. The pointer leaves the output area early, so that a later move into weston's window is a
    // real enter.
    FAway = QPoint(0, size.value(1).toInt() + kBelowOutput / 2);
    PointerAway();
    if (!FCompositor.waitForStarted(30000)) {
        FError = QStringLiteral("cannot start weston: ") + FCompositor.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    // The socket file is the sign that weston takes clients. Waiting 20 ms for its end serves as
    // the pause between looks and notices an early exit.
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || FCompositor.waitForFinished(20)) {
            QFile log(FHome.path() + "/weston.log");
            log.open(QIODevice::ReadOnly);
            FError = QStringLiteral("weston served no socket (%1; its log: %2)")
                         .arg(FCompositor.state() == QProcess::NotRunning
                                  ? QStringLiteral("ended with %1").arg(FCompositor.exitCode())
                                  : QStringLiteral("running"),
                              QString::fromLocal8Bit(log.readAll().right(500).trimmed()));
            return false;
        }
    }
    return true;
}

// Runs xdotool to its end, so the input has been sent when this returns. False when there is no
// display, xdotool is not installed, it takes over ten seconds or it exits with an error.
bool TProbeClient::Tool(const QStringList& args) {
    if (FDisplayName.isEmpty())
        return false;
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", FDisplayName);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// Move and click go into one xdotool call, which runs them in order: 10, 20 and button 1 give
// "mousemove 10 20 click 1".
bool TProbeClient::PointerTo(int x, int y, int button) {
    QStringList args{"mousemove", QString::number(x), QString::number(y)};
    if (button != 0)
        args << "click" << QString::number(button);
    return Tool(args);
}

// Without a compositor there is no strip to go to, and doing nothing counts as success.
bool TProbeClient::PointerAway() {
    return FAway.x() < 0 || PointerTo(FAway.x(), FAway.y());
}

bool TProbeClient::PressKey(const QString& name) {
    return Tool({"key", name});
}

namespace {
// Has the shape of a player's refusal, so callers test "ok" alone and need not tell a lost
// connection from a refused command.
QJsonObject Failure(const QString& why) {
    return QJsonObject{{"ok", false}, {"error", why}};
}
} // namespace

QJsonObject TProbeClient::Request(const QJsonObject& request, int timeoutMs) {
    const int id = Send(request);
    if (id == 0)
        return Failure(FError);
    return Receive(id, timeoutMs);
}

// Returns once the request is written, without waiting for a reply. Ids count up from 1, which
// leaves 0 free to mean failure.
int TProbeClient::Send(const QJsonObject& request) {
    if (FSocket.state() != QLocalSocket::ConnectedState) {
        FError = QStringLiteral("not connected");
        return 0;
    }
    QJsonObject r = request;
    const int id = FNextId++;
    // Set on a copy, and replaces an "id" the caller may have put in.
    r["id"] = id;
    // Kept without the id, for the message Receive builds when time runs out.
    FSent[id] = request;
    // Compact JSON holds no raw line break, so the newline marks the end of the request.
    FSocket.write(QJsonDocument(r).toJson(QJsonDocument::Compact) + '\n');
    if (!FSocket.waitForBytesWritten(30000)) {
        FError = QStringLiteral("cannot send: ") + FSocket.errorString();
        return 0;
    }
    return id;
}

// Reads replies until the one for `id` turns up and stores the others. With requests 1 and 2 sent,
// Receive(2) may read reply 1 first; a later Receive(1) then returns it without touching the
// socket. Each reply can be taken once.
QJsonObject TProbeClient::Receive(int id, int timeoutMs) {
    const QJsonObject request = FSent.take(id);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (FReplies.contains(id))
            return FReplies.take(id);
        while (FSocket.canReadLine()) {
            const QJsonObject reply = QJsonDocument::fromJson(FSocket.readLine()).object();
            FReplies[reply["id"].toInt()] = reply; // an earlier request's comes later
        }
        if (FReplies.contains(id))
            continue;
        // Checked after the buffered lines are read, so a reply sent just before the player closed
        // its socket still counts.
        if (FSocket.state() != QLocalSocket::ConnectedState)
            return Failure(QStringLiteral("the player closed its socket"));
        if (deadline.hasExpired())
            return Failure(
                QStringLiteral("no reply in time to ") +
                QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
        // May wake with only part of a line; canReadLine then stays false and the loop waits on,
        // in steps of at most half a second.
        FSocket.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 500)));
    }
}

// The player gets the time limit itself, and the client waits 30 seconds longer, so the player's
// own answer about a missed screen arrives before the client gives up: 60000 ms there means 90000
// ms here.
QJsonObject TProbeClient::WaitScreen(const QString& screen, int timeoutMs) {
    return Request({{"cmd", "wait"}, {"screen", screen}, {"timeout_ms", timeoutMs}},
                   timeoutMs + 30000);
}

// A failed request has no "text" and gives an empty string, the same as an empty page.
QString TProbeClient::Text() {
    return Request({{"cmd", "text"}})["text"].toString();
}

// Asks first, and kills only after 20 more seconds. The reply to "quit" is ignored, because the
// end of the process is what counts. The display goes last, as the player is still drawing on it
// until then.
void TProbeClient::Stop() {
    if (FSocket.state() == QLocalSocket::ConnectedState && FProcess.state() != QProcess::NotRunning)
        Request({{"cmd", "quit"}}, 10000);
    if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(20000)) {
        FProcess.kill();
        FProcess.waitForFinished(10000);
    }
    StopDisplay();
}

// Clients go before their server: compositor and window manager, then this process's own X
// connection, then Xvfb.
void TProbeClient::StopDisplay() {
    for (QProcess* helper : {&FCompositor, &FWindowManager}) {
        if (helper->state() == QProcess::NotRunning)
            continue;
        helper->terminate();
        if (!helper->waitForFinished(10000)) {
            helper->kill();
            helper->waitForFinished(5000);
        }
    }
#if defined(COURSE_HAVE_XTEST)
    // Must precede the end of Xvfb: Xlib's default handler for a broken connection exits the whole
    // process, here the test program.
    if (FX)
        XCloseDisplay(static_cast<Display*>(FX));
#endif
    // Cleared so that XDisplay opens a new connection instead of using the closed one.
    FX = nullptr;
    if (FDisplay.state() == QProcess::NotRunning)
        return;
    FDisplay.terminate();
    if (!FDisplay.waitForFinished(10000)) {
        FDisplay.kill();
        FDisplay.waitForFinished(5000);
    }
}

// Returns at most the last 6000 bytes; the cut is by bytes and may fall inside a line or a
// character.
QString TProbeClient::Log() const {
    QFile f(FHome.path() + "/player.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(6000));
}

// Keeps one connection until StopDisplay closes it, so callers must not close it. Null when the
// display cannot be opened or lacks the XTest extension; nothing is remembered then, and the next
// call tries again.
void* TProbeClient::XDisplay() {
#if defined(COURSE_HAVE_XTEST)
    if (!FX && !FDisplayName.isEmpty()) {
        Display* d = XOpenDisplay(FDisplayName.toLocal8Bit().constData());
        int event = 0, error = 0, major = 0, minor = 0;
        if (d && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
            XCloseDisplay(d);
            d = nullptr;
        }
        FX = d;
    }
#endif
    return FX;
}

bool TProbeClient::HasRealInput() {
    return XDisplay() != nullptr;
}

// Each XSync waits until the server has handled the event, so motion, press and release take
// effect in this order. True means the server took them, not that the player has reacted. The
// screen number -1 stands for the one the pointer is on.
bool TProbeClient::RealClick(int x, int y) {
#if defined(COURSE_HAVE_XTEST)
    auto* d = static_cast<Display*>(XDisplay());
    if (!d)
        return false;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return true;
#else
    Q_UNUSED(x);
    Q_UNUSED(y);
    return false;
#endif
}

bool TProbeClient::RealKey(const char* keysymName) {
#if defined(COURSE_HAVE_XTEST)
    auto* d = static_cast<Display*>(XDisplay());
    if (!d)
        return false;
    // Yields a physical key without modifiers: "A" and "a" share one, so "A" types a small letter.
    // Code 0 means an unknown name or a key the keyboard map lacks.
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    return true;
#else
    Q_UNUSED(keysymName);
    return false;
#endif
}
