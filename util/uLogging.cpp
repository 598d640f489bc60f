/*
 * Turns the COURSE_LOG variable into Qt filter rules and times the steps of the program's start.
 * ApplyCourseLog passes the variable through CourseLogRules and hands the text to Qt, which then
 * decides what each category prints. The categories start at info level, so StartMark prints
 * nothing until a rule turns on debug for lcStart.
 */
#include "util/uLogging.h"

#include <QElapsedTimer>
#include <QStringList>

Q_LOGGING_CATEGORY(lcUtil, "course.util", QtInfoMsg)
Q_LOGGING_CATEGORY(lcArchive, "course.archive", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTutor, "course.tutor", QtInfoMsg)
Q_LOGGING_CATEGORY(lcControls, "course.controls", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHtml, "course.html", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPrint, "course.print", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEngine, "course.engine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "course.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTools, "course.tools", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStart, "course.start", QtInfoMsg)

namespace {
// Started with the program's static objects, before main.
const QElapsedTimer kSinceStart = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();
} // namespace

QString CourseLogRules(const QString& folders) {
    // A new category's name must be added here too, or COURSE_LOG skips it.
    static const QStringList known = {"util",  "archive", "tutor", "controls", "html",
                                      "print", "engine",  "shell", "tools",    "start"};
    QStringList rules;
    for (const QString& part : folders.split(u',', Qt::SkipEmptyParts)) {
        // " Engine,foo" gives just "course.engine.debug=true".
        const QString name = part.trimmed().toLower();
        if (name == u"all" || name == u"*")
            rules << QStringLiteral("course.*.debug=true");
        else if (known.contains(name))
            rules << QStringLiteral("course.%1.debug=true").arg(name);
    }
    rules.removeDuplicates();
    return rules.join(u'\n');
}

void ApplyCourseLog() {
    const QString rules = CourseLogRules(qEnvironmentVariable("COURSE_LOG"));
    // Without this check an empty text would replace rules set earlier through setFilterRules.
    if (!rules.isEmpty())
        QLoggingCategory::setFilterRules(rules);
}

void StartMark(const char* step) {
    // 12345678 ns prints as 12.3 ms.
    if (lcStart().isDebugEnabled())
        qCDebug(lcStart, "%s at %.1f ms", step, double(kSinceStart.nsecsElapsed()) / 1e6);
}
