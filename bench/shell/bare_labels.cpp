// The baseline of the window benchmark: the labels the player's main window gets, made
// straight in code in a fresh process, under the skin the player puts on that window (the
// default skin and the sample course's skin file), on a hidden window's page, each named,
// shown, placed and captioned as the player makes it. Prints how long the labels took, then
// ends: Qt's own cost of those widgets, which the player's build cannot go below.
//
//   bench_window_bare_labels LABELS SKIN_FILE
#include "controls/skSkin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LABELS SKIN_FILE\n", argv[0]);
        return 2;
    }
    const int labels = std::max(0, QString::fromLocal8Bit(argv[1]).toInt());
    QFile skin(QString::fromLocal8Bit(argv[2]));
    if (!skin.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    QWidget window;
    window.setStyleSheet(DefaultSkinSheet() + QLatin1Char('\n') +
                         QString::fromUtf8(skin.readAll()));
    window.resize(900, 640);
    auto* page = new QWidget(&window);
    page->resize(900, 600);
    // The rows of the window benchmark's description (bench_window.cpp, MakeCourse).
    const int columns = std::max(28, (labels + 939) / 940);
    const int pitch = std::max(1, 868 / columns);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < labels; ++i) {
        auto* l = new QLabel(page);
        l->setObjectName(QStringLiteral("bench_label%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->show();
        l->setGeometry(8 + (i % columns) * pitch, 40 + (i / columns) * 17, std::max(1, pitch - 1),
                       16);
        l->setText(QStringLiteral("L%1").arg(i));
    }
    std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}
