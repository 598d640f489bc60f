#include "tutor/uJournal.h"

#include "archive/gPack.h"
#include "archive/gPackPaths.h"
#include "tutor/uTutorText.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uDurableFile.h"
#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uPlayerTemp.h"
#include "util/uRandomClock.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

const QString TJournal::TemplatePath = QStringLiteral("content\\Journal.htm");

namespace {

std::function<bool()>& RenameHook() {
    static std::function<bool()> hook;
    return hook;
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
// A lock with no holder written in it is being made (a name first, then its content) for
// no longer than this; one older was left by a player killed between the two.
constexpr qint64 kUnfinishedLockMs = 3000;

using durable::FsPath;
using durable::SyncFile;
using durable::SyncFolder;
using durable::WriteAll;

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

namespace {

const QString kMarker = QStringLiteral("<insert>");

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void ShowWriteError(const QString& file, const QString& reason) {
    dialogs::ShowError(QStringLiteral("Не удалось записать журнал: ") + reason +
                       QStringLiteral("\r\n") + hostfs::displayPath(file));
}

// The journal's lines; false, after a message with the system's reason, when it cannot be
// read.
bool ReadJournalFile(const QString& file, QStringList& lines) {
    QFile f(hostfs::resolveExisting(file));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        dialogs::ShowError(QStringLiteral("Не удалось прочитать журнал: ") + f.errorString() +
                           QStringLiteral("\r\n") + hostfs::displayPath(file));
        return false;
    }
    lines = TextToLines(coursetext::Decode(bytes, coursetext::TKind::Html));
    return true;
}

// The journal in the encoding its page declares; without a declaration Windows-1251, as
// journals always were, unless that would lose characters: then UTF-8, which reads back
// the same by the course text rule.
QByteArray JournalBytes(const QString& text) {
    const QByteArray declared = coursetext::CanonicalCharset(
        coursetext::Detect(text.left(2048).toUtf8(), coursetext::TKind::Html).Declared);
    if (declared == "utf-8")
        return text.toUtf8();
    const QByteArray ansi = cp1251::encode(text);
    if (declared.isEmpty() && cp1251::decode(ansi) != text)
        return text.toUtf8();
    return ansi;
}

} // namespace

namespace {

// A journal that is a symbolic link is neither read nor written through: it could lead to
// any file of the user's. True after a message.
bool RefusedLink(const QString& file) {
    const QString native = hostfs::resolveExisting(file);
    if (!QFileInfo(native.isEmpty() ? hostfs::toNative(file) : native).isSymLink())
        return false;
    dialogs::ShowError(QStringLiteral("Журнал — символическая ссылка: он не читается и не "
                                      "записывается\r\n") +
                       file);
    return true;
}

// A temporary file beside the journal that no write holds: its writer was killed between
// making and renaming it. Called with the journal's lock held, when no other write runs.
void RemoveLeftTemporaries(const QString& nativeFolder) {
    const QDir folder(nativeFolder);
    for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("Journal.htm.??????")},
                                                    QDir::Files | QDir::System | QDir::Hidden)) {
        if (fi.fileName().endsWith(QStringLiteral(".lock")))
            continue;
        QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace

bool TJournal::ReadLines(QStringList& lines) const {
    if (RefusedLink(JournalFile()))
        return false;
    if (!hostfs::fileExists(JournalFile())) {
        lines = LoadPackStrings(TemplatePath);
        return true;
    }
    return ReadJournalFile(JournalFile(), lines);
}

bool TJournal::WriteText(const QString& text) const {
    const QString file = JournalFile();
    const QString nativeFile = hostfs::toNative(file);
    const QString nativeFolder = QFileInfo(nativeFile).absolutePath();
    const QByteArray bytes = JournalBytes(text);

    RemoveLeftTemporaries(nativeFolder);
    QTemporaryFile tmp(nativeFolder + QStringLiteral("/Journal.htm.XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open() || !WriteAll(tmp, bytes)) {
        ShowWriteError(file, tmp.errorString());
        return false;
    }
    if (const QString reason = SyncFile(tmp); !reason.isEmpty()) {
        ShowWriteError(file, reason);
        return false;
    }
    tmp.close();
    // A temporary file is created owner-only; the journal keeps the mode it had, or gets
    // the usual one for a new file.
    const QFileDevice::Permissions mode = QFileInfo::exists(nativeFile)
                                              ? QFile::permissions(nativeFile)
                                              : (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(tmp.fileName(), mode);
    if (RenameHook() && !RenameHook()()) {
        tmp.setAutoRemove(false); // as a killed writer would leave it
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(FsPath(tmp.fileName()), FsPath(nativeFile), ec);
    if (ec) {
        ShowWriteError(file, QString::fromLocal8Bit(ec.message()));
        return false;
    }
    tmp.setAutoRemove(false);
    if (const QString reason = SyncFolder(nativeFolder); !reason.isEmpty()) {
        ShowWriteError(file, reason);
        return false;
    }
    return true;
}

namespace {

// QLockFile tells only that it could not make its file. Making a file beside it the same
// way (a name, then a few bytes) gives the system's reason.
QString WhyNoLockFile(const QString& nativeFolder) {
    QTemporaryFile probe(nativeFolder + QStringLiteral("/Journal.htm.XXXXXX"));
    if (probe.open() && WriteAll(probe, QByteArray(256, ' ')))
        return QStringLiteral("не удалось создать файл блокировки");
    return probe.errorString();
}

// Whether the lock file was left by a player that is gone: one of this computer whose
// process no longer runs, or one killed before it wrote itself into the file.
bool LockHolderGone(const QString& lockFile) {
    const QFileInfo fi(lockFile);
    if (!fi.exists())
        return false;
    QFile f(lockFile);
    QList<QByteArray> lines;
    if (f.open(QIODevice::ReadOnly))
        lines = f.read(4096).split('\n');
    bool numeric = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&numeric);
    if (numeric && pid > 0) {
        const QString host = QString::fromUtf8(lines.value(2).trimmed());
        return (host.isEmpty() || host == QSysInfo::machineHostName()) && !ProcessRunning(pid);
    }
    const qint64 age = fi.lastModified().msecsTo(QDateTime::currentDateTime());
    return qAbs(age) > kUnfinishedLockMs;
}

// Takes a dead player's lock away at once instead of waiting it out. The lock's own
// removal lock keeps two players from taking it over together.
void RemoveDeadLock(const QString& lockFile) {
    if (!LockHolderGone(lockFile))
        return;
    QLockFile removal(lockFile + QStringLiteral(".rmlock"));
    if (removal.tryLock(0) && LockHolderGone(lockFile))
        QFile::remove(lockFile);
}

// Holds the journal's lock for one read-modify-write; reports when it cannot be had.
class TJournalLock {
public:
    TJournalLock(const QString& journalFile, bool& ok)
        : Lock(hostfs::toNative(journalFile) + QStringLiteral(".lock")) {
        const QString lockFile = hostfs::toNative(journalFile) + QStringLiteral(".lock");
        RemoveDeadLock(lockFile);
        ok = durable::TryLock(Lock, lockFile, kLockWaitMs);
        if (ok)
            return;
        // Only a lock that another player holds means the journal is busy.
        if (Lock.error() == QLockFile::LockFailedError)
            dialogs::ShowError(QStringLiteral("Журнал занят другой программой\r\n") +
                               hostfs::displayPath(journalFile));
        else
            ShowWriteError(journalFile,
                           WhyNoLockFile(QFileInfo(hostfs::toNative(journalFile)).absolutePath()));
    }

private:
    QLockFile Lock;
};

bool MakeFolder(const QString& folder) {
    const QString native = hostfs::toNative(folder);
    if (QDir(native).exists())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(FsPath(native), ec);
    if (!ec && QDir(native).exists())
        return true;
    const QString reason = ec ? QString::fromLocal8Bit(ec.message()) : SystemReason(ENOTDIR);
    dialogs::ShowError(QStringLiteral("Не удалось создать папку журнала: ") + reason +
                       QStringLiteral("\r\n") + hostfs::displayPath(folder));
    return false;
}

// The template's text when it holds the marker; false after a message otherwise.
bool TemplateWithMarker(QString& text) {
    if (!PackFileExists(TJournal::TemplatePath)) {
        LoadPackStrings(TJournal::TemplatePath); // the not-found message
        return false;
    }
    text = LinesToText(LoadPackStrings(TJournal::TemplatePath));
    if (text.contains(kMarker))
        return true;
    dialogs::ShowError(QStringLiteral("В шаблоне журнала нет метки <insert>: результат не "
                                      "записан\r\n") +
                       TJournal::TemplatePath);
    return false;
}

// Gives the journal a second name beside it, "Journal-<date>-<time>.htm" (with a number
// when that is taken), so that it outlives its replacement: a hard link, or a synced copy
// where the file system has none. The native name, or "" after a message.
QString KeepAside(const QString& journalFile) {
    const QString nativeFile = hostfs::resolveExisting(journalFile);
    const QString folder = QFileInfo(nativeFile).absolutePath() + QLatin1Char('/');
    const QString stamp = sources::clock().Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString reason;
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = folder + QStringLiteral("Journal-") + stamp +
                              (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) +
                              QStringLiteral(".htm");
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        std::error_code ec;
        std::filesystem::create_hard_link(FsPath(nativeFile), FsPath(aside), ec);
        if (!ec)
            return aside;
        if (ec == std::errc::file_exists)
            continue;
        // No hard links here: a synced copy (a copy is never made over an existing file).
        QFile source(nativeFile);
        if (!source.copy(aside)) {
            reason = source.errorString();
            break;
        }
        QFile copy(aside);
        reason = copy.open(QIODevice::ReadWrite) ? SyncFile(copy) : copy.errorString();
        if (reason.isEmpty())
            return aside;
        QFile::remove(aside);
        break;
    }
    if (reason.isEmpty())
        reason = SystemReason(EEXIST);
    dialogs::ShowError(QStringLiteral("Не удалось сохранить журнал без метки <insert>: ") + reason +
                       QStringLiteral("\r\n") + hostfs::displayPath(journalFile));
    return {};
}

} // namespace

bool TJournal::AppendJournal(const QString& row) {
    return AppendJournal(row, {});
}

bool TJournal::AppendJournal(const QString& row, const std::function<bool()>& alongside) {
    if (!MakeFolder(JournalFolder()))
        return false;
    bool locked = false;
    TJournalLock lock(JournalFile(), locked);
    if (!locked || RefusedLink(JournalFile()))
        return false;
    // A journal that is there but cannot be read must not be replaced by the template.
    QString text;
    const bool exists = hostfs::fileExists(JournalFile());
    if (exists) {
        QStringList lines;
        if (!ReadJournalFile(JournalFile(), lines))
            return false;
        text = LinesToText(lines);
    }
    // A result is never dropped in silence. A journal without its marker (damaged, or
    // written over by another program) is kept whole under a second name, and the row
    // starts a new journal from the template.
    QString aside;
    if (!text.contains(kMarker)) {
        if (!TemplateWithMarker(text))
            return false;
        if (exists && (aside = KeepAside(JournalFile())).isEmpty())
            return false;
    }
    text.replace(kMarker, row, Qt::CaseSensitive);
    if (alongside && !alongside()) {
        if (!aside.isEmpty())
            QFile::remove(aside);
        return false;
    }
    if (!WriteText(LinesToText(TextToLines(text)))) {
        if (!aside.isEmpty())
            QFile::remove(aside); // the journal is still where it was
        return false;
    }
    if (!aside.isEmpty())
        dialogs::ShowWarning(
            QStringLiteral("В журнале не было метки <insert>. Он сохранён как\r\n") +
            hostfs::fromNative(aside) + QStringLiteral("\r\nи результат записан в новый журнал."));
    return true;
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
    if (!locked || RefusedLink(JournalFile()))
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
