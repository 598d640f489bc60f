/*
 * Sends a message text to the installed shower or, without one, to the current dialogs, and
 * switches the application's override cursor.
 */
#include "controls/uCourseMessage.h"

#include "controls/uQtDialogs.h"
#include "util/uDialogs.h"

#include <QApplication>
#include <QCursor>
#include <utility>

namespace {

TCourseMessageShower& installed() {
    static TCourseMessageShower shower;
    return shower;
}

} // namespace

void ShowCourseMessage(const QString& source, const QFont* font) {
    QString text = source;
    text.replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    // An empty std::function tests false, which is how "none installed" is told.
    if (const TCourseMessageShower& shower = installed())
        shower(text, font);
    else
        ShowCourseMessageBox(text, font);
}

TCourseMessageShower SetCourseMessageShower(TCourseMessageShower shower) {
    return std::exchange(installed(), std::move(shower));
}

void ShowCourseMessageBox(const QString& text, const QFont* font) {
    dialogs::IDialogs& seam = dialogs::current();
    // Only QtDialogs can take a font; another dialogs implementation shows the same text without
    // it.
    if (auto* qt = dynamic_cast<QtDialogs*>(&seam)) {
        qt->messageWithFont(dialogs::MsgKind::Plain, text, QString(), font);
        return;
    }
    seam.message(dialogs::MsgKind::Plain, text, QString());
}

void SetBusyCursor(bool on) {
    // One screen cursor, as the platform has it: on twice and off once is off.
    if (on) {
        // Changing the top entry keeps repeated calls from stacking cursors.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Handlers run here while the hourglass still shows, so callers must expect them to change
    // state.
    QCoreApplication::processEvents();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
