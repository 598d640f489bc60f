/*
 * Checks how a comma-separated list of folder names becomes Qt logging rules, and how
 * ApplyCourseLog puts the list in COURSE_LOG into force.
 */
#include "util/uLogging.h"

#include <gtest/gtest.h>

TEST(CourseLog, NamesFoldersTheirDebugMessagesTurnOn) {
    // Names are trimmed, put in lower case and taken once, and unknown ones are dropped: " Print ,
    // print" gives a single rule.
    struct {
        const char* value;
        const char* rules;
    } const cases[] = {
        {"", ""},
        {"engine,html", "course.engine.debug=true\ncourse.html.debug=true"},
        {" Print , print", "course.print.debug=true"},
        {"start", "course.start.debug=true"},
        {"all", "course.*.debug=true"},
        {"engine,nonsense,", "course.engine.debug=true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CourseLogRules(QString::fromUtf8(c.value)), QString::fromUtf8(c.rules))
            << c.value;
}

TEST(CourseLog, TheEnvironmentTurnsOnJustTheFoldersNamed) {
    EXPECT_FALSE(lcEngine().isDebugEnabled());
    EXPECT_TRUE(lcEngine().isWarningEnabled()); // failures are told without asking
    qputenv("COURSE_LOG", "engine,print");
    ApplyCourseLog();
    EXPECT_TRUE(lcEngine().isDebugEnabled());
    EXPECT_TRUE(lcPrint().isDebugEnabled());
    EXPECT_FALSE(lcHtml().isDebugEnabled());
    qunsetenv("COURSE_LOG");
    // The rules hold for the whole process, so empty ones are set to bring the defaults back.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcEngine().isDebugEnabled());
}
