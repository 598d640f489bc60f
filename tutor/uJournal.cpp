#include "tutor/uJournal.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

const QString TJournal::TemplatePath = QStringLiteral("content\\Journal.htm");

namespace {

std::function<bool()>& RenameHook() {
    static std::function<bool()> hook;
    return hook;
}

// A native path as the file system API spells it (bytes in the locale's encoding on POSIX).
std::filesystem::path FsPath(const QString& native) {
#ifdef Q_OS_WIN
    return std::filesystem::path(native.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(native).toStdString());
#endif
}

QString WithBackslash(const QString& s) {
    return s.endsWith(QLatin1Char('\\')) ? s : s + QLatin1Char('\\');
}

// dir_journal names a sub-folder of the application-data folder: a drive, "." or ".." in
// it must not move the journal (a file the course fills) anywhere else.
QString SubFolder(const QString& dirJournal) {
    QString d = dirJournal;
    d.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QStringList parts;
    for (const QString& part : d.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        QString dots = part;
        dots.remove(QLatin1Char('.'));
        if (dots.trimmed().isEmpty() || part.contains(QLatin1Char(':')))
            continue;
        parts << part;
    }
    return parts.join(QLatin1Char('\\'));
}

// How long a second player waits for the first to finish its write.
constexpr int kLockWaitMs = 10000;

} // namespace

void TJournal::SetBeforeRenameHook(std::function<bool()> hook) {
    RenameHook() = std::move(hook);
}

QString TJournal::JournalFolder() const {
    const QString base = AppDataOverride.isEmpty() ? SpecialFolder(CSIDL_APPDATA) : AppDataOverride;
    QString folder = WithBackslash(base);
    const QString sub = SubFolder(DirJournal);
    if (!sub.isEmpty())
        folder = WithBackslash(folder + sub);
    return folder;
}

bool TJournal::UpdateJournalButton() const {
    return hostfs::fileExists(JournalFile());
}

bool TJournal::ReadLines(QStringList& lines) const {
    if (!hostfs::fileExists(JournalFile())) {
        lines = LoadPackStrings(TemplatePath);
        return true;
    }
    QByteArray bytes;
    if (!hostfs::readWholeFile(JournalFile(), bytes)) {
        dialogs::ShowError(QStringLiteral("Не удалось прочитать журнал\r\n") + JournalFile());
        return false;
    }
    lines = TextToLines(cp1251::decodeCourseText(bytes));
    return true;
}

bool TJournal::WriteText(const QString& text) const {
    const QString file = JournalFile();
    const QString nativeFile = hostfs::toNative(file);
    const QString nativeFolder = QFileInfo(nativeFile).absolutePath();
    const QByteArray bytes = cp1251::encode(text);

    QTemporaryFile tmp(nativeFolder + QStringLiteral("/Journal.htm.XXXXXX"));
    tmp.setAutoRemove(true);
    bool ok = tmp.open() && tmp.write(bytes) == bytes.size() && tmp.flush();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(tmp.handle()) == 0;
#endif
#ifdef Q_OS_WIN
    ok = ok && ::_commit(tmp.handle()) == 0;
#endif
    QString reason = tmp.errorString();
    if (ok) {
        tmp.close();
        // A temporary file is created owner-only; the journal keeps the mode it had, or
        // gets the usual one for a new file.
        const QFileDevice::Permissions mode =
            QFileInfo::exists(nativeFile) ? QFile::permissions(nativeFile)
                                          : (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(tmp.fileName(), mode);
        if (RenameHook() && !RenameHook()()) {
            tmp.setAutoRemove(false); // as a killed writer would leave it
            return false;
        }
        std::error_code ec;
        std::filesystem::rename(FsPath(tmp.fileName()), FsPath(nativeFile), ec);
        if (!ec) {
            tmp.setAutoRemove(false);
            return true;
        }
        reason = QString::fromStdString(ec.message());
    }
    dialogs::ShowError(QStringLiteral("Не удалось записать журнал\r\n") + file +
                       QStringLiteral("\r\n") + reason);
    return false;
}

namespace {

// Holds the journal's lock for one read-modify-write; reports when it cannot be had.
class TJournalLock {
public:
    TJournalLock(const QString& journalFile, bool& ok)
        : Lock(hostfs::toNative(journalFile) + QStringLiteral(".lock")) {
        ok = Lock.tryLock(kLockWaitMs);
        if (!ok)
            dialogs::ShowError(QStringLiteral("Журнал занят другой программой\r\n") + journalFile);
    }

private:
    QLockFile Lock;
};

bool MakeFolder(const QString& folder) {
    const QString native = hostfs::toNative(folder);
    if (QDir(native).exists() || QDir().mkpath(native))
        return true;
    dialogs::ShowError(QStringLiteral("Не удалось создать папку журнала\r\n") + folder);
    return false;
}

} // namespace

bool TJournal::AppendJournal(const QString& row) {
    if (!MakeFolder(JournalFolder()))
        return false;
    bool locked = false;
    TJournalLock lock(JournalFile(), locked);
    if (!locked)
        return false;
    // A journal that is there but cannot be read must not be replaced by the template.
    QStringList lines;
    if (!ReadLines(lines))
        return false;
    QString text = LinesToText(lines);
    if (!text.contains(QLatin1String("<insert>")))
        return true; // nowhere to put the row: the journal stays as it is
    text.replace(QStringLiteral("<insert>"), row, Qt::CaseSensitive);
    return WriteText(LinesToText(TextToLines(text)));
}

bool TJournal::ClearJournal() {
    if (!MakeFolder(JournalFolder()))
        return false;
    if (!PackFileExists(TemplatePath)) {
        LoadPackStrings(TemplatePath); // the not-found message
        return false;
    }
    const QStringList lines = LoadPackStrings(TemplatePath);
    bool locked = false;
    TJournalLock lock(JournalFile(), locked);
    if (!locked)
        return false;
    return WriteText(LinesToText(lines));
}

QString TJournal::ShowJournal() const {
    QStringList lines;
    ReadLines(lines); // an unreadable journal shows its message and nothing
    QString text = LinesToText(lines);
    static const QString arrow = QStringLiteral("img src=\"img/arrow-read.gif\"");
    const qsizetype at = text.indexOf(arrow);
    if (at >= 0)
        text.replace(at, arrow.size(),
                     QStringLiteral("img src=\"") + AppDir() +
                         QStringLiteral("Content\\img\\arrow-read.gif\""));
    return text;
}
