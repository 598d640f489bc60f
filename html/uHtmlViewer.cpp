// The HTML viewer over the web engine.
#include "html/uHtmlViewer.h"

#include "controls/skFocusRing.h"
#include "html/uCourseFolders.h"
#include "html/uCourseScheme.h"
#include "html/uCourseUrl.h"
#include "html/uLinkRules.h"
#include "html/uPageZoom.h"
#include "html/uViewerScripts.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uTextEncoding.h"

#include <QChildEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>
#include <cmath>

// Receives the helper script's calls; work is queued so that nothing modal runs inside
// the channel's delivery.
class TViewerBridge : public QObject {
    Q_OBJECT
    // What the next document's after-load step needs (serial, anchor, restore, noSelect):
    // the page reads it when its channel opens and runs the step at its own load event, so
    // no round trip follows the engine's report of the load.
    Q_PROPERTY(QVariantMap pending READ pending NOTIFY pendingChanged)
public:
    explicit TViewerBridge(THtmlViewer* viewer) : QObject(viewer), Viewer(viewer) {}
    QVariantMap pending() const { return Pending; }
    void SetPending(const QVariantMap& p) {
        Pending = p;
        emit pendingChanged();
    }
signals:
    void pendingChanged();
public slots:
    void loaded(int serial, const QVariantMap& state) {
        QPointer<THtmlViewer> v(Viewer);
        QTimer::singleShot(0, Viewer, [v, serial, state] {
            if (v)
                v->PageLoaded(serial, state);
        });
    }

    void linkClicked(const QString& href) {
        QPointer<THtmlViewer> v(Viewer);
        QTimer::singleShot(0, Viewer, [v, href] {
            if (v)
                v->LinkClicked(href);
        });
    }

    void linkHovered(const QString& href) {
        QPointer<THtmlViewer> v(Viewer);
        QTimer::singleShot(0, Viewer, [v, href] {
            if (v && v->OnHotSpotCovered)
                v->OnHotSpotCovered(href);
        });
    }

private:
    THtmlViewer* Viewer;
    QVariantMap Pending;
};

// Navigates only where the viewer sends it: its own loads in the main frame, course URLs
// in frames. Everything else (links, forms, refreshes to elsewhere) is refused.
class TCoursePage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl Expected;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (url.scheme() != QLatin1String(courseurl::kScheme))
            return false;
        if (!isMainFrame)
            return type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted;
        return Expected.isValid() && courseurl::Key(url) == courseurl::Key(Expected);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

