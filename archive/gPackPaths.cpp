#include "archive/gPackPaths.h"

#include "archive/gPackArchive.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uConfine.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

#include <QFileInfo>

namespace {

bool hasDrive(const QString& p) {
    return p.size() > 1 && p[1] == u':';
}

// The archive folder, or the program folder before anything was mounted.
QString archiveFolder() {
    const QString& f = DatPack().ArchiveFolder;
    return f.isEmpty() ? AppDir() : f;
}

// The course is the program folder and the archive folder, whatever is mounted.
const bool kCourseFoldersInstalled = [] {
    confine::SetCourseFolders([] {
        QStringList folders{AppDir()};
        const QString& archive = DatPack().ArchiveFolder;
        if (!archive.isEmpty() && archive.compare(folders[0], Qt::CaseInsensitive) != 0)
            folders << archive;
        return folders;
    });
    return true;
}();

// A file found on the disk counts only inside the course.
bool insideNative(const QString& native) {
    return !native.isEmpty() &&
           confine::InsideCourse(hostfs::fromNative(QFileInfo(native).absoluteFilePath()));
}

} // namespace

QString StripArchiveFolder(const QString& path) {
    const QString& folder = DatPack().ArchiveFolder;
    if (path.isEmpty() || folder.isEmpty() || !hasDrive(path) || folder.size() > path.size())
        return path;
    // Only a path inside the archive folder loses it; any other absolute path stays whole
    // so that it can never be mistaken for an archive entry.
    QString head = path.left(folder.size());
    QString want = folder;
    head.replace(u'/', u'\\');
    want.replace(u'/', u'\\');
    if (head.compare(want, Qt::CaseInsensitive) != 0)
        return path;
    return path.mid(folder.size());
}

void ResolvePackPath(QByteArray& stream, const QString& path) {
    if (path.isEmpty())
        return;
    const QString stripped = StripArchiveFolder(path);
    const int index = FindPackEntry(AnsiLowerCase(stripped));
    if (index >= 0) {
        ExtractPackEntry(index, stream);
        return;
    }
    // The disk path keeps the caller's letter case; the host file system finds the file
    // without regard to case where needed, once per file.
    // Outside the course a file is not there: it reads as missing.
    QString native = hostfs::resolveFile(path);
    if (!insideNative(native))
        native = hostfs::resolveFile(ExpandRelativePath(stripped, archiveFolder()));
    QByteArray data;
    if (insideNative(native) && hostfs::readNativeFile(native, data)) {
        stream = std::move(data);
        return;
    }
    stream.clear();
    dialogs::ShowMessage(QStringLiteral("Не найден файл \r\n") + hostfs::displayPath(path));
}

bool PackFileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (FindPackEntry(StripArchiveFolder(path)) >= 0)
        return true;
    return insideNative(hostfs::resolveFile(hasDrive(path) ? path : ProgramPath(path)));
}

bool PackPathInside(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString stripped = StripArchiveFolder(path);
    if (FindPackEntry(AnsiLowerCase(stripped)) >= 0)
        return true;
    return confine::InsideCourse(hasDrive(path) ? path
                                                : ExpandRelativePath(stripped, archiveFolder()));
}
