#pragma once
// The course's folders: the one rule for what the HTML view serves and follows, and for
// the programs course content may start.
//
// The course is the program folder, the archive folder and their sub-folders. Pictures,
// style sheets and frames a page names, links followed in a page and documents the view
// loads are served only from there; a page in a sub-folder may still link "..\" up to the
// course's root. A "." or ".." step left in a path is never inside: it could climb out.
// Nothing is ever added to the course: a document shown does not widen it.

#include <QString>
#include <QStringList>

#include "util/uShell.h"

namespace coursefolders {

// Windows form with a trailing "\"; a drive's root never counts as a course folder.
QStringList Roots();
// `path` in Windows form, absolute or relative to the archive folder.
bool Inside(const QString& path);
// ShellOpen's course folders become these (the player's services install it); returns
// the rule it replaces.
TShellCourseFolders InstallShellRule();

} // namespace coursefolders
