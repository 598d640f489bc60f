/*
 * Builds the style sheet of the default skin as one string and the three small pictures it refers
 * to. The sheet text carries the marks @down, @up and @check; Art draws each picture as a line
 * path, saves it as a PNG in the cache folder and returns its path, which then takes the place of
 * the mark. All this happens on the first call of DefaultSkinSheet, and later calls return the
 * same string. The cache folder therefore has to be settled before that first call, as a later
 * change of folder does not reach the sheet.
 */
#include "controls/skSkin.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The few pictures the default skin needs, drawn once into the skin cache folder.
QString Art(const QString& name, QSize size, const QColor& color, const QList<QPointF>& points) {
    // Without a cache folder there is nowhere to put the picture. The empty path then replaces the
    // mark, and the rule is left with an empty url while the rest of the sheet stays as it is.
    const QString folder = SkinCacheFolder();
    if (folder.isEmpty())
        return QString();
    const QString file = QDir(folder).filePath(QStringLiteral("default-") + name + ".png");
    // The name alone decides whether a picture is drawn: an existing file is used whatever size,
    // colour and points are passed. After changing a drawing below, give it a new name or delete
    // the cached file, or the old picture stays in use.
    if (QFileInfo::exists(file))
        return file;
    const qreal scale = 2; // crisp on high-density screens too
    // Both sides double, so a 10 by 10 picture is stored as 20 by 20 pixels. The rules in the
    // sheet set the size it is shown at.
    QImage img(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before the stroke is drawn over
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Points and pen width stay in the unscaled units of the caller: the point (5, 6.5) lands on
    // pixel (10, 13), and the 1.8 pen draws 3.6 pixels wide.
    p.scale(scale, scale);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path starts at the first point, so the list must not be empty. It is left open, which
    // makes three points a chevron or a tick and not a triangle.
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    p.drawPath(path);
    // The painter lets go of the image before it is written out.
    p.end();
    img.save(file, "PNG");
    return file;
}

} // namespace

