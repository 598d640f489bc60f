#pragma once
// The HTML viewer: a web engine view that reads every file through the virtual file
// access and behaves like a file viewer for course pages.
//
// - Documents: course pages by virtual name (with "#anchor"), and generated texts with a
//   base folder, both served under the course scheme (see html/uCourseScheme.h).
// - Course pages run no scripts of their own. The viewer's helper scripts (link capture,
//   scrolling, sizes, form controls) run in the application's isolated script world and
//   report link clicks through a web channel, with the target exactly as written.
// - Loading is asynchronous: `DocumentLoaded` tells when a load has finished; scrolling
//   asked for during a load is applied when it finishes. Page queries take a callback
//   that runs from the event loop (never inside the engine's own callback).
// - A history of visited files (newest first, at most 20 by default) with their titles.
//
// Failures: `LoadFromFile` raises EInOutError "Не найден файл (HtmlView): " + name for a
// file the file access does not know, and the document shown stays. Links the viewer
// follows stay inside the course's folders (html/uCourseFolders.h). Links the viewer
// follows itself report that error in the error box.

#include "html/uHtmlHistory.h"
#include "tutor/uFormControl.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class ICourseFiles;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWebChannel;
class QWebEnginePage;
class QWebEngineView;
class QWheelEvent;
class TViewerBridge;
class QKeyEvent;
class TCoursePage;

// One scroll bar of the viewer, in the platform's terms: positions run from Min to
// Max - page, where the page is LargeChange + 25 (the view's extent).
struct RScrollRange {
    int Min = 0;
    int Max = 0;
    int Position = 0;
    int SmallChange = 16;
    int LargeChange = 0;
};

// Which scroll bars a page needs: the engine's rule for a viewport that scrolls on
// overflow, where a vertical bar takes `room.width()` at the right edge and a horizontal one
// `room.height()` at the bottom (a page as wide as the view beside the vertical bar needs
// no horizontal one).
struct RScrollBars {
    bool Horizontal = false;
    bool Vertical = false;
};
RScrollBars NeededScrollBars(QSize document, QSize view, QSize room);

class THtmlViewer : public QWidget {
    Q_OBJECT
public:
    explicit THtmlViewer(QWidget* parent = nullptr, ICourseFiles* files = nullptr);
    ~THtmlViewer() override;

    // --- documents ---
    void LoadFromFile(const QString& nameAndAnchor);
    // Relative names resolve against `baseFolder` (Windows form); "" means no base: the
    // archive folder, where relative virtual names are looked up first.
    void LoadFromString(const QString& html, const QString& baseFolder = {});
    void LoadStrings(const QStringList& lines);
    // Bytes as a course file holds them (charset by mark, declaration, windows-1251).
    void LoadFromBuffer(const QByteArray& bytes, const QString& baseFolder = {});
    // Full name of the file shown; "" for a generated document.
    QString CurrentFile() const { return FCurrentFile; }
    // The folder relative names of the shown document resolve against.
    QString DocumentFolder() const;
    QString DocumentTitle() const { return FTitle; }
    bool IsLoading() const { return Loading; }
    // Runs `fn` from the event loop once no load is in progress.
    void WhenLoaded(std::function<void()> fn);
    // Follows a link target the way an unhandled link is followed.
    void FollowLink(const QString& target);

    // --- zoom: the learner's (Ctrl+plus, Ctrl+minus, Ctrl+0 in the view; kept per course
    // and shared by every view) times the system's text scale ---
    double Zoom() const;
    static int UserZoom();
    static void SetUserZoom(int percent);

    // --- positions (device-independent pixels; clipped to the document) ---
    int Position() const { return int(Scroll.y()); }
    void SetPosition(int y) { SetScroll(HScrollPos(), y); }
    int HScrollPos() const { return int(Scroll.x()); }
    int VScrollPos() const { return int(Scroll.y()); }
    void SetHScrollPos(int x) { SetScroll(x, VScrollPos()); }
    void SetVScrollPos(int y) { SetScroll(HScrollPos(), y); }
    void SetScroll(int x, int y);
    QSize DocumentSize() const; // in the view's pixels, at any scale and zoom
    RScrollRange HRange() const;
    RScrollRange VRange() const;
    // The room the page leaves at its right edge when taller than the view and at its
    // bottom when wider (0 by default: none), decided by the engine in the page's one
    // layout; the owner draws its own bars over it.
    void SetBarRoom(QSize room);
    QSize BarRoom() const { return FBarRoom; }
    // The part of the view the page is shown in: the view less the room of the bars the
    // document needs.
    QSize ViewportSize() const;
    bool ScrollToAnchor(const QString& anchor); // async; false only when nothing is shown

    // --- history ---
    const THtmlHistory& History() const { return FHistory; }
    int HistoryIndex() const { return FHistory.Index(); }
    void SetHistoryIndex(int index);
    int HistoryMaxCount() const { return FHistory.MaxCount(); }
    void SetHistoryMaxCount(int n) { FHistory.SetMaxCount(n); }
    QString HistoryTitle(int i) const;

