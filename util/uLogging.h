#pragma once
// One logging category per subsystem, so a run can turn one folder's messages on or off:
// COURSE_LOG=engine,html (or "all") turns on those folders' debug messages, and
// QT_LOGGING_RULES="course.html.debug=true" still has the last word. Warnings are on
// without either.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcUtil)
Q_DECLARE_LOGGING_CATEGORY(lcArchive)
Q_DECLARE_LOGGING_CATEGORY(lcTutor)
Q_DECLARE_LOGGING_CATEGORY(lcControls)
Q_DECLARE_LOGGING_CATEGORY(lcHtml)
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcTools)
// The start's steps across the folders and each page load's (COURSE_LOG=start), timed.
Q_DECLARE_LOGGING_CATEGORY(lcStart)

// The filter rules COURSE_LOG's value `folders` asks for ("" for none); unknown names are
// left out.
QString CourseLogRules(const QString& folders);
// Applies COURSE_LOG from the environment; the program entry calls it first.
void ApplyCourseLog();
// Logs a step of the start under lcStart with the milliseconds since the program's code
// began to run, so a slow start can be taken apart step by step.
void StartMark(const char* step);
