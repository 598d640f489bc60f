#include "util/uFolders.h"

#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Whether the block device behind a mount is removable, as the kernel reports it.
bool isRemovableDevice(const QByteArray& device) {
    if (!device.startsWith("/dev/"))
        return false;
    QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath();
    if (name.isEmpty())
        name = QString::fromLocal8Bit(device);
    name = QFileInfo(name).fileName(); // sdb1
    // A partition's removable flag is on its disk: /sys/class/block/sdb1/../removable.
    for (const QString& probe : {QStringLiteral("/sys/class/block/%1/removable"),
                                 QStringLiteral("/sys/class/block/%1/../removable")}) {
        QFile f(probe.arg(name));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}
#endif

int kindOf(const QStorageInfo& info) {
    if (!info.isValid())
        return dkUnknown;
    const QByteArray fs = info.fileSystemType().toLower();
    if (fs == "iso9660" || fs == "udf")
        return dkCdRom;
    if (fs == "tmpfs" || fs == "ramfs")
        return dkRamDisk;
    if (fs.startsWith("nfs") || fs == "cifs" || fs.startsWith("smb") || fs == "9p" ||
        fs == "fuse.sshfs" || fs == "afs" || fs == "ncpfs" || info.device().startsWith("//"))
        return dkNetwork;
#ifndef Q_OS_WIN
    if (isRemovableDevice(info.device()))
        return dkRemovable;
#endif
    return dkFixed;
}

} // namespace

QString WithTrailingBackslash(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

QString WithoutTrailingBackslash(const QString& path) {
    return path.endsWith(u'\\') ? path.left(path.size() - 1) : path;
}

QString WindowsDir() {
#ifdef Q_OS_WIN
    QString dir = qEnvironmentVariable("SystemRoot");
    if (dir.isEmpty())
        dir = qEnvironmentVariable("windir");
    return WithTrailingBackslash(QDir::toNativeSeparators(dir));
#else
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    return WithTrailingBackslash(hostfs::fromNative(dir));
#endif
}

QString SpecialFolder(int csidl) {
    const bool create = (csidl & CSIDL_FLAG_CREATE) != 0;
    QString native;
    auto location = [](QStandardPaths::StandardLocation l) {
        return QStandardPaths::writableLocation(l);
    };
    switch (csidl & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        native = location(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PERSONAL:
        native = location(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_MYMUSIC:
        native = location(QStandardPaths::MusicLocation);
        break;
    case CSIDL_MYVIDEO:
        native = location(QStandardPaths::MoviesLocation);
        break;
    case CSIDL_MYPICTURES:
        native = location(QStandardPaths::PicturesLocation);
        break;
    case CSIDL_FONTS:
        native = location(QStandardPaths::FontsLocation);
        break;
    case CSIDL_APPDATA:
#ifdef Q_OS_WIN
        native = qEnvironmentVariable("APPDATA");
        if (native.isEmpty())
#endif
            native = location(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        native = location(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_INTERNET_CACHE:
        native = location(QStandardPaths::GenericCacheLocation);
        break;
    case CSIDL_PROFILE:
        native = location(QStandardPaths::HomeLocation);
        break;
    case CSIDL_WINDOWS:
        return WithoutTrailingBackslash(WindowsDir());
    default:
        return {};
    }
    if (native.isEmpty())
        return {};
    if (create)
        QDir().mkpath(native);
    QString win = hostfs::fromNative(QDir::cleanPath(native));
    // A drive root keeps its backslash ("C:\"), as the shell gives it.
    if (win.size() > 3)
        win = WithoutTrailingBackslash(win);
    return win;
}

int DriveKind(QChar letter) {
#ifdef Q_OS_WIN
    const wchar_t root[] = {wchar_t(letter.unicode()), L':', L'\\', 0};
    switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
        return dkFixed;
    case DRIVE_CDROM:
        return dkCdRom;
    case DRIVE_REMOVABLE:
        return dkRemovable;
    case DRIVE_REMOTE:
        return dkNetwork;
    case DRIVE_RAMDISK:
        return dkRamDisk;
    default:
        return dkUnknown;
    }
#else
    if (!letter.isLetter())
        return dkUnknown;
    return kindOf(QStorageInfo(hostfs::toNative(QString(letter) + QStringLiteral(":\\"))));
#endif
}

int ProgramDriveKind() {
#ifdef Q_OS_WIN
    const QString dir = AppDir();
    return dir.size() > 1 && dir[1] == u':' ? DriveKind(dir[0]) : dkUnknown;
#else
    // Every drive letter is the root here; the program's own file system is what counts.
    const QString native = hostfs::resolveExisting(AppDir());
    return native.isEmpty() ? dkUnknown : kindOf(QStorageInfo(native));
#endif
}
