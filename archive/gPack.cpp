#include "archive/gPack.h"

#include "archive/gPackPaths.h"
#include "util/uCodePage.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

namespace {

QString extensionOf(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'.')
            return path.mid(i);
        if (c == u'\\' || c == u'/' || c == u':')
            break;
    }
    return {};
}

} // namespace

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
    const bool bmp = extensionOf(path).compare(QStringLiteral(".bmp"), Qt::CaseInsensitive) == 0;
    QImage image;
    if (!image.loadFromData(pack.bytes(), bmp ? "BMP" : "JPEG") || image.isNull())
        throw EPackImageError(bmp ? QStringLiteral("Bitmap image is not valid")
                                  : QStringLiteral("JPEG image is not valid"));
    return image;
}
