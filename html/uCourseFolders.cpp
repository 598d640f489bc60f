/*
 * Answers which folders belong to the course and whether a path lies in them; Inside makes a
 * relative path absolute first, then applies the confinement rule.
 */
#include "html/uCourseFolders.h"

#include "html/uCourseUrl.h"
#include "util/uConfine.h"

namespace coursefolders {

QStringList Roots() {
    QStringList roots;
    for (const QString& f : confine::CourseFolders()) {
        if (f.size() <= 3 || roots.contains(f, Qt::CaseInsensitive))
            continue; // a drive's root never counts
        roots << (f.endsWith(u'\\') ? f : f + u'\\');
    }
    return roots;
}

bool Inside(const QString& path) {
    return confine::InsideCourse(courseurl::AbsoluteVirtualPath(path));
}

} // namespace coursefolders
