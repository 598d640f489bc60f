#pragma once
// The program folder and the paths built on it, Windows form (see util/uHostFs.h).

#include <QString>

// Folder of the executable, Windows form, trailing "\".
QString AppDir();
// Tests and tools point the program folder elsewhere; "" restores the executable's.
void SetAppDirOverride(const QString& winFolder);
// The course archive the main window mounts: interface.dat in the program folder unless
// the command line named another file ("" restores the default).
QString CourseArchivePath();
void SetCourseArchiveOverride(const QString& winPath);
// A relative name under the program folder; absolute names as they are.
QString ProgramPath(const QString& name);
// `name` relative to `base` (the program folder when empty), every "..\" climbing one
// level; absolute names as they are.
QString ExpandRelativePath(const QString& name, const QString& base);
// A name containing ":" loses as many leading characters as AppDir() has.
QString StripProgramDir(const QString& name);
