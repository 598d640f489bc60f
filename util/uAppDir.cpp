#include "util/uAppDir.h"

#include "util/uFolders.h"
#include "util/uHostFs.h"
#include "util/uValues.h"

#include <QCoreApplication>

namespace {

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
        dir = WithTrailingBackslash(hostfs::fromNative(QCoreApplication::applicationDirPath()));
    return dir;
}

void SetAppDirOverride(const QString& winFolder) {
    appDirOverride() = WithTrailingBackslash(winFolder);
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
    folder = WithTrailingBackslash(folder);
    QString rest = name;
    rest.replace(u'/', u'\\');

    // Every "..\" climbs one level; only the text after the last one is kept.
    int levels = 0;
    QString remainder;
    while (!rest.isEmpty()) {
        remainder = CutToken(rest, QStringLiteral("..\\"));
        if (!rest.isEmpty())
            ++levels;
    }
    if (levels > 0) {
        folder.chop(1);
        for (int i = 0; i < levels; ++i) {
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
