#pragma once
// The test-only control channel of courseplayer-probe. Only that program links this file;
// courseplayer has none of it.
//
// Environment, read by TProbeSession:
//   COURSE_PROBE_SOCKET   name or full path of the local socket to serve (required)
//   COURSE_PROBE_APPDIR   the program folder to use (a course folder: options.txt and
//                         struct_main.txt beside an interface.dat, or loose files only)
//   COURSE_PROBE_TICK_MS  the countdown timer's interval instead of one second
//
// Protocol: one JSON object per line each way. A request is {"cmd": ..., "id": any?}; its
// reply carries the same id, "ok" and either the answer's fields or "error". Every reply
// is sent from the event loop, never from inside a nested one the probe started; a modal
// window's own loop keeps serving requests, so a test can look at it and close it.
//
//   state                       screen, in_test, busy, timer label, seconds_left,
//                               timer_active, the named buttons (visible, enabled, down),
//                               the modal window, visible windows, messages shown,
//                               window_ms (how long the main window took to make), the
//                               focus and the focus ring's control ({name, class, window}),
//                               the open pop-ups' boxes on the screen
//   key {seq}                   a key press and release through the window system's path
//                               (shortcuts first, then the focus widget), e.g. "Ctrl+1"
//   type {text}                 each character a key press and release carrying it
//   widget {name, window?}      a control's box in its window and on the screen, whether it
//                               is shown, enabled, focused, and reached by Tab; its
//                               window's name, its "rect" there and "global" rect
//   click|press|release {name, window?, at_seconds_left?}
//                               mouse events at the control's centre through the window
//                               system's path; with at_seconds_left, right after the tick
//                               that leaves that many seconds (the reply follows then)
//   text                        the html view's visible text, once no load is running
//   painted {name?, window?}    once no load is running and the page has shown two
//                               animation frames (benchmarks' "painted" point); the main
//                               window's page, or that of the html control `name`
//   page_html                   the shown document's markup and its base folder
//   element {selector, index?}  the index-th element matching the CSS selector in the html
//                               view (":focus": the page's focused element), scrolled into
//                               view: its box on the
//                               screen (x, y, w, h in screen pixels; doc_x, doc_y in the
//                               document), its tag, type, element_id,
//                               name, checked state, selected index and option count
//   load {html, base?}          loads a generated document into the html view
//   wait {screen|window, timeout_ms}
//                               until that tutor screen has been shown and nothing is busy,
//                               or that top-level window is shown and exposed
//   accessible {name?, window?} what a screen reader reads of the control (the window when
//                               no name is given): its accessible name, and the names and
//                               values of everything below it ("texts")
//   journal                     the journal file's native path, whether it exists, its text
//   grab {path, window?, screen?}
//                               the main (or named top-level) window to PNG; screen:true
//                               takes it from the screen instead of rendering the widget
//   action {text, at_seconds_left?}
//                               the engine's RunAction with that command text
//   geometry {x, y, w, h}       moves and resizes the main window
//   windows                     every visible top-level window: name, kind, geometry,
//                               frame, minimum size, its screen's area and scale; the
//                               platform; the pointer (below)
//   pointer                     the window the window system's pointer last moved over
//                               and its place there {window, x, y, serial}
//   sleep {ms}                  replies after that long (screenshots let pictures paint)
//   close_modal                 closes the active modal window
//   type {text}                 each character as a key press with its text (any script)
//   search                      the course search window: shown, query, status, whether
//                               the index is ready, the results (text, page), the current
//   find_bar                    the html view's find bar: open, text, status, count
//   marks                       the words the course search marked in the page shown
//   quit                        replies, closes every window and ends the program

#include "util/uDialogs.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QDeadlineTimer;
class QLocalServer;
class THtmlViewer;
class QLocalSocket;
class QWindow;
class TfrmMain;

// Message boxes are recorded and answered at once, so a test never waits on one; modal
// windows built from description files run for real.
class TProbeDialogs final : public dialogs::IDialogs {
public:
    void message(dialogs::MsgKind kind, const QString& text, const QString& title) override;
    int question(const QString& text, const QString& title) override;
    QString openFile(const QString& filter, const QString& title) override;
    QString saveFile(const QString& filter, const QString& defaultName,
                     const QString& title) override;

    QJsonArray Messages;
};

class TProbe : public QObject {
    Q_OBJECT
public:
    TProbe(TfrmMain* main, TProbeDialogs* dialogs);
    ~TProbe() override;
    bool Listen(const QString& name, QString* error);
    qint64 WindowMs = -1; // the main window's constructor, for the state's window_ms

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TArmed;
    void Accept();
    void ReadRequests(QLocalSocket* socket);
    void Handle(QLocalSocket* socket, const QJsonObject& request);
    void Reply(QLocalSocket* socket, const QJsonObject& request, QJsonObject answer);
    void Fail(QLocalSocket* socket, const QJsonObject& request, const QString& error);
    // Runs `fn` from the event loop, replying first, so an action that opens a modal window
    // does not hold the reply back.
    void ReplyThenRun(QLocalSocket* socket, const QJsonObject& request, QJsonObject answer,
                      std::function<void()> fn);

    void Painted(QLocalSocket* socket, const QJsonObject& request, THtmlViewer* viewer,
                 QDeadlineTimer deadline);
    void ElementRect(QLocalSocket* socket, const QJsonObject& request, THtmlViewer* viewer);
    QJsonObject State() const;
    QJsonArray Windows() const;
    QString WindowName(const QWidget* w) const;
    QJsonObject Accessible(QWidget* root) const;
    QWidget* FindWidget(const QString& name, const QString& window) const;
    QWidget* FindWindow(const QString& name) const;
    void Mouse(QWidget* target, const QString& what);
    void ScriptWhenLoaded(QLocalSocket* socket, const QJsonObject& request, const QString& js,
                          std::function<QJsonObject(THtmlViewer*, const QVariant&)> answer);
    QWindow* KeyWindow() const;
    void Key(const QString& seq, QString* error);
    void Type(const QString& text);
    void Tick();
    void CheckWaits();

    QPointer<TfrmMain> Main;
    QObject* MainObject = nullptr; // the same window, compared without a cast
    TProbeDialogs* Dialogs = nullptr;
    std::unique_ptr<QLocalServer> Server;
    std::vector<std::unique_ptr<TArmed>> Armed;
    Qt::MouseButtons Buttons;
    ulong Timestamp = 0;
    QJsonObject Pointer; // the last real pointer move: window, x, y, serial
    int PointerSerial = 0;
};

// What courseplayer-probe's entry adds around the main window.
class TProbeSession {
public:
    // Installs the recording dialogs and applies COURSE_PROBE_APPDIR.
    TProbeSession();
    ~TProbeSession();
    // Applies COURSE_PROBE_TICK_MS and starts serving COURSE_PROBE_SOCKET; false (with the
    // reason on stderr) when the socket cannot be served.
    bool Attach(TfrmMain& main);

private:
    TProbeDialogs FDialogs;
    dialogs::IDialogs* FPrevious = nullptr;
    QElapsedTimer FCreated; // made just before the main window
    std::unique_ptr<TProbe> FProbe;
};
