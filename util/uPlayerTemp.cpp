/*
 * Gives the process one temporary folder of its own and clears away those left by earlier runs.
 * PlayerTempFolder creates the folder on first use with the process id in its name, and
 * RemoveStalePlayerTempFolders reads that id back to tell whether the owner still runs. Both look
 * under the same base folder, the system's temporary one unless an override is set.
 */
#include "util/uPlayerTemp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace {

constexpr char kPrefix[] = "courseplayer-";
// Names without a process id can only be judged by age: 86400 seconds, one day.
constexpr qint64 kUnnamedStaleSecs = 24 * 60 * 60;

QString& baseOverride() {
    static QString base;
    return base;
}

QString baseFolder() {
    return baseOverride().isEmpty() ? QDir::tempPath() : baseOverride();
}

// Removed with the program's statics, so also when the program ends without its windows.
std::unique_ptr<QTemporaryDir>& ownFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

qint64 ownPid() {
    return QCoreApplication::applicationPid();
}

} // namespace

bool ProcessRunning(qint64 pid) {
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Access denied still proves that the process exists.
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not
    // be signalled.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QString PlayerTempFolder() {
    std::unique_ptr<QTemporaryDir>& dir = ownFolder();
    // A failed creation is tried again on the next call; until one succeeds callers get an empty
    // string.
    if (!dir || !dir->isValid())
        dir = std::make_unique<QTemporaryDir>(QDir(baseFolder())
                                                  .filePath(QString::fromLatin1(kPrefix) +
                                                            QString::number(ownPid()) +
                                                            QStringLiteral("-XXXXXX")));
    return dir->isValid() ? dir->path() : QString();
}

void RemovePlayerTempFolder() {
    // Destroying the QTemporaryDir deletes the folder with its contents; a later PlayerTempFolder
    // call makes a new one.
    ownFolder().reset();
}

void RemoveStalePlayerTempFolders() {
    // These patterns must stay in step with kPrefix and the template in PlayerTempFolder: process
    // 4321 gets a name like "courseplayer-4321-aB3xYz".
    static const QRegularExpression named(QStringLiteral("^courseplayer-(\\d+)-[A-Za-z0-9]{6}$"));
    static const QRegularExpression unnamed(QStringLiteral("^courseplayer-[A-Za-z0-9]{6}$"));
    const QDir base(baseFolder());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList folders =
        base.entryInfoList({QString::fromLatin1(kPrefix) + u'*'},
                           QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : folders) {
#ifndef Q_OS_WIN
        if (fi.ownerId() != ::getuid())
            continue; // another user's player
#endif
        // A name that fits neither pattern stays false, so its folder is kept.
        bool stale = false;
        if (const auto m = named.match(fi.fileName()); m.hasMatch()) {
            const qint64 pid = m.captured(1).toLongLong();
            stale = pid != ownPid() && !ProcessRunning(pid);
        } else if (unnamed.match(fi.fileName()).hasMatch()) {
            stale = fi.lastModified().toUTC().secsTo(now) > kUnnamedStaleSecs;
        }
        if (stale)
            QDir(fi.absoluteFilePath()).removeRecursively();
    }
}

void SetPlayerTempBaseOverride(const QString& nativeFolder) {
    // A folder already created stays where it is; the new base counts from the next creation or
    // clearing.
    baseOverride() = nativeFolder;
}
