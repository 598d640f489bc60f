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

// Strict decimal integer in the platform's manner: optional sign, digits, no blanks;
// raises EConvertError "'<text>' is not a valid integer value" otherwise.
int StrToInt(const QString& text);

// The platform's input/output error: a file the HTML view cannot find ends the action that
// asked for it. Caught and shown at the same event boundaries as EConvertError.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
