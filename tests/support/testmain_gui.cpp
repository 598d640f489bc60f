// Test entry for windowed tests; they run under xvfb-run.
#include <QApplication>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
