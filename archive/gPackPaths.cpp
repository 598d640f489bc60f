#include "archive/gPackPaths.h"

#include "archive/gPackArchive.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"

namespace {

bool hasDrive(const QString& p) {
    return p.size() > 1 && p[1] == u':';
}

// The archive folder, or the program folder before anything was mounted.
QString archiveFolder() {
    const QString& f = DatPack().ArchiveFolder;
    return f.isEmpty() ? AppDir() : f;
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
    QString native = hostfs::resolveFile(path);
    if (native.isEmpty())
        native = hostfs::resolveFile(ExpandRelativePath(stripped, archiveFolder()));
    QByteArray data;
    if (hostfs::readNativeFile(native, data)) {
        stream = std::move(data);
        return;
    }
    stream.clear();
    dialogs::ShowMessage(QStringLiteral("Не найден файл \r\n") + hostfs::displayPath(path));
}

bool PackFileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    if (hasDrive(path))
        return hostfs::fileExists(path) || FindPackEntry(StripArchiveFolder(path)) >= 0;
    return FindPackEntry(StripArchiveFolder(path)) >= 0 || hostfs::fileExists(ProgramPath(path));
}