namespace {

// Times a load the engine dropped or stopped on its own is asked for again.
constexpr int kMaxReissues = 3;

QString folderOf(const QString& name) {
    return linkrules::ExtractFilePath(name);
}

QString notFound(const QString& name) {
    return QStringLiteral("Не найден файл (HtmlView): ") + hostfs::displayPath(name);
}

QString jsString(const QString& s) {
    // A JSON array's single element is a valid JavaScript string literal.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// Every live view, so a zoom step reaches all of them.
std::vector<THtmlViewer*>& LiveViewers() {
    static std::vector<THtmlViewer*> all;
    return all;
}

// The learner's zoom of the course shown (read again when another course is).
int& UserZoomPercent() {
    static QString folder;
    static int percent = pagezoom::kDefaultPercent;
    if (folder.isNull() || folder != AppDir()) {
        folder = AppDir();
        percent = pagezoom::Stored(folder);
    }
    return percent;
}

} // namespace

THtmlViewer::THtmlViewer(QWidget* parent, ICourseFiles* files)
    : QWidget(parent), Files(files ? *files : PackCourseFiles()) {
    StartMark("viewer");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    View = new QWebEngineView(this);
    Page = new TCoursePage(CourseProfile(), this);
    Page->setBackgroundColor(FBackground);
    // The engine's bars reserve the room the owner's bars are drawn over (ApplyBarRoom).
    Page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    View->setPage(Page);
    View->setContextMenuPolicy(Qt::NoContextMenu);
    View->setAcceptDrops(false);
    // A page without a focusable element shows no focus of its own.
    TSkFocusRing::Want(this);
    layout->addWidget(View);
    setFocusProxy(View);

    Bridge = new TViewerBridge(this);
    Channel = new QWebChannel(this);
    Channel->registerObject(QStringLiteral("courseBridge"), Bridge);
    Page->setWebChannel(Channel, QWebEngineScript::ApplicationWorld);

    QWebEngineScript helper;
    helper.setName(QStringLiteral("course-helper"));
    helper.setSourceCode(viewerscripts::HelperSource());
    helper.setWorldId(QWebEngineScript::ApplicationWorld);
    helper.setInjectionPoint(QWebEngineScript::DocumentCreation);
    helper.setRunsOnSubFrames(false);
    Page->scripts().insert(helper);

    connect(Page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& i) {
        qCDebug(lcHtml) << "loading" << int(i.status()) << i.url() << "waiting for"
                        << (Loading ? Pending.Url : QUrl());
        if (!Loading)
            return;
        if (courseurl::Key(i.url()) != courseurl::Key(Pending.Url)) {
            // A superseded load that was already committing went on to its end, and the
            // engine dropped the loads asked for meanwhile without a word: ask for ours
            // again.
            const bool committed = i.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
                                   i.status() == QWebEngineLoadingInfo::LoadFailedStatus;
            if (committed && !Pending.Started && Pending.Reissued < kMaxReissues)
                ReissueLoad();
            return;
        }
        switch (i.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            Pending.Started = true;
            StartMark("load started");
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            LoadFinished(true);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            LoadFinished(false);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // Stopped by nothing of ours (a newer load of ours has another address).
            Pending.Started = false;
            if (Pending.Reissued < kMaxReissues)
                ReissueLoad();
            else
                LoadFinished(false);
            break;
        }
    });
    connect(Page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (Loading)
            emit LoadProgress(percent);
    });
    // While a drop-down's list is open the page reports the list's size and scroll position
    // through these signals, not the document's. Taking them would hide the scroll bars and
    // resize the view, and the engine closes the list when its view is resized.
    connect(Page, &QWebEnginePage::scrollPositionChanged, this, [this](const QPointF& p) {
        if (ScrollAnswered != ScrollAsked || FPopup)
            return; // a step on the way to a scroll still asked for; its answer comes
        const QPointF at = p / EnginePixels();
        // The engine's report of a step answered before the newest arrives late.
        for (const QPointF& step : StaleSteps)
            if (std::abs(step.x() - at.x()) < 0.5 && std::abs(step.y() - at.y()) < 0.5)
                return;
        StaleSteps.clear();
        Scroll = at;
        emit ScrollChanged();
    });
    connect(Page, &QWebEnginePage::contentsSizeChanged, this, [this](const QSizeF& s) {
        if (FPopup)
            return;
        Contents = s / EnginePixels();
        emit ScrollChanged();
        MeasureContents();
    });
    View->installEventFilter(this);
    for (QObject* child : View->children())
        WatchChild(child);
    LiveViewers().push_back(this);
    ApplyZoom();
    StartMark("viewer made");
}

RScrollBars NeededScrollBars(QSize document, QSize view, QSize room) {
    RScrollBars b;
    b.Vertical = document.height() > view.height();
    b.Horizontal = document.width() > view.width() - (b.Vertical ? room.width() : 0);
    if (b.Horizontal && !b.Vertical)
        b.Vertical = document.height() > view.height() - room.height();
    return b;
}

THtmlViewer::~THtmlViewer() {
    std::erase(LiveViewers(), this);
    ReleaseStored({});
    delete View;
    View = nullptr;
    delete Page;
    Page = nullptr;
}

QWebEnginePage* THtmlViewer::WebPage() const {
    return Page;
}

// --- documents -----------------------------------------------------------------------

void THtmlViewer::LoadFromFile(const QString& nameAndAnchor) {
    const qsizetype hash = nameAndAnchor.indexOf(u'#');
    const QString file = hash < 0 ? nameAndAnchor : nameAndAnchor.left(hash);
    const QString anchor = hash < 0 ? QString() : nameAndAnchor.mid(hash + 1);
    if (!Files.Exists(file))
        throw EInOutError(notFound(file));
    QString name = ExpandRelativePath(file, folderOf(FCurrentFile));
    if (!Files.Exists(name))
        name = ExpandRelativePath(file, AppDir());
    const bool same = !FCurrentFile.isEmpty() && AnsiSameText(name, FCurrentFile);
    RememberPosition();
    const int keep = same ? Position() : -1;
    if (!same)
        VisitCurrent(name, file, false);
    else if (auto* e = FHistory.Current())
        e->Source = file;
    ShowFile(file, name, anchor, keep);
}

void THtmlViewer::VisitCurrent(const QString& name, const QString& source, bool picture) {
    RHistoryEntry e;
    e.Name = name;
    e.Source = source;
    e.Picture = picture;
    FHistory.Visit(e);
}

