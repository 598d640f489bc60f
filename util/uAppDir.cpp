#include "util/uAppDir.h"

#include "util/uHostFs.h"

#include <QCoreApplication>

namespace {

// The folder helpers of uFolders ask for the program folder: this unit needs neither them
// nor the value helpers.
QString withBackslash(const QString& path) {
    return path.isEmpty() || path.endsWith(u'\\') ? path : path + u'\\';
}

bool hasDrive(const QString& p) {
    return p.size() > 1 && p[1] == u':';
}

QString& appDirOverride() {
    static QString dir;
    return dir;
}

} // namespace

QString AppDir() {
    if (!appDirOverride().isEmpty())
        return appDirOverride();
    // The executable does not move while it runs; before the application object exists
    // its folder is not known yet.
    static QString dir;
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = withBackslash(hostfs::fromNative(QCoreApplication::applicationDirPath()));
    return dir;
}

void SetAppDirOverride(const QString& winFolder) {
    appDirOverride() = withBackslash(winFolder);
}

namespace {
QString& archiveOverride() {
    static QString path;
    return path;
}
} // namespace

QString CourseArchivePath() {
    if (!archiveOverride().isEmpty())
        return archiveOverride();
    return ProgramPath(QStringLiteral("interface.dat"));
}

void SetCourseArchiveOverride(const QString& winPath) {
    archiveOverride() = winPath;
}

QString ProgramPath(const QString& name) {
    if (name.isEmpty() || hasDrive(name))
        return name;
    return AppDir() + (name.startsWith(u'\\') ? name.mid(1) : name);
}

QString ExpandRelativePath(const QString& name, const QString& base) {
    QString folder = base.isEmpty() ? AppDir() : base;
    if (name.isEmpty() || folder.isEmpty() || hasDrive(name))
        return name;
    folder = withBackslash(folder);
    QString rest = name;
    rest.replace(u'/', u'\\');

    // Every "..\" climbs one level; only the text after the last one is kept (a trailing
    // "..\" climbs nothing and keeps the text before it).
    const QStringList parts = rest.split(QStringLiteral("..\\"));
    qsizetype levels = parts.size() - 1;
    QString remainder = parts.last();
    if (levels > 0 && remainder.isEmpty()) {
        --levels;
        remainder = parts.at(levels);
    }
    if (levels > 0) {
        folder.chop(1);
        for (qsizetype i = 0; i < levels; ++i) {
            const qsizetype cut = folder.lastIndexOf(u'\\');
            if (cut >= 0)
                folder.truncate(cut);
            else if (!hasDrive(folder))
                folder.clear(); // climbed past the top of a relative folder
        }
        if (!folder.isEmpty())
            folder += u'\\';
    }
    return folder + remainder;
}

QString StripProgramDir(const QString& name) {
    if (!name.contains(u':'))
        return name;
    return name.mid(AppDir().size());
}
