/*
 * Checks that JPEG compression gives nothing for a null image, follows the quality asked for,
 * keeps the size and turns transparent pixels white.
 */
#include "util/uPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

TEST(Pictures, BitmapToJpegCompressesAtTheQualityGiven) {
    EXPECT_TRUE(BitmapToJpeg(QImage(), 90).isEmpty());
    QImage img(64, 48, QImage::Format_RGB32);
    // Varied colours give the encoder detail to drop, so quality 5 must come out smaller than 90.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    const QByteArray high = BitmapToJpeg(img, 90);
    const QByteArray low = BitmapToJpeg(img, 5);
    ASSERT_FALSE(high.isEmpty());
    EXPECT_LT(low.size(), high.size());
    QBuffer buf(const_cast<QByteArray*>(&high));
    QImageReader reader(&buf);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), img.size());

    QImage alpha(8, 8, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    QImage decoded = QImage::fromData(BitmapToJpeg(alpha, 90), "JPEG");
    ASSERT_FALSE(decoded.isNull());
    // JPEG is lossy, so the grey need only exceed 240, not equal 255.
    EXPECT_GT(qGray(decoded.pixel(4, 4)), 240); // see-through comes out white
}
