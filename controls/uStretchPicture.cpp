#include "controls/uStretchPicture.h"

// Qt's smooth transformation is its bilinear filter over 32-bit pixels, which is what the
// linear filter asks for.
void ResamplePicture(const QImage& source, QImage& destination, TStretchFilter) {
    if (source.isNull() || destination.isNull())
        return;
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage from = source.format() == format ? source : source.convertToFormat(format);
    QImage to = from.scaled(destination.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    destination = to.format() == destination.format() ? std::move(to)
                                                      : to.convertToFormat(destination.format());
}
