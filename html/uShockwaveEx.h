#pragma once
// The Flash host: a movie played by the offline Flash emulator (the npm package
// @ruffle-rs/ruffle, installed beside the program by scripts/install-flash-emulator.sh)
// inside a web view of its own, with the properties and methods of the platform's Flash
// control that the course needs.
//
// The movie is read through the virtual file access, given the frame helper
// (html/uSwfMovie.h) and served with a generated page under the course scheme; the
// emulator's own files are served from its folder on disk. Qt 6.4's custom schemes refuse
// the page's fetch(), which the emulator uses for its WebAssembly and for movies, so the
// page routes fetch() of course URLs through XMLHttpRequest, which the scheme serves.
//
// The page reports the movie's frame, frame count and playing state through a web channel
// every 40 ms while they change; the properties answer from that state at once, and every
// command updates it at once too, so a command string that goes to a frame and reads it
// back sees the frame it asked for. Frames are counted from 0, as the platform's control
// counts them. Movies that cannot carry the helper (ActionScript 3, lzma-compressed, older
// than version 6) still play and pause, and their frame is 0.
//
// Mouse: a left press and release raise OnMouseDown, OnMouseUp and OnClick; with
// LockMouseClick set the releases never reach the movie. The right button never reaches
// it (the emulator's own menu never opens); its release opens PopupMenu when one is set.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QTimer;
class QWebChannel;
class QWebEngineView;
class TFlashBridge;
class TFlashPage;

// The emulator's folder (native path); the program folder's "ruffle" by default.
QString FlashEmulatorFolder();
void SetFlashEmulatorFolder(const QString& nativeFolder);
bool FlashEmulatorInstalled();

class TShockwaveFlashEx : public QWidget {
    Q_OBJECT
public:
    explicit TShockwaveFlashEx(QWidget* parent = nullptr);
    ~TShockwaveFlashEx() override;

    // --- mouse ---
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void()> OnClick;
    bool LockMouseClick = false;
    QPointer<QMenu> PopupMenu;

    // --- the platform control's properties and methods ---
    QString Movie() const { return FMovie; }
    // Loads the movie at this virtual path (a problem is shown in the control).
    void SetMovie(const QString& path);
    bool Loop() const { return FLoop; }
    void SetLoop(bool on);
    // The player's own context menu; it never opens here, the flag is kept.
    bool Menu() const { return FMenu; }
    void SetMenu(bool on) { FMenu = on; }
    int FrameNum() const { return Frame; }
    void SetFrameNum(int frame) { GotoFrame(frame); }
    int TotalFrames() const { return Total; }
    bool Playing() const { return FPlaying; }
    void Play();
    void Stop();
    void GotoFrame(int frame);
    int CurrentFrame() const { return Frame; }

    // --- state of the page ---
    // The movie answers frame queries (it carries the helper).
    bool FrameControl() const { return Helper; }
    bool MovieReady() const { return Ready; }
    // The text shown in place of the movie, empty while none is.
    QString Problem() const;
    QWebEngineView* View() const { return FView; }

signals:
    void FSCommand(const QString& command, const QString& args);
    void MovieLoaded();
    void FirstFramePainted();
    void StateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TFlashBridge;
    void ShowProblem(const QString& text);
    void Send(const QString& js);
    void Release();
    void OnState(int frame, int total, bool playing, int seq, bool helper);
    void OnLoaded(int total, bool helper);
    void OnFailed(const QString& message);
    void OnReady();

    QWebEngineView* FView = nullptr;
    TFlashPage* FPage = nullptr;
    QWebChannel* Channel = nullptr;
    TFlashBridge* Bridge = nullptr;
    QLabel* ProblemLabel = nullptr;
    QTimer* LoadWatch = nullptr;

    QString FMovie;
    QString PageUrl, MovieUrl; // their entries in the document store
    bool FLoop = false;
    bool FMenu = false;
    int Frame = 0;
    int Total = 0;
    bool FPlaying = false;
    bool Helper = false;
    bool Ready = false;  // the page's player exists
    bool Loaded = false; // the movie's header is known to the page
    int Seq = 0;         // commands sent; older reports are dropped
    int Generation = 0;  // movies loaded; reports of an earlier page are dropped
    QStringList Queued;  // commands waiting for the page
    bool Pressed = false;
};