void THtmlViewer::ShowFile(const QString& source, const QString& name, const QString& anchor,
                           int restorePosition) {
    QByteArray bytes = Files.Read(source);
    const QByteArray mime = courseurl::MimeFor(name, bytes);
    if (courseurl::IsHtmlName(name))
        bytes =
            courseurl::RewriteAbsoluteSources(bytes, courseurl::DetectCharset(bytes, true, false));
    const QUrl url = courseurl::FromPath(name);
    CourseDocuments().Put(url, bytes, mime);
    FCurrentFile = name;
    FBaseFolder.clear();
    Navigate(url, anchor, restorePosition, true);
}

void THtmlViewer::ShowPicture(const QString& path, int restorePosition) {
    const QString html = QStringLiteral("<img src=\"") + path + QStringLiteral("\">");
    const QUrl url = CourseDocuments().PutGenerated(folderOf(path), html);
    FCurrentFile = path;
    FBaseFolder.clear();
    Navigate(url, {}, restorePosition, true);
}

void THtmlViewer::LoadFromString(const QString& html, const QString& baseFolder) {
    const QString base = courseurl::AbsoluteVirtualPath(baseFolder);
    const QUrl url = CourseDocuments().PutGenerated(base, html);
    FCurrentFile.clear();
    FBaseFolder = base;
    Navigate(url, {}, -1, false);
}

void THtmlViewer::LoadStrings(const QStringList& lines) {
    LoadFromString(lines.join(QStringLiteral("\r\n")), {});
}

void THtmlViewer::LoadFromBuffer(const QByteArray& bytes, const QString& baseFolder) {
    LoadFromString(coursetext::Decode(bytes, coursetext::TKind::Html), baseFolder);
}

QString THtmlViewer::DocumentFolder() const {
    return FCurrentFile.isEmpty() ? FBaseFolder : folderOf(FCurrentFile);
}

void THtmlViewer::Navigate(const QUrl& url, const QString& anchor, int restorePosition,
                           bool inHistory) {
    // A load still running is superseded: its document will never be shown.
    if (Loading && courseurl::Key(Pending.Url) != courseurl::Key(url) &&
        courseurl::Key(Pending.Url) != courseurl::Key(FStoredUrl))
        CourseDocuments().Remove(Pending.Url);
    qCDebug(lcHtml) << "load" << url << "superseding" << (Loading ? Pending.Url : QUrl());
    Pending = RPending{};
    Pending.Url = url;
    Pending.Anchor = anchor;
    Pending.RestorePosition = restorePosition;
    Pending.InHistory = inHistory;
    Pending.Serial = ++LoadSerial;
    Bridge->SetPending({{QStringLiteral("serial"), Pending.Serial},
                        {QStringLiteral("anchor"), anchor},
                        {QStringLiteral("restore"), restorePosition},
                        {QStringLiteral("noSelect"), FNoSelect}});
    Loading = true;
    FUrl = url;
    Page->Expected = url;
    StartMark("load asked");
    Page->load(url);
}

void THtmlViewer::ReissueLoad() {
    ++Pending.Reissued;
    qCDebug(lcHtml) << "load asked again:" << Pending.Url;
    Page->load(Pending.Url);
}

void THtmlViewer::LoadFinished(bool ok) {
    StartMark("load finished");
    if (!ok) {
        qCWarning(lcHtml) << "page did not load:" << Pending.Url;
        FinishLoad(false, {});
        return;
    }
    Pending.Finished = true;
    if (Pending.PageState.isValid()) {
        FinishLoad(true, Pending.PageState);
        return;
    }
    // The page's own answer is usually on its way; without it (a helper that is not in the
    // document yet) the step is asked for.
    const QUrl expected = Pending.Url;
    const int serial = Pending.Serial;
    QTimer::singleShot(30, this, [this, expected, serial] {
        if (Loading && Pending.Serial == serial)
            AfterLoadStep(expected, 0);
    });
}

// The page ran its after-load step at its load event with what Navigate gave it; it holds
// unless an anchor, position or selection rule was asked for since.
void THtmlViewer::PageLoaded(int serial, const QVariant& state) {
    if (!Loading || serial != Pending.Serial || state.toMap().isEmpty())
        return;
    const QVariantMap sent = Bridge->pending();
    if (sent.value(QStringLiteral("anchor")).toString() != Pending.Anchor ||
        sent.value(QStringLiteral("restore")).toInt() != Pending.RestorePosition ||
        sent.value(QStringLiteral("noSelect")).toBool() != FNoSelect)
        return;
    Pending.PageState = state;
    StartMark("page's load event");
    if (Pending.Finished)
        FinishLoad(true, state);
}

