#include "util/uLogging.h"

Q_LOGGING_CATEGORY(lcUtil, "course.util")
Q_LOGGING_CATEGORY(lcArchive, "course.archive")
Q_LOGGING_CATEGORY(lcTutor, "course.tutor")
Q_LOGGING_CATEGORY(lcControls, "course.controls")
Q_LOGGING_CATEGORY(lcHtml, "course.html")
Q_LOGGING_CATEGORY(lcEngine, "course.engine")
Q_LOGGING_CATEGORY(lcShell, "course.shell")
Q_LOGGING_CATEGORY(lcTools, "course.tools")
