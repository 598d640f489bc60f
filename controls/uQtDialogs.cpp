#include "controls/uQtDialogs.h"

#include "util/uHostFs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>

namespace {
QString caption(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Where a file dialog starts: the user's pictures folder for pictures, the documents
// folder otherwise (never the folder the program happened to be started in). The folder
// the user last chose wins for the rest of the session.
QString& lastFolder() {
    static QString dir;
    return dir;
}

QString startFolder(const QString& filter) {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    static const QRegularExpression pictures(QStringLiteral("\\*\\.(jpe?g|bmp|png|gif|tiff?)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto kind = pictures.match(filter).hasMatch() ? QStandardPaths::PicturesLocation
                                                        : QStandardPaths::DocumentsLocation;
    for (const QString& dir : QStandardPaths::standardLocations(kind))
        if (QFileInfo(dir).isDir())
            return dir;
    return QDir::homePath();
}

void remember(const QString& native) {
    if (!native.isEmpty())
        lastFolder() = QFileInfo(native).absolutePath();
}

// A box as wide as its title needs: the window manager draws the title, and a box sized to a
// short text would show only its first and last letters. The title's width in the bold
// application font, and room for the frame's buttons; at most most of the screen.
void fitTitle(QMessageBox& box) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    int want = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        want = std::min(want, s->availableGeometry().width() * 3 / 5);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(want, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
// A text longer or wider than most of the screen (a long file name has no place to break)
// goes into a scrolling field that breaks lines anywhere, so that the box and its button
// stay on the screen.
void fitText(QMessageBox& box, const QString& text, const QFont* font) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    const QRect room = screen->availableGeometry();
    // The box itself is never wider than the screen less 480 pixels, nor 1000 (its own
    // limit); the icon and the margins take some 120 of that.
    const int boxLimit = std::min(room.width() - 480, 1000) - 120;
    const int maxWidth = std::max(240, std::min(room.width() / 2, boxLimit));
    const int maxHeight = room.height() / 2;
    const QFontMetrics fm(font ? *font : label->font());
    const QRect wrapped =
        fm.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap | Qt::AlignLeft, text);
    if (wrapped.width() <= maxWidth && wrapped.height() <= maxHeight)
        return;
    const int at = grid->indexOf(label);
    int row = 0, column = 0, rows = 1, columns = 1;
    if (at < 0)
        return;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* field = new QPlainTextEdit(&box);
    field->setObjectName(QStringLiteral("message_text"));
    field->setReadOnly(true);
    field->setFrameShape(QFrame::NoFrame);
    field->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (font)
        field->setFont(*font);
    field->setPlainText(text);
    const QRect anywhere =
        fm.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWrapAnywhere | Qt::AlignLeft, text);
    field->setFixedSize(
        maxWidth, std::clamp(anywhere.height() + 2 * fm.height(), fm.height() * 3, maxHeight));
    label->hide();
    label->setText(QString()); // a hidden label still counts in the box's size
    grid->addWidget(field, row, column, rows, columns);
}

} // namespace

void QtDialogs::message(dialogs::MsgKind kind, const QString& text, const QString& title) {
    messageWithFont(kind, text, title, nullptr);
}

void QtDialogs::messageWithFont(dialogs::MsgKind kind, const QString& text, const QString& title,
                                const QFont* font) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption(title));
    box.setText(text);
    if (font)
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setFont(*font);
    switch (kind) {
    case dialogs::MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case dialogs::MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Yes);
        break;
    case dialogs::MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case dialogs::MsgKind::Plain:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    fitTitle(box); // after the icon: setting one lays the box out anew
    fitText(box, text, font);
    box.exec();
}

int QtDialogs::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, caption(title), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    fitTitle(box);
    fitText(box, text, nullptr);
    return box.exec() == QMessageBox::Yes ? dialogs::mrYes : dialogs::mrNo;
}

QString QtDialogs::openFile(const QString& filter, const QString& title) {
    QString native = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                  startFolder(filter), filter);
    remember(native);
    return native.isEmpty() ? QString() : hostfs::fromNative(native);
}

QString QtDialogs::saveFile(const QString& filter, const QString& defaultName,
                            const QString& title) {
    // A bare default name goes into the start folder; one with a folder stays as given.
    QString start = defaultName;
    if (QFileInfo(defaultName).isRelative())
        start = QDir(startFolder(filter)).filePath(defaultName);
    QString native =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, filter);
    remember(native);
    return native.isEmpty() ? QString() : hostfs::fromNative(native);
}
