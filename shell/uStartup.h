#pragma once
// What the program is asked to do on its command line, and where the course it opens lies.
//
//   courseplayer [--course PATH] [PROGRAM]
//
// PATH is a course archive or a course folder (interface.dat and/or loose files, above all
// struct_main.txt); without it the course lies beside the program. PROGRAM is the program
// that show_main starts before the player closes: the main window reads the first
// positional argument, so only positionals are handed on to it.

#include <QString>
#include <QStringList>
#include <thread>

struct TStartOptions {
    bool Help = false;
    bool Version = false;
    QString Course;   // native path as given, "" when none
    QStringList Args; // the program's name, then the positional arguments
    QString Error;    // an unknown option or a missing value; "" when none
};

// Parses `args` (the program's name first). `strict`: unknown options are errors; the
// early look before the application exists is not strict, because the platform's own
// options (-platform, -display, ...) are still among the arguments then.
TStartOptions ParseStartArgs(const QStringList& args, bool strict);
// The usage text of --help (in the language of the translations loaded).
QString StartUsage();
QString StartVersion();

// The course to open: folder and archive as native paths.
struct TCourseStart {
    QString Folder;  // the course folder: loose files and the archive's folder
    QString Archive; // the archive file (it may be missing when loose files are there)
    QString Problem; // "" when a course is there; otherwise the message naming what and where
};

// Where the package installs the sample course: <prefix>/share/courseplayer/sample beside
// <prefix>/bin.
QString InstalledSampleFolder(const QString& programFolder);

// Finds the course named by `course` (native; "" for the program folder `programFolder`,
// else the installed sample when the program folder holds no course) and checks, without
// showing anything, that struct_main.txt can be read from it.
TCourseStart LocateCourse(const QString& course, const QString& programFolder);

// Connects to the desktop's session bus on a thread of its own (the application must
// exist). The accessibility bridge asks for that bus at the first caption a control gets
// and waits for it; with no bus to be found, looking for one starts helper programs. The
// returned thread joins when it goes.
std::jthread ConnectSessionBusEarly();

// Loads Qt's own translations (standard dialogs and buttons) for `localeName` ("ru", "en_GB",
// ...) from the platform's translations folder; true when one was found.
bool LoadQtTranslations(const QString& localeName);
