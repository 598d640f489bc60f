// Program entry: reads the command line, finds the course, creates the main window, which
// mounts the course, and runs the loop.
#include "html/uCourseScheme.h"
#include "shell/uCourseSearch.h"
#include "shell/uMain.h"
#include "shell/uPlayerServices.h"
#include "shell/uStartup.h"
#include "util/uAppDir.h"
#include "util/uDialogs.h"
#include "util/uHostFs.h"
#include "util/uLogging.h"
#include "util/uMemory.h"
#include "util/uPlayerTemp.h"
#include "util/uShell.h"
#ifdef COURSE_PROBE
#include "shell/uProbe.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

void Print(FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// The interface's language: the courses and the program's own messages are Russian, so
// the standard dialogs and buttons are too; the system's language where Qt has no Russian.
void LoadTranslations() {
    if (!LoadQtTranslations(QStringLiteral("ru")))
        LoadQtTranslations(QLocale::system().name());
}

} // namespace

int main(int argc, char** argv) {
    ReturnLargeBlocksWhenFreed();
    ApplyCourseLog(); // COURSE_LOG=engine,html: those folders' messages for a bug report
    StartMark("main");
    // --help and --version answer before any window system is needed.
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    const TStartOptions early = ParseStartArgs(rawArgs, false);
    if (early.Help || early.Version) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("courseplayer");
        LoadTranslations();
        Print(stdout, early.Help ? StartUsage() : StartVersion() + u'\n');
        return 0;
    }

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the sandbox refuses to run as root
    RegisterCourseScheme();                          // before any web engine object exists
    QApplication app(argc, argv);
    StartMark("application");
    const std::jthread sessionBus = ConnectSessionBusEarly();
    QApplication::setOrganizationName("CoursePlayer");
    QApplication::setApplicationName("courseplayer");
    LoadTranslations();
    // Those of players that were killed, on a thread of its own: a temporary folder shared by
    // many programs takes a while to list (thousands of entries), and nothing waits for it.
    const std::jthread staleTemp([] { RemoveStalePlayerTempFolders(); });
    // The platform's options are gone from arguments() now: anything else unknown is a
    // mistake worth naming.
    const TStartOptions options = ParseStartArgs(QCoreApplication::arguments(), true);
    if (!options.Error.isEmpty()) {
        Print(stderr, options.Error + u'\n' + StartUsage());
        return 2;
    }
    const auto services = InstallPlayerServices();
#ifdef COURSE_PROBE
    TProbeSession probe; // courseplayer-probe only: the tests' control channel
#endif
    // The course: named on the command line, or beside the program.
    const TCourseStart course = LocateCourse(options.Course, hostfs::toNative(AppDir()));
    if (!course.Problem.isEmpty()) {
        qCWarning(lcShell).noquote() << course.Problem;
        Print(stderr, course.Problem + u'\n');
        dialogs::ShowWarning(course.Problem);
        return 1;
    }
    StartMark("course found");
    qCDebug(lcShell) << "course" << course.Folder << "archive" << course.Archive;
    if (!options.Course.isEmpty() || QDir(course.Folder) != QDir(hostfs::toNative(AppDir()))) {
        SetAppDirOverride(hostfs::fromNative(course.Folder));
        SetCourseArchiveOverride(hostfs::fromNative(course.Archive));
    }
    int rc;
    {
        TfrmMain frmMain(options.Args);
        // Search the course (Ctrl+Shift+F); its index is checked or built after the start.
        TfrmCourseSearch::Install(&frmMain);
#ifdef COURSE_PROBE
        if (!probe.Attach(frmMain))
            return 1;
#endif
        // A help page the course ships opens in a reading window of the player when the
        // desktop has no program for pages.
        const TShellDocumentViewer previousViewer =
            SetShellDocumentViewer([&frmMain](const QString& native) {
                const QString suffix = QFileInfo(native).suffix().toLower();
                if (suffix != u"htm" && suffix != u"html")
                    return false;
                frmMain.ReadPage(hostfs::fromNative(native), true);
                return true;
            });
        StartMark("window made");
        frmMain.show();
        StartMark("window shown");
        rc = app.exec();
        SetShellDocumentViewer(previousViewer);
    }
    RemovePlayerTempFolder();
    return rc;
}
