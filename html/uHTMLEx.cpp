#include "html/uHTMLEx.h"

#include "controls/skFocusRing.h"
#include "util/uAppDir.h"
#include "util/uFolders.h"
#include "util/uSettings.h"
#include "util/uShell.h"

#include <QKeyEvent>
#include <QScrollBar>

THtmlEx::THtmlEx(QWidget* parent, ICourseFiles* files) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    FViewer = new THtmlViewer(this, files);
    setFocusProxy(FViewer); // a compound control to Tab: the page takes the focus
    FHBar = new QScrollBar(Qt::Horizontal, this);
    FHBar->setObjectName(QStringLiteral("hbar"));
    FVBar = new QScrollBar(Qt::Vertical, this);
    FVBar->setObjectName(QStringLiteral("vbar"));
    FVBar->setFixedWidth(FHBar->sizeHint().height());
    FHBar->setFixedHeight(FHBar->sizeHint().height());
    FHBar->hide();
    FVBar->hide();
    FViewer->SetBarRoom(BarRoom());
    connect(FHBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!Syncing)
            FViewer->SetHScrollPos(v);
    });
    connect(FVBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!Syncing)
            FViewer->SetVScrollPos(v);
    });
    connect(FViewer, &THtmlViewer::ScrollChanged, this, &THtmlEx::SyncScrollBars);
    connect(FViewer, &THtmlViewer::DocumentLoaded, this, &THtmlEx::SyncScrollBars);
    FViewer->OnKey = [this](QKeyEvent* e, bool press) { ViewerKey(e, press); };
    ShowLater = new QTimer(this);
    ShowLater->setSingleShot(true);
    ShowLater->setInterval(50);
    connect(ShowLater, &QTimer::timeout, this, &THtmlEx::ShowDueBars);
    LayoutParts();
}

THtmlEx::~THtmlEx() = default;

void THtmlEx::LoadPage(const QString& nameAndAnchor) {
    FViewer->LoadFromFile(nameAndAnchor);
    SyncScrollBars();
}

void THtmlEx::LoadHtmlText(const QString& text) {
    FViewer->LoadFromString(text, AppDir());
    SyncScrollBars();
}

void THtmlEx::LoadHtmlLines(const QStringList& lines) {
    FViewer->LoadStrings(lines);
    SyncScrollBars();
}

void THtmlEx::LoadCentered(const QString& content, const QString& align) {
    const QString a = align.isEmpty() ? QStringLiteral("center") : align;
    LoadHtmlLines({QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td>"
                                  "<div align=\"") +
                       a + QStringLiteral("\">"),
                   content, QStringLiteral("</div></td></tr></table>")});
}

void THtmlEx::SetHBarAllowed(bool allowed) {
    FHAllowed = allowed;
    FViewer->SetBarRoom(BarRoom());
    SyncScrollBars();
}

void THtmlEx::SetVBarAllowed(bool allowed) {
    FVAllowed = allowed;
    FViewer->SetBarRoom(BarRoom());
    SyncScrollBars();
}

// A bar that is not allowed takes no room of the page.
QSize THtmlEx::BarRoom() const {
    return QSize(FVAllowed ? FVBar->width() : 0, FHAllowed ? FHBar->height() : 0);
}

int THtmlEx::GetHScroll() const {
    return FViewer->HScrollPos();
}

void THtmlEx::SetHScroll(int position) {
    FViewer->SetHScrollPos(position);
    SyncScrollBars();
}

void THtmlEx::SetDocPosition(int position) {
    FViewer->SetPosition(position);
    SyncScrollBars();
}

namespace {
void mirror(QScrollBar* bar, const RScrollRange& r) {
    const int page = r.LargeChange + 25;
    bar->setRange(r.Min, std::max(r.Min, r.Max - page));
    bar->setPageStep(page);
    bar->setSingleStep(r.SmallChange);
    bar->setValue(r.Position);
}
} // namespace

