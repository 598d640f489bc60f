#include "util/uConfine.h"

#include "util/uAppDir.h"
#include "util/uHostFs.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace confine {

namespace {

TCourseFolders& folderSource() {
    static TCourseFolders source;
    return source;
}

QSet<QString>& chosenFiles() {
    static QSet<QString> files;
    return files;
}

bool isStep(const QString& s) {
    return s == u"." || s == u"..";
}

// The folder's resolved native form, "" for none or a root.
QString resolvedFolder(const QString& winFolder) {
    const QString root = winFolder.isEmpty() ? QString() : ResolvedNative(winFolder);
    if (root.isEmpty() || QDir(root).isRoot())
        return {};
    return root;
}

// Case counts where the folder exists (the system told its case); a folder that is not
// there yet, as written in any case, holds the paths written under it in any case.
bool under(const QString& path, const QString& folder) {
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs =
        QFileInfo::exists(folder) ? Qt::CaseSensitive : Qt::CaseInsensitive;
#endif
    if (path.compare(folder, cs) == 0)
        return true;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix, cs);
}

} // namespace

TCourseFolders SetCourseFolders(TCourseFolders folders) {
    TCourseFolders previous = std::move(folderSource());
    folderSource() = std::move(folders);
    return previous;
}

QStringList CourseFolders() {
    return folderSource() ? folderSource()() : QStringList{AppDir()};
}

QString ResolvedNative(const QString& winPath) {
    QString win = winPath;
    win.replace(u'/', u'\\');
    const QStringList steps = win.split(u'\\', Qt::SkipEmptyParts);
    if (steps.isEmpty())
        return {};
    // The longest leading part that exists, resolved by the system; what follows is new.
    for (qsizetype k = steps.size(); k >= 1; --k) {
        const QString head = QStringList(steps.mid(0, k)).join(u'\\') + u'\\';
        const QString native = hostfs::resolveExisting(k == steps.size() ? win : head);
        if (native.isEmpty())
            continue;
        const QString canonical = QFileInfo(native).canonicalFilePath();
        if (canonical.isEmpty())
            return {};
        const QStringList tail = steps.mid(k);
        if (tail.isEmpty())
            return canonical;
        for (const QString& s : tail)
            if (isStep(s))
                return {};
        const QString base = canonical.endsWith(u'/') ? canonical : canonical + u'/';
        if (QFileInfo(base + tail.first()).isSymLink())
            return {}; // a dangling link: where it leads is not known
        return base + tail.join(u'/');
    }
    return {};
}

bool InsideFolders(const QString& winPath, const QStringList& winFolders) {
    const QString resolved = ResolvedNative(winPath);
    if (resolved.isEmpty())
        return false;
    for (const QString& f : winFolders) {
        const QString root = resolvedFolder(f);
        if (!root.isEmpty() && under(resolved, root))
            return true;
    }
    return false;
}

bool InsideCourse(const QString& winPath) {
    if (InsideFolders(winPath, CourseFolders()))
        return true;
    const QSet<QString>& chosen = chosenFiles();
    return !chosen.isEmpty() && chosen.contains(ResolvedNative(winPath));
}

void AllowChosenFile(const QString& winPath) {
    const QString resolved = ResolvedNative(winPath);
    if (!resolved.isEmpty())
        chosenFiles().insert(resolved);
}

} // namespace confine
