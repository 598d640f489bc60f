#pragma once
// Course files read whole through the virtual paths (archive/gPackPaths.h): bytes, text,
// lines and pictures.

#include "util/uErrors.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// LoadPackBitmap could not decode the file (missing, empty or damaged). It is a conversion
// error, so the event boundaries that show those show this too.
class EPackImageError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A whole course file in memory; empty when the file was not found.
class TPack {
public:
    explicit TPack(const QString& path);
    const QByteArray& bytes() const { return Data; }
    qint64 size() const { return Data.size(); }
    bool isEmpty() const { return Data.isEmpty(); }
    QByteArray take() { return std::move(Data); }

private:
    QByteArray Data;
};

// The file's lines, each ended by CR LF (decoded as util/uTextEncoding.h says, by the kind
// of text its name implies: a page's or a test file's declaration counts).
QString LoadPackText(const QString& path);
// The file decoded the same way, its line ends as written.
QString LoadPackDecodedText(const QString& path);
QStringList LoadPackStrings(const QString& path);
// A picture in whatever format its bytes are (JPEG, PNG, GIF, BMP, ...). A missing or
// undecodable file raises EConvertError-like EPackImageError naming the reason (after the
// not-found message for a missing one).
QImage LoadPackBitmap(const QString& path);
