#pragma once
// The platform's conversion error: malformed numbers, colours and placement fields in
// description files raise it; the handler of the action that raised it shows its text
// (controls and engine catch it at their event boundary, never across the event loop).

#include <QString>
#include <stdexcept>

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// An integer as the platform reads one: leading blanks skipped, an optional sign, then
// decimal digits, or hexadecimal ones after "$", "x", "X" or "0x" (up to eight, filling all
// 32 bits); nothing may follow. StrToInt raises EConvertError
// "'<text>' is not a valid integer value" where TryStrToInt returns false.
bool TryStrToInt(const QString& text, int& value);
int StrToInt(const QString& text);
// The same grammar, of any length: a number too long for an int gives the far end of its
// sign's side. False for text that is not a number.
bool TryStrToWide(const QString& text, qint64& value);

// The platform's input/output error: a file the HTML view cannot find ends the action that
// asked for it. Caught and shown at the same event boundaries as EConvertError.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
