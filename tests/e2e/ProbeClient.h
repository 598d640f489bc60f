#pragma once
// Runs courseplayer-probe as a process of its own, with its own home and data folders, and
// talks to it over its control socket (protocol in shell/uProbe.h). Requests block until
// their reply; the player's output goes to a log file that Log() returns on failure.

#include <QHash>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TProbeClient {
public:
    struct TOptions {
        QString AppDir;      // native course folder for COURSE_PROBE_APPDIR; "" for the program's
        int TickMs = 0;      // COURSE_PROBE_TICK_MS; 0 for the real second
        int StartMs = 90000; // the web engine takes seconds to start under a loaded xvfb
        // A display of its own (an Xvfb started here): players running side by side on one
        // display take the keyboard focus from each other, and a window's shortcuts then
        // miss keys. Without Xvfb installed the inherited display is used.
        bool OwnDisplay = true;
        // The home folder (data, settings, caches); "" for a fresh temporary one. A kept
        // one starts like a user's second start: the media framework's plug-in registry is
        // then cached instead of rebuilt.
        QString Home;
        QStringList Args; // the player's command line after its name
        // Of the own display: its screen, a window manager on it (openbox, as a desktop
        // places and frames windows), or a Wayland compositor on it (weston's X11
        // back-end: a seat with a real pointer and keyboard) that the player runs under.
        QString Screen = QStringLiteral("1280x1024");
        bool WindowManager = false;
        bool Wayland = false;
        QStringList Env; // NAME=value pairs for the player
    };

    explicit TProbeClient(QString program);
    ~TProbeClient();
    TProbeClient(const TProbeClient&) = delete;
    TProbeClient& operator=(const TProbeClient&) = delete;

    // Starts the program and connects to its socket; false with Error() set otherwise.
    bool Start(const TOptions& options);
    // One request; the reply, or {"ok": false, "error": ...} when none came (the process
    // died, the socket closed, or `timeoutMs` ran out).
    QJsonObject Request(const QJsonObject& request, int timeoutMs = 90000);
    // A request whose reply is taken later with Receive (requests answered later, such as
    // events due at a tick, sent before what leads to them); 0 when it cannot be sent.
    int Send(const QJsonObject& request);
    QJsonObject Receive(int id, int timeoutMs = 90000);
    // Asks the program to quit and waits for it; kills it when it does not end.
    void Stop();

    // Shortcuts.
    QJsonObject State() { return Request({{"cmd", "state"}}); }
    QJsonObject Key(const QString& seq) { return Request({{"cmd", "key"}, {"seq", seq}}); }
    QJsonObject Click(const QString& name) { return Request({{"cmd", "click"}, {"name", name}}); }
    QJsonObject Action(const QString& text) { return Request({{"cmd", "action"}, {"text", text}}); }
    QJsonObject WaitScreen(const QString& screen, int timeoutMs = 60000);
    QString Text();
    QJsonObject Journal() { return Request({{"cmd", "journal"}}); }

    // Real input through the X server's test extension, on the player's own display: the
    // pointer moves there and clicks, a key (by its X name: "Escape", "Return") is pressed
    // and released. False when the display or the extension is not there.
    bool RealClick(int x, int y);
    bool RealKey(const char* keysymName);
    bool HasRealInput();

    QString Error() const { return FError; }
    // The program's output so far (its last lines when long).
    QString Log() const;
    QString HomeDir() const { return FHomeDir; }
    // The own X display ("" without one).
    QString DisplayName() const { return FDisplayName; }
    // The display's real pointer: moves to (x, y) in screen pixels of the display, and
    // clicks `button` there when it is not 0; a key press and release by its X name.
    bool PointerTo(int x, int y, int button = 0);
    bool PressKey(const QString& name);
    // Under a compositor: the pointer out of its output (onto the strip below), so that its
    // next move enters it anew.
    bool PointerAway();
    qint64 Pid() const { return FProcess.processId(); }

private:
    QString FProgram;
    QTemporaryDir FHome;
    QString FHomeDir;
    bool StartDisplay(QString* display, const TOptions& options);
    bool StartHelpers(const TOptions& options, const QProcessEnvironment& env);
    bool Tool(const QStringList& args);
    void* XDisplay(); // the X connection for real input, opened at first use
    void* FX = nullptr;
    void StopDisplay();

    QProcess FDisplay;
    QProcess FWindowManager;
    QProcess FCompositor;
    QString FDisplayName;
    QPoint FAway{-1, -1};
    QProcess FProcess;
    QLocalSocket FSocket;
    QString FError;
    int FNextId = 1;
    QHash<int, QJsonObject> FSent, FReplies;
};
