/*
 * Composes the text of the information box and hooks the box into the window class through a
 * static callback. The text is put together anew at each opening, so the emulator's line follows
 * what is installed at that moment.
 */
#include "shell/uAbout.h"

#include "controls/skForm.h"
#include "html/uShockwaveEx.h"
#include "shell/uStartup.h"
#include "util/uDialogs.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace {

// An absent emulator, an unreadable VERSION file and a blank one all give an empty string, which
// AboutText reports as not installed.
QString EmulatorVersion() {
    QFile f(QDir(FlashEmulatorFolder()).filePath(QStringLiteral("VERSION")));
    if (!FlashEmulatorInstalled() || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

QString AboutText() {
    QStringList lines;
    // section from field 1 drops the first word: "player 1.2" would leave "1.2". qVersion() is the
    // Qt running now, QT_VERSION_STR the one compiled against, so the two can differ.
    lines << QStringLiteral("Проигрыватель учебных курсов с тестами")
          << QStringLiteral("Версия ") + StartVersion().section(u' ', 1) << QString()
          << QStringLiteral("Лицензия программы: MIT.")
          << QStringLiteral("Qt %1 (собрана с Qt %2): GNU LGPL 3.0, библиотеки системы.")
                 .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
    const QString emulator = EmulatorVersion();
    if (emulator.isEmpty())
        lines << QStringLiteral("Проигрыватель Flash-фильмов не установлен.");
    else
        lines << QStringLiteral("Проигрыватель Flash-фильмов @ruffle-rs/ruffle %1: MIT или "
                                "Apache 2.0.")
                     .arg(emulator);
    lines << QString()
          << QStringLiteral("Тексты лицензий: /usr/share/doc/courseplayer (в установленной "
                            "программе) и файлы LICENSE и THIRD_PARTY_NOTICES.md исходников.");
    return lines.join(u'\n');
}

void InstallAboutBox() {
    TSkForm::ShowAbout = [](QWidget*) {
        dialogs::current().message(dialogs::MsgKind::Information, AboutText(),
                                   QStringLiteral("О программе"));
    };
}
