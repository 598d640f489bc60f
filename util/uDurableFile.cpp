#include "util/uDurableFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace durable {

namespace {
QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

std::filesystem::path FsPath(const QString& native) {
#ifdef Q_OS_WIN
    return std::filesystem::path(native.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(native).toStdString());
#endif
}

bool WriteAll(QFileDevice& f, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return f.flush();
}

QString SyncFile(QFileDevice& f) {
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0)
        return SystemReason(errno);
#endif
#ifdef Q_OS_WIN
    if (::_commit(f.handle()) != 0)
        return SystemReason(errno);
#endif
    return {};
}

QString SyncFolder(const QString& nativeFolder) {
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(nativeFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {}; // a folder we may write but not open: nothing more can be done
    // Some file systems cannot sync a folder (EINVAL); their renames are as safe as it gets.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!ok)
        return SystemReason(error);
#else
    Q_UNUSED(nativeFolder); // NTFS journals its folder entries
#endif
    return {};
}

QString ReplaceFile(const QString& nativeFile, const QByteArray& bytes) {
    const QString folder = QFileInfo(nativeFile).absolutePath();
    QTemporaryFile tmp(nativeFile + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open() || !WriteAll(tmp, bytes))
        return tmp.errorString();
    if (const QString reason = SyncFile(tmp); !reason.isEmpty())
        return reason;
    tmp.close();
    if (QFileInfo::exists(nativeFile))
        QFile::setPermissions(tmp.fileName(), QFile::permissions(nativeFile));
    std::error_code ec;
    std::filesystem::rename(FsPath(tmp.fileName()), FsPath(nativeFile), ec);
    if (ec)
        return QString::fromLocal8Bit(ec.message());
    tmp.setAutoRemove(false);
    return SyncFolder(folder);
}

void RemoveEmptyLock(const QString& nativeLockFile, int ageMs) {
    const QFileInfo info(nativeLockFile);
    if (!info.exists() || info.size() != 0)
        return;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (qAbs(age) > ageMs)
        QFile::remove(nativeLockFile);
}

bool TryLock(QLockFile& lock, const QString& nativeLockFile, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        RemoveEmptyLock(nativeLockFile);
        const qint64 left = waitMs - waited.elapsed();
        if (lock.tryLock(int(qBound(qint64(0), left, qint64(250)))))
            return true;
        if (left <= 0 || lock.error() != QLockFile::LockFailedError)
            return false;
    }
}

QString AppendLines(const QString& nativeFile, const QByteArray& bytes) {
    QFile f(nativeFile);
    const bool isNew = !f.exists();
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
        return f.errorString();
    if (isNew)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray out;
    const qint64 size = f.size();
    if (size > 0) {
        char last = 0;
        if (!f.seek(size - 1) || f.read(&last, 1) != 1)
            return f.errorString();
        if (last != '\n')
            out += '\n';
    }
    out += bytes;
    if (!WriteAll(f, out))
        return f.errorString();
    if (const QString reason = SyncFile(f); !reason.isEmpty())
        return reason;
    f.close();
    return isNew ? SyncFolder(QFileInfo(nativeFile).absolutePath()) : QString();
}

} // namespace durable