void THtmlEx::SyncScrollBars() {
    if (Syncing)
        return;
    Syncing = true;
    // The page left room for the bars it needs (the viewer's bar room); they are drawn over
    // it, so a bar that shows neither narrows the view nor has it laid out again.
    const RScrollBars need = NeededScrollBars(FViewer->DocumentSize(), size(), BarRoom());
    bool showV = FVAllowed && need.Vertical;
    bool showH = FHAllowed && need.Horizontal;
    // Every repaint of a window holding the web view composes the whole window with the
    // page's picture; a bar that appears (mostly right after a load) joins the window's
    // next repaint, the new page's first frame, instead of costing one of its own.
    const bool appears =
        (showH && !FHBar->isVisibleTo(this)) || (showV && !FVBar->isVisibleTo(this));
    if (appears && !ShowNow && isVisible()) {
        if (!ShowDue) {
            ShowDue = true;
            ShowWindow = window();
            ShowWindow->installEventFilter(this);
            ShowLater->start();
        }
        showH = showH && FHBar->isVisibleTo(this);
        showV = showV && FVBar->isVisibleTo(this);
    }
    const bool changed = showH != FHBar->isVisibleTo(this) || showV != FVBar->isVisibleTo(this);
    FHBar->setVisible(showH);
    FVBar->setVisible(showV);
    if (changed) {
        LayoutParts();
        TSkFocusRing::SetInset(
            FViewer, QMargins(0, 0, showV ? FVBar->width() : 0, showH ? FHBar->height() : 0));
    }
    if (showH)
        mirror(FHBar, FViewer->HRange());
    if (showV)
        mirror(FVBar, FViewer->VRange());
    Syncing = false;
}

// The viewer keeps the whole client area; the bars lie over the room its page left at the
// right and bottom edges, above it for the pointer.
void THtmlEx::ShowDueBars() {
    if (!ShowDue)
        return;
    ShowDue = false;
    ShowLater->stop();
    if (ShowWindow)
        ShowWindow->removeEventFilter(this);
    ShowNow = true;
    SyncScrollBars();
    ShowNow = false;
}

bool THtmlEx::eventFilter(QObject* watched, QEvent* e) {
    if (ShowDue && watched == ShowWindow && e->type() == QEvent::UpdateRequest)
        ShowDueBars(); // before the window paints: the bars are part of this repaint
    return QWidget::eventFilter(watched, e);
}

void THtmlEx::LayoutParts() {
    const QRect r = rect();
    const int hh = FHBar->isVisibleTo(this) ? FHBar->height() : 0;
    const int vw = FVBar->isVisibleTo(this) ? FVBar->width() : 0;
    FViewer->setGeometry(r);
    FHBar->setGeometry(r.left(), r.bottom() + 1 - hh, r.width(), hh);
    FVBar->setGeometry(r.right() + 1 - vw, r.top(), vw, r.height() - hh);
    FHBar->raise();
    FVBar->raise();
}

void THtmlEx::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutParts();
    SyncScrollBars();
    update();
}

void THtmlEx::ViewerKey(QKeyEvent* e, bool press) {
    if (e->key() == Qt::Key_E && e->modifiers() == Qt::AltModifier) {
        // Press and release both arrive here; the editor opens once, on the press.
        if (press && !e->isAutoRepeat())
            EditCurrentPage();
        return;
    }
    SyncScrollBars();
}

void THtmlEx::EditCurrentPage() {
    if (ProgramDriveKind() == dkCdRom)
        return;
    const QString page = FViewer->CurrentFile();
    if (page.isEmpty())
        return; // a generated document has no file to edit
    TSettings reg;
    const QString key = QString::fromLatin1(kEditorKey);
    const QString name = QString::fromLatin1(kEditorValue);
    if (reg.ValueExists(key, name)) {
        ShellStartTrusted(reg.ReadString(key, name), page); // the user's own editor
        return;
    }
    ShellOpen(page, QString(), QStringLiteral("edit"));
}
