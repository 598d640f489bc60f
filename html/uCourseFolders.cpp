#include "html/uCourseFolders.h"

#include "archive/gPackArchive.h"
#include "html/uCourseUrl.h"
#include "util/uAppDir.h"
#include "util/uShell.h"

namespace coursefolders {

namespace {

// Lower case with "\" between folders and a trailing "\"; "" when a "." or ".." step could
// climb out of it (the engine normalises those in URLs, but a decoded "%5C" or a link as
// written could still bring one in).
QString folderKey(QString path) {
    path.replace(u'/', u'\\');
    if (!path.endsWith(u'\\'))
        path += u'\\';
    const QStringList steps = path.split(u'\\');
    for (const QString& s : steps)
        if (s == u"." || s == u"..")
            return {};
    return path.toLower();
}

// Longer than a drive's root "c:\".
bool isFolderKey(const QString& key) {
    return key.size() > 3;
}

} // namespace

QStringList Roots() {
    QStringList roots;
    for (const QString& f : {AppDir(), DatPack().ArchiveFolder}) {
        const QString key = folderKey(f);
        if (isFolderKey(key) && !roots.contains(f, Qt::CaseInsensitive))
            roots << (f.endsWith(u'\\') ? f : f + u'\\');
    }
    return roots;
}

bool Inside(const QString& path) {
    const QString file = folderKey(courseurl::AbsoluteVirtualPath(path));
    if (file.isEmpty())
        return false;
    for (const QString& root : Roots())
        if (file.startsWith(folderKey(root)))
            return true;
    return false;
}

TShellCourseFolders InstallShellRule() {
    return SetShellCourseFolders([] { return Roots(); });
}

} // namespace coursefolders