// The view's after-load step in the new document. Right after a load that replaced one
// still in progress, the helper may not be in the new document yet: then ask again shortly.
void THtmlViewer::AfterLoadStep(const QUrl& expected, int attempt) {
    const QString js = QStringLiteral("window.__course ? __course.afterLoad(%1, %2, %3) : null")
                           .arg(jsString(Pending.Anchor))
                           .arg(Pending.RestorePosition)
                           .arg(FNoSelect ? "true" : "false");
    RunHelperScript(js, [this, expected, attempt](const QVariant& state) {
        if (!Loading || Pending.Url != expected)
            return;
        if (state.toMap().isEmpty() && attempt < 50) {
            QTimer::singleShot(10, this, [this, expected, attempt] {
                if (Loading && Pending.Url == expected)
                    AfterLoadStep(expected, attempt + 1);
            });
            return;
        }
        FinishLoad(true, state);
    });
}

void THtmlViewer::ApplyState(const QVariant& state) {
    const QVariantMap m = state.toMap();
    if (m.isEmpty())
        return;
    // The page answers in its CSS pixels; the view's are as many times larger as it zooms.
    const double zoom = Page->zoomFactor();
    Scroll =
        QPointF(m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble()) *
        zoom;
    Contents = PageContents(m);
    if (m.contains(QStringLiteral("title")))
        FTitle = m.value(QStringLiteral("title")).toString();
}

void THtmlViewer::FinishLoad(bool ok, const QVariant& state) {
    const RPending done = Pending;
    StartMark("load done");
    Loading = false;
    ScrollAnswered = ScrollAsked; // what was asked of the old document is answered by the new
    StaleSteps.clear();

    FTitle.clear();
    ApplyState(state);
    if (BarsAskedInLoad) { // the new document may have been created with the old room
        BarsAskedInLoad = false;
        RunHelperScript(FBarsSource);
    }
    ApplyZoom(); // a new document may start at the engine's own zoom
    MeasureContents();
    ReleaseStored(done.Url);
    FStoredUrl = done.Url;
    if (done.ScrollX >= 0 || done.ScrollY >= 0)
        SetScroll(done.ScrollX >= 0 ? done.ScrollX : HScrollPos(),
                  done.ScrollY >= 0 ? done.ScrollY : VScrollPos());
    if (done.InHistory) {
        FHistory.SetTitle(FHistory.Index(), FTitle);
        emit HistoryChanged();
    }
    emit ScrollChanged();
    auto callbacks = std::move(AfterLoad);
    AfterLoad.clear();
    for (auto& fn : callbacks)
        fn();
    emit DocumentLoaded(ok);
}

void THtmlViewer::ReleaseStored(const QUrl& keep) {
    if (FStoredUrl.isValid() && courseurl::Key(FStoredUrl) != courseurl::Key(keep))
        CourseDocuments().Remove(FStoredUrl);
    FStoredUrl = QUrl();
}

void THtmlViewer::WhenLoaded(std::function<void()> fn) {
    if (Loading) {
        AfterLoad.push_back(std::move(fn));
        return;
    }
    QTimer::singleShot(0, this, std::move(fn));
}

// --- links ---------------------------------------------------------------------------

void THtmlViewer::LinkClicked(const QString& target) {
    bool handled = false;
    try {
        if (OnHotSpotClick)
            OnHotSpotClick(target, handled);
        if (!handled)
            FollowLink(target);
    } catch (const EInOutError& e) {
        dialogs::ShowError(e.text());
    } catch (const std::exception& e) {
        dialogs::ShowError(QString::fromStdString(e.what()));
    }
}

void THtmlViewer::FollowLink(const QString& target) {
    const linkrules::RLinkTarget t = linkrules::ClassifyLink(target);
    switch (linkrules::FollowKind(target)) {
    case linkrules::TFollowKind::None:
        return;
    case linkrules::TFollowKind::Anchor:
        if (!FCurrentFile.isEmpty())
            VisitAnchor();
        ScrollToAnchor(t.Anchor);
        return;
    case linkrules::TFollowKind::Page: {
        const QString abs = ExpandRelativePath(t.File, DocumentFolder());
        // Outside the course a page is not there for a link, like a picture it names.
        if (!coursefolders::Inside(abs)) {
            dialogs::ShowError(notFound(abs));
            return;
        }
        if (!FCurrentFile.isEmpty() && AnsiSameText(abs, FCurrentFile)) {
            if (!t.Anchor.isEmpty()) {
                VisitAnchor();
                ScrollToAnchor(t.Anchor);
            }
            return;
        }
        try {
            LoadFromFile(t.Anchor.isEmpty() ? abs : abs + u'#' + t.Anchor);
        } catch (const EInOutError& e) {
            dialogs::ShowError(e.text());
        }
        return;
    }
    case linkrules::TFollowKind::Picture: {
        const QString path = ExpandRelativePath(t.File, DocumentFolder());
        if (!coursefolders::Inside(path)) {
            dialogs::ShowError(notFound(path));
            return;
        }
        RememberPosition();
        VisitCurrent(path, path, true);
        ShowPicture(path, -1);
        return;
    }
    }
}