// The built-in skin: light surfaces, a slate caption bar and one blue accent.
QString DefaultSkinSheet() {
    // The lambda runs once, when the static is initialised, and C++ makes other threads wait for
    // it. Callers share the finished text.
    static const QString sheet = [] {
        // The slate colour of the up and down arrows. The tick is drawn white, since it lies on
        // the blue face of a checked box.
        const QColor ink(0x5a, 0x64, 0x78);
        // Type selectors match the class name in the Qt meta object, base classes included, so
        // renaming a control class silently drops its rules. Of two matching rules with equal
        // weight the later one wins, which makes the order here matter. A pressed button is
        // normally hovered too, so :pressed stands after :hover. QPushButton[skin="primary"]
        // weighs as much as QPushButton:hover and comes later, so the blue face needs hover and
        // pressed rules of its own; the TSkSpeedButton[transparent="false"] rules are repeated for
        // the same reason.
        QString css = QStringLiteral(R"css(
TSkForm { background: #f4f6f9; border: 1px solid #2b3a55; }
#frameBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #34466a, stop:1 #2b3a55); }
#frameTitle { color: #ffffff; font-weight: bold; }
#frameBar QToolButton { color: #e8edf6; background: transparent; border: none; font-size: 14px; }
#frameBar QToolButton:hover { background: rgba(255, 255, 255, 40); }
#frameBar QToolButton#frameClose:hover { background: #e0434f; color: #ffffff; }
#formClient { background: #f4f6f9; }
QWidget[skin="page"] { background: #f4f6f9; }

TSkPanel { background: transparent; border: none; }
TSkPanel[skin="card"] { background: #ffffff; border: 1px solid #d8dde6; border-radius: 6px; }
TSkPanel[skin="header"] { background: #2f6fde; color: #ffffff; }
TSkPanel[skin="toolbar"] { background: #e9edf3; border-bottom: 1px solid #d2d8e2; }
TSkPanel[skin="sidebar"] { background: #e9edf3; border-right: 1px solid #d2d8e2; }
TSkPanel[skin="statusbar"] { background: #e9edf3; border-top: 1px solid #d2d8e2; color: #4a5568; }
TSkPanel[skin="flat"] { background: transparent; border: none; }

QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #eef1f6);
  color: #1f2a3d; border: 1px solid #c3cad6; border-radius: 5px; padding: 4px 4px; }
QPushButton:hover { border-color: #2f6fde; background: #f3f7ff; }
QPushButton:pressed { background: #dde7fb; }
QPushButton:focus { border-color: #2f6fde; }
QPushButton:disabled { color: #9aa3b2; background: #f1f3f6; border-color: #dde1e8; }
QPushButton[skin="primary"] { background: #2f6fde; color: #ffffff; border-color: #255cc0; }
QPushButton[skin="primary"]:hover { background: #3b7cf0; }
QPushButton[skin="primary"]:pressed { background: #255cc0; }

QToolButton { color: #1f2a3d; background: transparent; border: 1px solid transparent;
  border-radius: 5px; padding: 3px 4px; }
QToolButton:hover { background: #e3ebfb; border-color: #bcd0f5; }
QToolButton:checked, QToolButton:pressed { background: #cfdcf7; border-color: #9db8ec; }
TSkSpeedButton[transparent="false"] { background: #e9edf3; border-color: #d2d8e2; }
TSkSpeedButton[transparent="false"]:hover { background: #e3ebfb; border-color: #bcd0f5; }
TSkSpeedButton[transparent="false"]:checked, TSkSpeedButton[transparent="false"]:pressed {
  background: #cfdcf7; border-color: #9db8ec; }

QLabel { color: #1f2a3d; background: transparent; }
TSkLabel[skin="title"] { font-size: 18px; font-weight: bold; color: #1d2b45; }
TSkLabel[skin="muted"] { color: #6b7586; }

QLineEdit, QSpinBox, QComboBox { background: #ffffff; color: #1f2a3d; border: 1px solid #c3cad6;
  border-radius: 4px; padding: 3px 6px; selection-background-color: #2f6fde; }
QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: #2f6fde; }
QLineEdit:disabled, QSpinBox:disabled, QComboBox:disabled { background: #f1f3f6; color: #9aa3b2;
  border-color: #dde1e8; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url("@down"); width: 10px; height: 10px; }
QSpinBox { padding-right: 20px; }
QSpinBox::up-button, QSpinBox::down-button { width: 20px; border: none; background: transparent; }
QSpinBox::up-button { subcontrol-position: top right; }
QSpinBox::down-button { subcontrol-position: bottom right; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #e3ebfb; }
QSpinBox::up-arrow { image: url("@up"); width: 9px; height: 9px; }
QSpinBox::down-arrow { image: url("@down"); width: 9px; height: 9px; }
QComboBox QAbstractItemView { background: #ffffff; border: 1px solid #c3cad6;
  selection-background-color: #2f6fde; selection-color: #ffffff; }

QListWidget { background: #ffffff; color: #1f2a3d; border: 1px solid #c3cad6; border-radius: 4px;
  outline: none; }
QListWidget::item { padding: 4px 6px; background: transparent; color: #1f2a3d; }
QListWidget::item:selected { background: #2f6fde; color: #ffffff; }
QListWidget::item:hover:!selected { background: #eef3fd; }
QListWidget:disabled, QListWidget::item:disabled { background: #f1f3f6; color: #9aa3b2; }
QListWidget:focus { border-color: #2f6fde; }
QListWidget::item:focus:!selected { background: #e3ebfb; }

QTreeView { background: #ffffff; color: #1f2a3d; border: 1px solid #c3cad6; border-radius: 4px;
  outline: none; }
QTreeView[bordur="false"] { border: none; border-radius: 0; }
QTreeView::item { padding: 3px 2px; }
QTreeView::item:hover:!selected { background: #eef3fd; }

QCheckBox, QRadioButton { color: #1f2a3d; background: transparent; spacing: 8px;
  border-radius: 3px; }
QCheckBox:focus, QRadioButton:focus { background: #e3ebfb; }
QCheckBox::indicator:focus, QRadioButton::indicator:focus { border-color: #2f6fde; }
QCheckBox::indicator, QRadioButton::indicator { width: 16px; height: 16px;
  border: 1px solid #aab3c2; background: #ffffff; }
QCheckBox::indicator { border-radius: 4px; }
QRadioButton::indicator { border-radius: 9px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: #2f6fde; }
QCheckBox::indicator:checked { background: #2f6fde; border-color: #2f6fde; image: url("@check"); }
QRadioButton::indicator:checked { border: 1px solid #2f6fde; background: qradialgradient(
  cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #2f6fde, stop:0.45 #2f6fde,
  stop:0.55 #ffffff, stop:1 #ffffff); }
QCheckBox:disabled, QRadioButton:disabled { color: #9aa3b2; }

QProgressBar { background: #e4e8ef; border: none; border-radius: 4px; height: 8px; }
QProgressBar::chunk { background: #2f6fde; border-radius: 4px; }

QSlider::groove:horizontal { height: 4px; background: #d5dbe5; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #2f6fde; border-radius: 2px; }
QSlider::handle:horizontal { background: #ffffff; border: 2px solid #2f6fde; width: 12px;
  margin: -6px 0; border-radius: 8px; }
QSlider::sub-page:horizontal:disabled { background: #c5ccd8; }
QSlider::handle:horizontal:disabled { border-color: #c5ccd8; }
QSlider::handle:horizontal:focus { background: #cfdcf7; border-color: #1d4fb0; }

TTeScrollBox { background: #ffffff; border: 1px solid #d8dde6; border-radius: 4px; }
TTeScrollBox[skin="flat"] { background: transparent; border: none; }
TTeScrollBox > QWidget#qt_scrollarea_viewport, TTeScrollBox QWidget#contents {
  background: transparent; }
QAbstractScrollArea::corner { background: transparent; border: none; }

TSkSplitter { background: #dfe4ec; }
TSkSplitter:hover { background: #bcd0f5; }

QScrollBar:vertical { background: transparent; width: 11px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 11px; margin: 0; }
QScrollBar::handle { background: #c5ccd8; border-radius: 3px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:hover { background: #a3aec0; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: #ffffff; color: #1f2a3d; border: 1px solid #c9d0db; padding: 4px; }
QMenu::item { padding: 5px 24px 5px 18px; border-radius: 3px; }
QMenu::item:selected { background: #2f6fde; color: #ffffff; }
QMenu::separator { height: 1px; background: #e1e5ec; margin: 4px 6px; }

)css");
        // Some sizes in the sheet depend on each other. A radio indicator is 16 wide plus a border
        // of 1 on each side, 18 in all, so its radius of 9 makes a circle. The slider handle is 12
        // plus two borders of 2 wide, and the groove's 4 plus two overhangs of 6 high: 16 by 16,
        // round at radius 8. The spin box keeps 20 pixels of right padding because its buttons are
        // 20 wide and would otherwise cover the text.
        css.replace(QStringLiteral("@down"), Art(QStringLiteral("down"), QSize(10, 10), ink,
                                                 {{2, 3.5}, {5, 6.5}, {8, 3.5}}));
        // replace() changes every occurrence, so the combo box and the spin box share the down
        // arrow. No mark is the start of another, so the order of these three calls is free.
        css.replace(QStringLiteral("@up"),
                    Art(QStringLiteral("up"), QSize(10, 10), ink, {{2, 6.5}, {5, 3.5}, {8, 6.5}}));
        css.replace(QStringLiteral("@check"), Art(QStringLiteral("check"), QSize(12, 12), Qt::white,
                                                  {{2.5, 6.5}, {5, 9}, {9.5, 3.5}}));
        return css;
    }();
    return sheet;
}
