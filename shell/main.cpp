// Program entry: creates the main window, which mounts the course, and runs the loop.
#include "controls/uQtDialogs.h"
#include "html/uCourseScheme.h"
#include "shell/uCourseMessage.h"
#include "shell/uMain.h"
#include "shell/uViewPic.h"
#ifdef COURSE_PROBE
#include "shell/uProbe.h"
#endif

#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the sandbox refuses to run as root
    RegisterCourseScheme();                          // before any web engine object exists
    QApplication app(argc, argv);
    QApplication::setOrganizationName("CoursePlayer");
    QApplication::setApplicationName("courseplayer");
    QtDialogs dialogsImpl;
    dialogs::install(&dialogsImpl);
    InstallPictureWindow();
    InstallCourseMessage();
#ifdef COURSE_PROBE
    TProbeSession probe; // courseplayer-probe only: the tests' control channel
#endif
    int rc;
    {
        TfrmMain frmMain(QCoreApplication::arguments());
#ifdef COURSE_PROBE
        if (!probe.Attach(frmMain))
            return 1;
#endif
        frmMain.show();
        rc = app.exec();
    }
    dialogs::install(nullptr);
    return rc;
}