// A move to an anchor of the shown file: the position left behind goes into the history
// and the file enters it again as the newest entry.
void THtmlViewer::VisitAnchor() {
    RememberPosition();
    const RHistoryEntry* cur = FHistory.Current();
    VisitCurrent(FCurrentFile, cur ? cur->Source : FCurrentFile, false);
    FHistory.SetTitle(FHistory.Index(), FTitle);
    emit HistoryChanged();
}

// --- positions -----------------------------------------------------------------------

// The document's size in the view's pixels from the page's measure (CSS pixels). A page
// never measures less than its viewport, so one that fitted the viewport it was measured
// in fits the view as it is now: measured a moment before a bar narrowed the view, it
// would keep a bar needed for nothing (a page that no longer fits reflows and says so).
QSizeF THtmlViewer::PageContents(const QVariantMap& m) const {
    const double zoom = Page->zoomFactor();
    double w = m.value(QStringLiteral("w")).toDouble();
    double h = m.value(QStringLiteral("h")).toDouble();
    if (m.contains(QStringLiteral("iw")) && w <= m.value(QStringLiteral("iw")).toDouble())
        w = std::min(w, View->width() / zoom);
    if (m.contains(QStringLiteral("ih")) && h <= m.value(QStringLiteral("ih")).toDouble())
        h = std::min(h, View->height() / zoom);
    return QSizeF(w, h) * zoom;
}

// The page's own measure of its size, asked for after every change: the engine's signal
// and the answer of a load's last step may each have been taken before the other.
void THtmlViewer::MeasureContents() {
    RunHelperScript(QStringLiteral("window.__course ? __course.state() : null"),
                    [this](const QVariant& state) {
                        const QVariantMap m = state.toMap();
                        if (Loading || m.isEmpty())
                            return;
                        const QSizeF page = PageContents(m);
                        if (page == Contents)
                            return;
                        Contents = page;
                        emit ScrollChanged();
                    });
}

double THtmlViewer::Zoom() const {
    return Page->zoomFactor();
}

int THtmlViewer::UserZoom() {
    return UserZoomPercent();
}

void THtmlViewer::SetUserZoom(int percent) {
    if (percent == UserZoomPercent())
        return;
    UserZoomPercent() = percent;
    pagezoom::Store(AppDir(), percent);
    for (THtmlViewer* v : LiveViewers())
        v->ApplyZoom();
}

void THtmlViewer::ApplyZoom() {
    const double zoom = pagezoom::TextScale(View->logicalDpiY()) * UserZoomPercent() / 100.0;
    if (std::abs(Page->zoomFactor() - zoom) < 1e-6) {
        ApplyBarRoom();
        return;
    }
    Page->setZoomFactor(std::clamp(zoom, 0.25, 5.0));
    ApplyBarRoom(); // the bars' room counts the view's pixels, the sheet the page's
    // The position and size in the view's pixels change with the zoom; ask the page again.
    RunHelperScript(
        QStringLiteral("window.__course ? __course.state() : null"),
        [this, asked = ++ScrollAsked](const QVariant& state) { ApplyScrollState(asked, state); });
}

