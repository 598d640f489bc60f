#include "html/uHTMLEx.h"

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
    SyncScrollBars();
}

void THtmlEx::SetVBarAllowed(bool allowed) {
    FVAllowed = allowed;
    SyncScrollBars();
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
    // The viewer's width and height are what remains beside the bars that are needed, so a
    // bar that is shown never keeps itself needed.
    const QSize doc = FViewer->DocumentSize();
    const int fullW = width(), fullH = height();
    bool showV = FVAllowed && doc.height() > fullH;
    const bool showH = FHAllowed && doc.width() > fullW - (showV ? FVBar->width() : 0);
    if (showH && !showV)
        showV = FVAllowed && doc.height() > fullH - FHBar->height();
    const bool changed = showH != FHBar->isVisibleTo(this) || showV != FVBar->isVisibleTo(this);
    FHBar->setVisible(showH);
    FVBar->setVisible(showV);
    if (changed)
        LayoutParts();
    if (showH)
        mirror(FHBar, FViewer->HRange());
    if (showV)
        mirror(FVBar, FViewer->VRange());
    Syncing = false;
}

void THtmlEx::LayoutParts() {
    const QRect r = rect();
    const int hh = FHBar->isVisibleTo(this) ? FHBar->height() : 0;
    const int vw = FVBar->isVisibleTo(this) ? FVBar->width() : 0;
    FHBar->setGeometry(r.left(), r.bottom() + 1 - hh, r.width(), hh);
    FVBar->setGeometry(r.right() + 1 - vw, r.top(), vw, r.height() - hh);
    FViewer->setGeometry(r.left(), r.top(), std::max(0, r.width() - vw),
                         std::max(0, r.height() - hh));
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
