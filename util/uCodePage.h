#pragma once
// The Windows-1251 code page. Inside the program all text is QString; how a course file's
// bytes become text is util/uTextEncoding.h.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cp1251 {

// Windows-1251 bytes to text (undefined byte 0x98 becomes U+FFFD).
QString decode(QByteArrayView bytes);
// Text to Windows-1251; characters outside the code page become '?'.
QByteArray encode(QStringView text);
// The 256-entry Windows-1251 lower-casing table, applied byte by byte.
unsigned char lower(unsigned char c);
QByteArray lower(QByteArrayView bytes);
bool hasUtf8Bom(QByteArrayView bytes);

} // namespace cp1251

// Lower-casing and comparison "without regard to case" as the system does it.
QString AnsiLowerCase(const QString& s);
QString AnsiUpperCase(const QString& s);
bool AnsiSameText(const QString& a, const QString& b);