bool THtmlViewer::ZoomKey(const QKeyEvent* key) {
    if (!(key->modifiers() & Qt::ControlModifier) ||
        (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (key->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        SetUserZoom(pagezoom::Step(UserZoom(), +1));
        return true;
    case Qt::Key_Minus:
        SetUserZoom(pagezoom::Step(UserZoom(), -1));
        return true;
    case Qt::Key_0:
        SetUserZoom(pagezoom::kDefaultPercent);
        return true;
    default:
        return false;
    }
}

// The engine's scroll and size signals count device pixels (the view's pixels times the
// screen's scale), while its page and the view count the view's own.
double THtmlViewer::EnginePixels() const {
    const double ratio = View ? View->devicePixelRatioF() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

QSize THtmlViewer::DocumentSize() const {
    // Nearest, not up: at a fractional scale the engine's device pixels give a page as wide
    // as the view a fraction more than the view (627.33 beside 627), and no bar is needed.
    return QSize(qRound(Contents.width()), qRound(Contents.height()));
}

RScrollRange THtmlViewer::HRange() const {
    RScrollRange r;
    r.Max = DocumentSize().width();
    r.Position = HScrollPos();
    r.LargeChange = std::max(0, ViewportSize().width() - 25);
    return r;
}

RScrollRange THtmlViewer::VRange() const {
    RScrollRange r;
    r.Max = DocumentSize().height();
    r.Position = VScrollPos();
    r.LargeChange = std::max(0, ViewportSize().height() - 25);
    return r;
}

QSize THtmlViewer::ViewportSize() const {
    const QSize view = View->size();
    const RScrollBars b = NeededScrollBars(DocumentSize(), view, FBarRoom);
    return QSize(std::max(0, view.width() - (b.Vertical ? FBarRoom.width() : 0)),
                 std::max(0, view.height() - (b.Horizontal ? FBarRoom.height() : 0)));
}

void THtmlViewer::SetBarRoom(QSize room) {
    if (room == FBarRoom)
        return;
    FBarRoom = room;
    ApplyBarRoom();
    emit ScrollChanged();
}

// The engine's own bars stay, for the room they take, and a sheet there from each
// document's creation makes them invisible: a page that overflows is laid out once, beside
// them, as in a bare view. The room of a skinned bar that is not allowed is none.
void THtmlViewer::ApplyBarRoom() {
    const double zoom = Page->zoomFactor();
    const double ratio = EnginePixels();
    // The engine cuts a bar's thickness down to whole device pixels.
    const auto css = [&](int px) {
        return px > 0 ? (std::round(px * ratio) + 0.5) / (ratio * zoom) : 0.0;
    };
    const QString source = viewerscripts::BarsSource(css(FBarRoom.width()), css(FBarRoom.height()));
    if (source == FBarsSource)
        return;
    FBarsSource = source;
    const QString name = QStringLiteral("course-bars");
    for (const QWebEngineScript& old : Page->scripts().find(name))
        Page->scripts().remove(old);
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    Page->scripts().insert(script);
    if (FUrl.isValid())
        RunHelperScript(source);
    BarsAskedInLoad = Loading;
}

void THtmlViewer::SetScroll(int x, int y) {
    if (Loading) {
        Pending.ScrollX = x;
        Pending.ScrollY = y;
        return;
    }
    const QSize doc = DocumentSize();
    const QSize shown = ViewportSize();
    x = std::clamp(x, 0, std::max(0, doc.width() - shown.width()));
    y = std::clamp(y, 0, std::max(0, doc.height() - shown.height()));
    if (QPointF(x, y) == Scroll)
        return;
    Scroll = QPointF(x, y);
    const double zoom = Page->zoomFactor();
    RunHelperScript(
        QStringLiteral("window.__course ? __course.scrollTo(%1, %2) : null")
            .arg(x / zoom)
            .arg(y / zoom),
        [this, asked = ++ScrollAsked](const QVariant& state) { ApplyScrollState(asked, state); });
    emit ScrollChanged();
}

bool THtmlViewer::ScrollToAnchor(const QString& anchor) {
    if (Loading) {
        Pending.Anchor = anchor;
        return true;
    }
    if (!FUrl.isValid())
        return false;
    RunHelperScript(
        QStringLiteral("window.__course ? __course.scrollToAnchor(%1) : null")
            .arg(jsString(anchor)),
        [this, asked = ++ScrollAsked](const QVariant& state) { ApplyScrollState(asked, state); });
    return true;
}

// The page's answer to scroll number `asked`: its position and size; the title stays the
// loaded one. Answers to scrolls asked for since are on their way, and an older position
// would take a drag step back.
void THtmlViewer::ApplyScrollState(int asked, const QVariant& state) {
    ScrollAnswered = std::max(ScrollAnswered, asked);
    if (!Loading && asked != ScrollAsked && StaleSteps.size() < 64) {
        const QVariantMap m = state.toMap();
        StaleSteps.push_back(QPointF(m.value(QStringLiteral("x")).toDouble(),
                                     m.value(QStringLiteral("y")).toDouble()));
    }
    if (Loading || asked != ScrollAsked)
        return;
    const QString title = FTitle;
    ApplyState(state);
    FTitle = title;
    StaleSteps.removeIf([this](const QPointF& step) {
        return std::abs(step.x() - Scroll.x()) < 0.5 && std::abs(step.y() - Scroll.y()) < 0.5;
    });
    emit ScrollChanged();
}

void THtmlViewer::RememberPosition() {
    if (const RHistoryEntry* e = FHistory.Current())
        if (!FCurrentFile.isEmpty() && AnsiSameText(e->Name, FCurrentFile))
            FHistory.SetPosition(FHistory.Index(), Position());
}

// --- history -------------------------------------------------------------------------

void THtmlViewer::SetHistoryIndex(int index) {
    // The current entry again only brings it back over a generated document.
    if (!FHistory.IsValid(index) || (index == FHistory.Index() && !FCurrentFile.isEmpty()))
        return;
    const RHistoryEntry e = FHistory.Item(index);
    if (!e.Picture && !Files.Exists(e.Source))
        throw EInOutError(notFound(e.Source));
    RememberPosition();
    FHistory.SetIndex(index);
    if (!e.Picture && !FCurrentFile.isEmpty() && AnsiSameText(e.Name, FCurrentFile)) {
        SetPosition(e.Position);
        emit HistoryChanged();
        return;
    }
    if (e.Picture)
        ShowPicture(e.Name, e.Position);
    else
        ShowFile(e.Source, e.Name, {}, e.Position);
}

QString THtmlViewer::HistoryTitle(int i) const {
    return FHistory.IsValid(i) ? FHistory.Item(i).Title : QString();
}

// --- appearance ----------------------------------------------------------------------

void THtmlViewer::SetDefBackground(const QColor& c) {
    FBackground = c;
    Page->setBackgroundColor(c);
}

void THtmlViewer::SetDefFontName(const QString& name) {
    FFontName = name;
    ApplyFont();
}

void THtmlViewer::SetDefFontSize(int points) {
    FFontSize = points;
    ApplyFont();
}

void THtmlViewer::ApplyFont() {
    QWebEngineSettings* s = Page->settings();
    if (!FFontName.isEmpty()) {
        s->setFontFamily(QWebEngineSettings::StandardFont, FFontName);
        s->setFontFamily(QWebEngineSettings::SerifFont, FFontName);
        s->setFontFamily(QWebEngineSettings::SansSerifFont, FFontName);
    }
    if (FFontSize > 0)
        s->setFontSize(QWebEngineSettings::DefaultFontSize,
                       int(std::lround(FFontSize * 96.0 / 72.0)));
}

void THtmlViewer::SetNoSelect(bool on) {
    // Also in the next documents from their creation on.
    const QString name = QStringLiteral("course-noselect");
    if (on != FNoSelect)
        for (const QWebEngineScript& old : Page->scripts().find(name))
            Page->scripts().remove(old);
    if (on && on != FNoSelect) {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(viewerscripts::NoSelectAtCreationSource());
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(false);
        Page->scripts().insert(script);
    }
    FNoSelect = on;
    if (!Loading && FUrl.isValid())
        RunHelperScript(QStringLiteral("window.__course && __course.setNoSelect(%1)")
                            .arg(on ? "true" : "false"));
}

// Both through the helper, so they work whether or not the view has the focus.
void THtmlViewer::CopyToClipboard() {
    RunHelperScript(QStringLiteral("window.__course ? __course.selection() : null"),
                    [](const QVariant& v) {
                        const QVariantMap m = v.toMap();
                        if (m.isEmpty())
                            return;
                        auto* data = new QMimeData;
                        data->setText(m.value(QStringLiteral("text")).toString());
                        data->setHtml(m.value(QStringLiteral("html")).toString());
                        QGuiApplication::clipboard()->setMimeData(data);
                    });
}

void THtmlViewer::SelectAll() {
    View->setFocus();
    RunHelperScript(QStringLiteral("window.__course && __course.selectAll()"));
}

void THtmlViewer::SetPopupMenu(QMenu* menu) {
    FMenu = menu;
    disconnect(View, &QWidget::customContextMenuRequested, this, nullptr);
    if (!menu) {
        View->setContextMenuPolicy(Qt::NoContextMenu);
        return;
    }
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(View, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (FMenu)
            FMenu->popup(View->mapToGlobal(p));
    });
}

// --- page state ----------------------------------------------------------------------

void THtmlViewer::RunHelperScript(const QString& js, std::function<void(const QVariant&)> done) {
    QPointer<THtmlViewer> self(this);
    Page->runJavaScript(js, QWebEngineScript::ApplicationWorld, [self, done](const QVariant& v) {
        if (!self || !done)
            return;
        // Never continue inside the engine's callback.
        QTimer::singleShot(0, self, [done, v] { done(v); });
    });
}

void THtmlViewer::ReadText(std::function<void(const QString&)> done) {
    WhenLoaded([this, done] {
        RunHelperScript(QStringLiteral("window.__course ? __course.text() : ''"),
                        [done](const QVariant& v) { done(v.toString()); });
    });
}

void THtmlViewer::ReadFormControls(std::function<void(const TFormControls&)> done) {
    WhenLoaded([this, done] {
        RunHelperScript(
            QStringLiteral("window.__course ? JSON.stringify(__course.readForms()) : '[]'"),
            [done](const QVariant& v) {
                TFormControls list;
                const QJsonArray a = QJsonDocument::fromJson(v.toString().toUtf8()).array();
                list.reserve(size_t(a.size()));
                for (const QJsonValue& item : a) {
                    const QJsonObject o = item.toObject();
                    TFormControl c;
                    c.Type = o.value(u"kind").toString();
                    c.kind = TFormControl::KindOf(c.Type);
                    c.Id = o.value(u"id").toString();
                    c.Name = o.value(u"name").toString();
                    c.Value = o.value(u"value").toString();
                    c.Checked = o.value(u"checked").toBool();
                    c.Text = o.value(u"text").toString();
                    for (const QJsonValue& s : o.value(u"selected").toArray())
                        c.Selected << s.toInt();
                    for (const QJsonValue& s : o.value(u"options").toArray())
                        c.Options << s.toString();
                    if (c.kind == TFormControl::Kind::Select) {
                        c.Text.clear();
                        c.Value.clear();
                        if (!c.Selected.isEmpty()) {
                            const int first = c.Selected.first();
                            c.Text = c.Options.value(first);
                            const QJsonArray values = o.value(u"optionValues").toArray();
                            if (first >= 0 && first < values.size())
                                c.Value = values.at(first).toString();
                        }
                    } else if (c.kind == TFormControl::Kind::Text) {
                        c.Value = c.Text;
                    }
                    c.Need = o.value(u"need").toString();
                    c.Separ = o.value(u"separ").toString();
                    c.TestType = o.value(u"testtype").toString();
                    list.push_back(std::move(c));
                }
                done(list);
            });
    });
}

void THtmlViewer::FillFormControls(const TFormControls& states, std::function<void()> done) {
    QJsonArray a;
    for (const TFormControl& c : states) {
        QJsonArray sel;
        for (int i : c.Selected)
            sel << i;
        a << QJsonObject{{"checked", c.Checked}, {"selected", sel}, {"text", c.Text}};
    }
    const QString json = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    WhenLoaded([this, json, done] {
        RunHelperScript(QStringLiteral("window.__course ? __course.fillForms(%1) : 0").arg(json),
                        [done](const QVariant&) {
                            if (done)
                                done();
                        });
    });
}

// --- events --------------------------------------------------------------------------

void THtmlViewer::WatchChild(QObject* child) {
    if (auto* w = qobject_cast<QWidget*>(child)) {
        w->installEventFilter(this);
        w->setAcceptDrops(false);
    }
}

// The engine shows a drop-down's list as a pop-up window made a child of the view.
void THtmlViewer::PopupShown(QWidget* popup, bool shown) {
    if (shown) {
        FPopup = popup;
        return;
    }
    if (FPopup != popup)
        return;
    FPopup = nullptr;
    // What the document did meanwhile was not taken: ask it.
    if (Loading || !FUrl.isValid())
        return;
    RunHelperScript(QStringLiteral("window.__course ? __course.state() : null"),
                    [this, asked = ScrollAsked](const QVariant& state) {
                        if (Loading || FPopup || asked != ScrollAsked ||
                            ScrollAnswered != ScrollAsked)
                            return;
                        const QString title = FTitle;
                        ApplyState(state);
                        FTitle = title;
                        emit ScrollChanged();
                    });
}

bool THtmlViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == View) {
        if (event->type() == QEvent::ChildAdded)
            WatchChild(static_cast<QChildEvent*>(event)->child());
        else if (event->type() == QEvent::Resize && !Loading)
            MeasureContents(); // a bar beside the view narrows it; the page flows anew
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* w = static_cast<QWidget*>(watched); w->isWindow())
            PopupShown(w, event->type() == QEvent::Show);
        break;
    case QEvent::MouseButtonPress:
        if (OnMouseDown)
            OnMouseDown(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (OnMouseUp)
            OnMouseUp(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        if (OnMouseMove)
            OnMouseMove(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Wheel:
        if (OnMouseWheel)
            OnMouseWheel(static_cast<QWheelEvent*>(event));
        break;
    case QEvent::KeyPress:
        if (ZoomKey(static_cast<QKeyEvent*>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease:
        if (OnKey)
            OnKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "uHtmlViewer.moc"
