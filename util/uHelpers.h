#pragma once
// Shared helpers that need no window: the value syntaxes of description files and
// command strings, string cutting, command arguments, folders, the shell, the desktop
// wallpaper and JPEG compression. They hold no state (the shell hook aside, for tests).
//
// Comparisons "without regard to case" use Unicode folding (see util/uCodePage.h).
// Positions in the rules are 1-based where a description file counts; the functions take
// the natural C++ values (QString indexes) otherwise.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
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

// --- folders and drives --------------------------------------------------------------

// Shell folder identifiers understood by SpecialFolder (or'ing CSIDL_FLAG_CREATE makes
// the folder when it is missing).
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_MYVIDEO = 0x000E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder, Windows form, no trailing "\"; "" when there is none.
QString SpecialFolder(int csidl);
// The Windows folder with a trailing "\". Elsewhere the program's per-user data folder
// (made when missing) stands in for it: wallpapers saved there stay out of course folders.
QString WindowsDir();
QString WithTrailingBackslash(const QString& path);
QString WithoutTrailingBackslash(const QString& path);
// A name containing ":" loses as many leading characters as AppDir() has.
QString StripProgramDir(const QString& name);

enum TDriveKind {
    dkUnknown = -1, // no such drive or a type outside the five below; never a CD-ROM
    dkFixed = 0,
    dkCdRom = 1,
    dkRemovable = 2,
    dkNetwork = 3,
    dkRamDisk = 4,
};
// The kind of the drive whose root is "<letter>:\" (on POSIX every letter is "/").
int DriveKind(QChar letter);
// The kind of the drive the program runs from (on POSIX: the file system holding it).
int ProgramDriveKind();

// --- shell, wallpaper, pictures ------------------------------------------------------

// Performs `verb` on a file, folder, program or web/mail address with `params`; nothing
// goes through a command shell and the result is not checked.
void ShellOpen(const QString& file, const QString& params, const QString& verb);
// Tests see shell requests instead of the shell running them; returns the previous hook.
using TShellOpenHook =
    std::function<void(const QString& file, const QString& params, const QString& verb)>;
TShellOpenHook SetShellOpenHook(TShellOpenHook hook);

// Writes "Wallpaper" and "TileWallpaper" under "Control Panel\Desktop" and asks the
// desktop to show the picture (see util/uDesktop.h).
void SetWallpaper(const QString& picturePath, bool tile);

// The picture as JPEG bytes at `quality` (1-100); empty for a null picture.
QByteArray BitmapToJpeg(const QImage& image, int quality);
