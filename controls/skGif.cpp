/*
 * Plays a GIF in a label from bytes held in memory; the label uses the movie and the movie the
 * buffer, so they are taken down in that order.
 */
#include "controls/skGif.h"

#include "archive/gPack.h"

#include <QBuffer>
#include <QMovie>

TSkGif::TSkGif(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TSkGif::~TSkGif() {
    setMovie(nullptr);
    delete FMovie;
    delete Bytes;
}

void TSkGif::LoadGif(const QString& path) {
    if (path.isEmpty() || path == GifFile)
        return;
    // Stored before the read, so a repeated call does not try a missing file again.
    GifFile = path;
    setMovie(nullptr);
    delete std::exchange(FMovie, nullptr);
    delete std::exchange(Bytes, nullptr);
    TPack pack(path); // a missing file has shown its message
    if (pack.isEmpty()) {
        clear();
        return;
    }
    Bytes = new QBuffer;
    Bytes->setData(pack.take());
    Bytes->open(QIODevice::ReadOnly);
    FMovie = new QMovie(Bytes, QByteArray("gif"));
    FMovie->setCacheMode(QMovie::CacheAll);
    setMovie(FMovie);
    FMovie->start();
}
