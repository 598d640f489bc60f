#pragma once
// Picture encoding for what the program writes out.

#include <QByteArray>
#include <QImage>

// The picture as JPEG bytes at `quality` (1-100); empty for a null picture.
QByteArray BitmapToJpeg(const QImage& image, int quality);