    // --- appearance and selection ---
    void SetDefBackground(const QColor& c);
    QColor DefBackground() const { return FBackground; }
    void SetDefFontName(const QString& name);
    void SetDefFontSize(int points);
    void SetNoSelect(bool on);
    bool NoSelect() const { return FNoSelect; }
    void CopyToClipboard();
    void SelectAll();
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const { return FMenu; }

    // --- page state (asynchronous) ---
    void ReadFormControls(std::function<void(const TFormControls&)> done);
    // Gives the controls, in page order, the checked, selected and text states of
    // `states`; entries past the page's controls are ignored.
    void FillFormControls(const TFormControls& states, std::function<void()> done = {});
    // Runs `js` in the isolated world; `done` gets its result from the event loop.
    void RunHelperScript(const QString& js, std::function<void(const QVariant&)> done = {});
    // The visible text of the document (for tests and the tutor's checks).
    void ReadText(std::function<void(const QString&)> done);

    QWebEngineView* WebView() const { return View; }
    QWebEnginePage* WebPage() const;
    // The URL the engine shows for the current document.
    QUrl CurrentUrl() const { return FUrl; }

    // Events for the owning control. The click handler gets the link's target as written
    // and sets `handled` to keep the viewer from following it.
    std::function<void(const QString& target, bool& handled)> OnHotSpotClick;
    // The pointer moved onto a link (its target as written) or off links ("").
    std::function<void(const QString& target)> OnHotSpotCovered;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QWheelEvent*)> OnMouseWheel;
    std::function<void(QKeyEvent*, bool press)> OnKey;

signals:
    void DocumentLoaded(bool ok);
    // How far the running load has come, 0..100.
    void LoadProgress(int percent);
    void HistoryChanged();
    void ScrollChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double EnginePixels() const;
    void ApplyZoom();
    void MeasureContents();
    QSizeF PageContents(const QVariantMap& state) const;
    bool ZoomKey(const QKeyEvent* key);
    friend class TViewerBridge;
    struct RPending {
        QUrl Url;
        QString Anchor;
        int RestorePosition = -1; // >= 0: go there instead of the top
        bool InHistory = false;   // the load changes the history's current entry
        int ScrollX = -1;         // scrolling asked for while the load ran
        int ScrollY = -1;
        int Serial = 0;        // the load's number, which the page's answer names
        bool Finished = false; // the engine has reported the load a success
        QVariant PageState;    // what the page's own after-load step gave, once it has
        bool Started = false;  // the engine said it started this load
        int Reissued = 0;      // times asked again after the engine dropped it
    };
    void LinkClicked(const QString& target);
    void Navigate(const QUrl& url, const QString& anchor, int restorePosition, bool inHistory);
    void ShowFile(const QString& source, const QString& name, const QString& anchor,
                  int restorePosition);
    void ShowPicture(const QString& path, int restorePosition);
    void VisitCurrent(const QString& name, const QString& source, bool picture);
    void LoadFinished(bool ok);
    void ReissueLoad();
    void AfterLoadStep(const QUrl& expected, int attempt);
    void PageLoaded(int serial, const QVariant& state);
    void FinishLoad(bool ok, const QVariant& state);
    void ReleaseStored(const QUrl& keep);
    void ApplyState(const QVariant& state);
    void ApplyScrollState(int asked, const QVariant& state);
    void VisitAnchor();
    void RememberPosition();
    void WatchChild(QObject* child);
    void PopupShown(QWidget* popup, bool shown);
    void ApplyFont();
    void ApplyBarRoom();

    ICourseFiles& Files;
    QWebEngineView* View = nullptr;
    TCoursePage* Page = nullptr;
    QWebChannel* Channel = nullptr;
    TViewerBridge* Bridge = nullptr;
    QMenu* FMenu = nullptr;
    QPointer<QWidget> FPopup; // the open list of a drop-down in the page

    QString FCurrentFile;
    QString FBaseFolder; // of a generated document
    QString FTitle;
    QUrl FUrl;
    QUrl FStoredUrl; // the store entry of the shown document, released on the next load
    THtmlHistory FHistory;
    bool Loading = false;
    RPending Pending;
    int LoadSerial = 0;
    QPointF Scroll;
    int ScrollAsked = 0;       // scrolls asked of the page
    int ScrollAnswered = 0;    // the last one it has answered
    QList<QPointF> StaleSteps; // positions of answered steps the engine may still report
    QSizeF Contents;
    std::vector<std::function<void()>> AfterLoad;

    QColor FBackground = Qt::white;
    QString FFontName;
    int FFontSize = 0;
    bool FNoSelect = false;
    QSize FBarRoom;
    QString FBarsSource;          // the bars' script in the page's collection
    bool BarsAskedInLoad = false; // changed while a load ran: its document may lack it
};
