// The baseline of the start benchmark: a bare web view that loads one page from disk and
// prints "painted" once the page has shown two animation frames, then ends when its
// standard input closes (so that its memory can be read while painted).
//
//   bench_shell_bare_view FILE
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QWebEngineView view;
    view.resize(1000, 720);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&view, poll] {
        view.page()->runJavaScript(QStringLiteral("window.__frames === 2"),
                                   [poll](const QVariant& v) {
                                       if (v.toBool()) {
                                           std::printf("painted\n");
                                           std::fflush(stdout);
                                       } else {
                                           QTimer::singleShot(2, *poll);
                                       }
                                   });
    };
    QObject::connect(&view, &QWebEngineView::loadFinished, [&view, poll](bool ok) {
        if (!ok) {
            std::fprintf(stderr, "the page did not load\n");
            QCoreApplication::exit(1);
            return;
        }
        view.page()->runJavaScript(
            QStringLiteral(
                "window.__frames = 0; requestAnimationFrame(function () {"
                " requestAnimationFrame(function () { window.__frames = 2; }); }); true"),
            [poll](const QVariant&) { (*poll)(); });
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] { QCoreApplication::exit(0); });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
