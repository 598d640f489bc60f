#include "HtmlFixture.h"

#include <QBuffer>
#include <QImage>

QByteArray PictureBytes(int w, int h, const char* format, Qt::GlobalColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}
