// Test entry for windowed tests; ctest runs each on an X server of its own
// (support/own-display.sh).
#include "TestCourseFolders.h"
#include "shell/uPlayerServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COURSE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(COURSE_ASAN)
#define COURSE_ASAN 1
#endif
#ifdef COURSE_ASAN
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    // Test discovery runs at build time without a display: list without an application.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The build lists the tests without a display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Windows keep favourites and positions in the user's settings, and the course search
    // its index in the user's cache: tests keep theirs apart.
    QTemporaryDir config, cache;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication app(argc, argv);
    AdmitTemporaryFolderToCourse();
    ::testing::InitGoogleTest(&argc, argv);
    int failed;
    {
        const TScopedPlayerServices services(TServiceSet::Tests);
        failed = RUN_ALL_TESTS();
    }
#ifdef COURSE_ASAN
    // Leaks are looked for while the application still stands: once it is gone the GL
    // driver has been unloaded, and what the driver leaked on the way out could no longer
    // be told from ours by its library.
    __lsan_do_leak_check();
#endif
    return failed;
}
