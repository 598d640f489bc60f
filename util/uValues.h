#pragma once
// The value syntaxes of description files and command strings: colours, fonts, booleans,
// "*"-separated fields and string cutting, lines of text and command arguments. No state.
//
// Comparisons "without regard to case" use Unicode folding (see util/uCodePage.h).
// Positions in the rules are 1-based where a description file counts; the functions take
// the natural C++ values (QString indexes) otherwise.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>

// --- colours and fonts ---------------------------------------------------------------

// The platform's colour value: red in bits 0-7, green 8-15, blue 16-23; the top byte is
// whatever the text gave.
using TColor = uint32_t;

// "#RRGGBB" (anything after six digits dropped; fewer digits kept as written), "$BBGGRR"
// or bare hexadecimal "BBGGRR". Raises EConvertError for anything else, the empty text
// included ("'$clRed' is not a valid integer value").
TColor ParseColor(const QString& text);
QColor ColorToQColor(TColor c); // the top byte is ignored
TColor QColorToColor(const QColor& c);

// The font a description file describes: Qt's font plus the text colour, which the
// platform kept in the font and Qt keeps in the palette. Window code applies `font` with
// setFont() and `color` as the palette's text colour.
struct TFontSpec {
    QFont font;
    QColor color = Qt::black;
};

// "name*size*colour*style": empty fields leave the attribute as it is; a non-empty style
// field resets the style, then "b", "i", "u" anywhere in it add bold, italic, underline.
// A size that is not an integer raises EConvertError (the name is already set); sizes of
// 0 or below leave the size unchanged.
void ParseFont(TFontSpec& font, const QString& text);

// --- plain values --------------------------------------------------------------------

// "true"/"1" and "false"/"0" without regard to case, blanks and control characters at
// both ends ignored; anything else gives `def`.
bool ParseBool(const QString& text, bool def);
QString BoolText(bool value); // "1" / "0"
bool IsEven(int n);

// --- string cutting (exact, case-sensitive) ------------------------------------------

// The platform's Trim: blanks and control characters (up to U+0020) at both ends.
QStringView TrimCtl(QStringView s);

// Text before the first `sep`; `source` keeps the text after it. Without `sep` (or with
// an empty one) the whole source is the token and the source becomes empty.
QString CutToken(QString& source, const QString& sep);
// Splits at the last `sep` that is not at the very start: `source` keeps the text before
// it, the result is the rest from `sep` on. Otherwise the result is the whole source and
// the source becomes empty.
QString CutLastToken(QString& source, const QString& sep);
QString TokenBefore(const QString& text, const QString& sep);
// The first n characters, which `source` loses; the whole source when it is shorter.
QString CutChars(QString& source, int n);
// Field n (from 1) of the text split at "*"; "" for n < 1 or past the last field.
QString StarField(const QString& text, int n);
// Unchanged when n <= 0 or the text is shorter than n; otherwise the first n-1
// characters cut back to their last space with "..." appended (no space: no "...").
QString ShortenText(const QString& text, int n);
// Appends the name part (before the first "=") of every "name=value" line.
void ListNames(const QStringList& list, QStringList& dest);
// Index of the first item from `start` on that contains `text` (or begins with it when
// `beginsWith`), without regard to case; -1 when none. `progress` receives index + 1
// after each item examined.
int FindInList(const QStringList& list, const QString& text, int start, bool beginsWith,
               const std::function<void(int)>& progress = {});

// --- lines of text -------------------------------------------------------------------

// Lines as the platform's string list reads them: CR, LF or CR LF end a line; a line
// break at the very end opens no further line.
QStringList TextToLines(const QString& text);
// The same lines handed to `line` one by one, as views into the text.
template <class F> void ForEachLine(QStringView text, F&& line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        line(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        line(text.mid(start));
}
// Every line followed by CR LF.
QString LinesToText(const QStringList& lines);

// --- command arguments ---------------------------------------------------------------

// Every "insert" becomes `value`; with `append` and no "insert", the value is added as a
// further "*" argument. "" for an empty command.
QString InsertArg(const QString& command, const QString& value, bool append);
// Argument i (from 0), or "". "open_file" or "open_file(ext)" asks for a file with the
// filter "*" or "*ext" (lower-cased) and gives its path, "" when cancelled.
QString CommandArg(const QStringList& args, int i);
// The open-file dialog through the dialog seam; the chosen path (Windows form) or "".
QString AskOpenFile(const QString& filter);
