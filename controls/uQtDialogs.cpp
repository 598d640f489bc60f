#include "controls/uQtDialogs.h"

#include "util/uHostFs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace {
QString caption(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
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
    QString native = QFileDialog::getOpenFileName(nullptr, title, {}, filter);
    return native.isEmpty() ? QString() : hostfs::fromNative(native);
}

QString QtDialogs::saveFile(const QString& filter, const QString& defaultName,
                            const QString& title) {
    QString native = QFileDialog::getSaveFileName(nullptr, title, defaultName, filter);
    return native.isEmpty() ? QString() : hostfs::fromNative(native);
}
