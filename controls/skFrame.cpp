/*
 * Builds the caption bar and resize grips that a frameless window needs in place of the system's
 * own border. Changes of icons, title, size or title font all end in one layout step, which places
 * the visible buttons and cuts the title to the room left. Pressing the bar or a grip hands the
 * drag to the window system. The close button closes the window directly, while the other buttons
 * only emit signals.
 */
#include "controls/skFrame.h"

#include "controls/skWindowOrigin.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>
#include <QWindow>

namespace {

QToolButton* MakeButton(QWidget* bar, const char* name, const QString& glyph, const QString& tip) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    return b;
}

} // namespace

TTeFrameBar::TTeFrameBar(QWidget* window) : QWidget(window), Window(window) {
    setObjectName(QStringLiteral("frameBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    Menu = MakeButton(this, "frameMenu", QString(QChar(0x2630)), QString());
    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("frameTitle"));
    // Presses and double clicks on the title fall through to the bar, so the window can be dragged
    // by its title too.
    Title->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    Title->installEventFilter(this); // a skin's title font cuts the title anew
    Help = MakeButton(this, "frameHelp", QStringLiteral("?"), QString());
    Min = MakeButton(this, "frameMin", QString(QChar(0x2013)), QString());
    Max = MakeButton(this, "frameMax", QString(QChar(0x25A1)), QString());
    Close = MakeButton(this, "frameClose", QString(QChar(0x2715)), QString());
    connect(Close, &QToolButton::clicked, window, &QWidget::close);
    connect(Min, &QToolButton::clicked, this, &TTeFrameBar::MinimizeClicked);
    connect(Max, &QToolButton::clicked, this, &TTeFrameBar::MaximizeClicked);
    connect(Help, &QToolButton::clicked, this, &TTeFrameBar::HelpClicked);
    connect(Menu, &QToolButton::clicked, this,
            [this] { emit MenuClicked(Menu->mapToGlobal(QPoint(0, Menu->height()))); });
    setFixedHeight(BarHeight);
    // The glyphs say nothing to a screen reader.
    Menu->setAccessibleName(QStringLiteral("Меню"));
    Help->setAccessibleName(QStringLiteral("Справка"));
    Min->setAccessibleName(QStringLiteral("Свернуть"));
    Max->setAccessibleName(QStringLiteral("Развернуть"));
    Close->setAccessibleName(QStringLiteral("Закрыть"));
}

// Finds a button by the object name given in MakeButton, such as frameClose; null when no direct
// child has that name.
QToolButton* TTeFrameBar::Button(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void TTeFrameBar::SetIcons(int icons, bool maximized) {
    Menu->setVisible(icons & kbiSystemMenu);
    Help->setVisible(icons & kbiHelp);
    Min->setVisible(icons & kbiMinimize);
    Max->setVisible(icons & kbiMaximize);
    Max->setText(QString(QChar(maximized ? 0x2750 : 0x25A1)));
    Max->setAccessibleName(maximized ? QStringLiteral("Восстановить")
                                     : QStringLiteral("Развернуть"));
    Close->setVisible(icons & kbiClose);
    Place();
}

// The full text is kept apart from the label, which holds only the cut one, so the title grows
// back when the bar widens.
void TTeFrameBar::SetTitle(const QString& t) {
    FullTitle = t;
    Place();
}

QString TTeFrameBar::ShownTitle() const {
    return Title->text();
}

// Works inward from both ends and gives the title the middle. With width 400, height 32 and all
// icons shown, the menu icon ends at 36, the buttons start at 360, 320, 280 and 240, and the title
// takes 42 to 234.
void TTeFrameBar::Place() {
    const int h = height();
    const int bw = 40;
    int x = 4;
    // isVisibleTo asks whether the button would show along with the bar, so the layout is right
    // even before the window is first shown.
    if (Menu->isVisibleTo(this)) {
        Menu->setGeometry(x, 0, h, h);
        x += h;
    }
    int right = width();
    for (QToolButton* b : {Close, Max, Min, Help}) {
        if (!b->isVisibleTo(this))
            continue;
        right -= bw;
        b->setGeometry(right, 0, bw, h);
    }
    Title->setGeometry(x + 6, 0, std::max(0, right - x - 12), h);
    // A title longer than the bar ends in "…" rather than being cut off mid-letter.
    Title->ensurePolished();
    // Measured after polishing, so that the width counts the font a style sheet sets.
    Title->setText(
        Title->fontMetrics().elidedText(FullTitle, Qt::ElideRight, std::max(0, Title->width())));
}

bool TTeFrameBar::eventFilter(QObject* o, QEvent* e) {
    if (o == Title && e->type() == QEvent::FontChange)
        Place();
    return QWidget::eventFilter(o, e);
}

void TTeFrameBar::resizeEvent(QResizeEvent*) {
    Place();
}

void TTeFrameBar::paintEvent(QPaintEvent*) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void TTeFrameBar::mousePressEvent(QMouseEvent* e) {
    // A maximized window is not dragged, and windowHandle is null until the window has a native
    // handle.
    if (e->button() == Qt::LeftButton && !Window->isMaximized() && Window->windowHandle()) {
        SyncWindowOrigin(Window); // the move starts from where the pointer really is
        Window->windowHandle()->startSystemMove();
    }
}

void TTeFrameBar::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DoubleClicked();
}

TTeResizeGrip::TTeResizeGrip(QWidget* window, Qt::Edges edges) : QWidget(window), Edges(edges) {
    setObjectName(QStringLiteral("frameGrip"));
    const bool h = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool v = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (h && v) {
        // Top left and bottom right share the cursor slanting down to the right; the other two
        // corners take its mirror image.
        const bool diag =
            (edges == (Qt::TopEdge | Qt::LeftEdge)) || (edges == (Qt::BottomEdge | Qt::RightEdge));
        setCursor(diag ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else {
        setCursor(h ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }
}

void TTeResizeGrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && window()->windowHandle()) {
        SyncWindowOrigin(this);
        window()->windowHandle()->startSystemResize(Edges);
    }
}
