#pragma once
// The course's folders as the HTML view sees them: what it serves and follows.
//
// The rule is the course's one (util/uConfine.h): the program folder, the archive folder
// and their sub-folders, with every link resolved. Pictures, style sheets and frames a page
// names, links followed in a page and documents the view loads are served only from
// there; a page in a sub-folder may still link "..\" up to the course's root. Nothing is
// ever added to the course: a document shown does not widen it.

#include <QString>
#include <QStringList>

namespace coursefolders {

// Windows form with a trailing "\"; a drive's root never counts as a course folder.
QStringList Roots();
// `path` in Windows form, absolute or relative to the archive folder.
bool Inside(const QString& path);

} // namespace coursefolders
