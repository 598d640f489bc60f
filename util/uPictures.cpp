/*
 * Encodes an image as JPEG bytes in memory, flattening transparency first.
 */
#include "util/uPictures.h"

#include <QBuffer>
#include <QPainter>

QByteArray BitmapToJpeg(const QImage& image, int quality) {
    if (image.isNull())
        return {};
    QImage rgb = image;
    if (rgb.hasAlphaChannel()) {
        // JPEG has no alpha: see-through parts come out white.
        QImage flat(rgb.size(), QImage::Format_RGB32);
        // A new QImage's pixels are uninitialised, so they are filled before blending.
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, rgb);
        // The painter must let go of the image before it is moved.
        p.end();
        rgb = std::move(flat);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 becomes 1, and 150 becomes 100.
    if (!rgb.save(&buffer, "JPEG", qBound(1, quality, 100)))
        return {};
    return out;
}
