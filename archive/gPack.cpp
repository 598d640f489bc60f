/*
 * Fetches whole course files through ResolvePackPath and hands them on as bytes, decoded text,
 * lines or a picture. The text loaders are layered: LoadPackText joins again what LoadPackStrings
 * split out of LoadPackDecodedText. Nothing is cached here, so each call resolves and reads its
 * file anew.
 */
#include "archive/gPack.h"

#include "archive/gPackPaths.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <QBuffer>
#include <QImageReader>

TPack::TPack(const QString& path) {
    ResolvePackPath(Data, path);
}

QString LoadPackDecodedText(const QString& path) {
    return coursetext::Decode(TPack(path).bytes(), coursetext::KindOfName(path));
}

QStringList LoadPackStrings(const QString& path) {
    return TextToLines(LoadPackDecodedText(path));
}

QString LoadPackText(const QString& path) {
    return LinesToText(LoadPackStrings(path));
}

QImage LoadPackBitmap(const QString& path) {
    TPack pack(path);
    QBuffer buffer;
    buffer.setData(pack.bytes());
    buffer.open(QIODevice::ReadOnly);
    // The file's own bytes tell its format, whatever its name says: a PNG named .jpg is a
    // PNG, as a page would show it.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QString format = QString::fromLatin1(reader.format()).toUpper();
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // A missing file arrives here as empty bytes too. Emptiness is tested before the format
    // because empty data has no recognisable format either and would be reported as an unknown
    // one.
    if (pack.isEmpty())
        throw EPackImageError(QStringLiteral("Picture file is empty: ") + path);
    if (format.isEmpty())
        throw EPackImageError(QStringLiteral("Picture format is not recognised: ") + path);
    throw EPackImageError(format + QStringLiteral(" image is not valid (") + reader.errorString() +
                          QStringLiteral("): ") + path);
}
