// The helpers that reach the operating system: drive kinds and the shell.

#include "util/uHelpers.h"

#include "archive/gPack.h"
#include "util/uHostFs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace {

TShellOpenHook& shellHook() {
    static TShellOpenHook hook;
    return hook;
}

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

bool isAddress(const QString& file) {
    // A scheme of two letters or more ("C:" is a drive); "www." as the shell takes it.
    const qsizetype colon = file.indexOf(u':');
    if (colon >= 2) {
        const QString scheme = file.left(colon);
        bool letters = true;
        for (QChar c : scheme)
            letters = letters && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        if (letters && scheme[0].isLetter())
            return true;
    }
    return file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

void openUrl(const QUrl& url) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QDesktopServices::openUrl(url);
        return;
    }
#ifndef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
#endif
}

} // namespace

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

TShellOpenHook SetShellOpenHook(TShellOpenHook hook) {
    TShellOpenHook previous = std::move(shellHook());
    shellHook() = std::move(hook);
    return previous;
}

void ShellOpen(const QString& file, const QString& params, const QString& verb) {
    if (shellHook()) {
        shellHook()(file, params, verb);
        return;
    }
    if (file.isEmpty())
        return;
#ifdef Q_OS_WIN
    ShellExecuteW(nullptr, verb.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(verb.utf16()),
                  reinterpret_cast<LPCWSTR>(file.utf16()),
                  params.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(params.utf16()), nullptr,
                  SW_SHOWNORMAL);
#else
    if (isAddress(file)) {
        openUrl(QUrl::fromUserInput(file));
        return;
    }
    const QStringList args = QProcess::splitCommand(params);
    QString native = hostfs::resolveExisting(file);
    if (native.isEmpty()) {
        // A bare program name, as the shell finds it on the search path.
        if (!file.contains(u'\\') && !file.contains(u'/')) {
            const QString exe = QStandardPaths::findExecutable(file);
            if (!exe.isEmpty())
                QProcess::startDetached(exe, args);
        }
        return;
    }
    const QFileInfo fi(native);
    const bool runnable = fi.isFile() && fi.isExecutable();
    if (runnable && verb.compare(u"edit", Qt::CaseInsensitive) != 0) {
        QProcess::startDetached(fi.absoluteFilePath(), args);
        return;
    }
    // Documents and folders open in the user's program for them; there is no separate
    // "edit" program here, so editing opens the same one.
    openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
#endif
}
