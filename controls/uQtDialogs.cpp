#include "controls/uQtDialogs.h"

#include "util/uHostFs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>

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
    box.exec();
}

int QtDialogs::question(const QString& text, const QString& title) {
    auto r = QMessageBox::question(QApplication::activeWindow(), caption(title), text,
                                   QMessageBox::Yes | QMessageBox::No);
    return r == QMessageBox::Yes ? dialogs::mrYes : dialogs::mrNo;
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
