#pragma once
// The course's confinement: the one rule for every file that course content names.
//
// The course is the program folder, the archive folder and their sub-folders. A path is
// inside only when, with every symbolic link in it resolved, it lies in one of them: a
// link inside the course that points out of it leads out, and so does an absolute path or
// a "..\" that climbs. The part of a path that does not exist yet is taken as written, but
// a "." or ".." step in it, or a dangling link at its start, is never inside. A drive's
// root never counts as a course folder. A file the user chose in an open dialog is the
// user's to read wherever it lies.

#include <QString>
#include <QStringList>
#include <functional>

namespace confine {

// The course's folders in Windows form; the virtual file access installs its own (the
// program folder and the archive folder), until then the program folder alone. Returns
// the previous.
using TCourseFolders = std::function<QStringList()>;
TCourseFolders SetCourseFolders(TCourseFolders folders);
QStringList CourseFolders();

// `winPath` absolute in Windows form; `winFolders` the folders it must lie in.
bool InsideFolders(const QString& winPath, const QStringList& winFolders);
// InsideFolders with the course's folders, or a file the user chose.
bool InsideCourse(const QString& winPath);
// A file picked in an open dialog may be read from then on.
void AllowChosenFile(const QString& winPath);

// The native path with every link resolved and the missing tail as written; "" when it
// cannot be told (a "." or ".." step or a dangling link in the missing tail).
QString ResolvedNative(const QString& winPath);

} // namespace confine
