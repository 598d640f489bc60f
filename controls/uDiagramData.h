#pragma once
// The bar diagram's data and arithmetic, without a window (the controls are
// controls/skDiagram.h and controls/uPoloska.h).
//
// A diagram data file holds one bar a line, caption "=" value, the value written with the
// user's decimal separator:
//
//   Волга=3530
//   Обь=3650
//
// A value that does not convert, or is not finite, counts as 0. A caption that appears
// twice shows the value of its first line both times (lines are looked up by name, as a
// name=value list answers, without regard to case).

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// The most bars one file may give; further lines are left out with a message.
inline constexpr int kMaxDiagramBars = 5000;

struct RDiagramBar {
    QString Caption;
    double Value = 0;
};

struct RDiagramData {
    std::vector<RDiagramBar> Bars;
    double MaxValue = 0; // the largest value, at least 0
    int Dropped = 0;     // lines past kMaxDiagramBars
};

// The bars of the lines, in order, with their largest value.
RDiagramData ReadDiagramLines(const QStringList& lines);
// The value of a line's value part: the user's decimal separator; 0 when it does not
// convert or is not finite.
double DiagramValue(const QString& text);

// Reads a data file from the disk (not the archive): a Windows-form path, a relative one
// under the program folder. False with `error` set ("Не найден файл \r\n" and the path)
// when it cannot be read.
bool ReadDiagramFile(const QString& path, QStringList& lines, QString& error);

// A rectangle as the platform gives one: right and bottom are the first pixels outside.
struct RBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const RBox&) const = default;
    // The pixels it covers (none when right <= left or bottom <= top).
    QRect ToRect() const;
};

// The three rectangles of a bar strip W x H pixels, in its own coordinates.
struct RPoloskaLayout {
    double PixelsPerUnit = 0;
    RBox Bar;   // the coloured bar
    RBox Text;  // caption and value
    RBox Strip; // the separator along the bottom edge
};
// m = margin, s = separator height. PixelsPerUnit is (W - 2m) / maxValue (0 when the
// maximum is 0); the bar's right edge is the integer nearest PixelsPerUnit x value, an
// exact half going to the even neighbour (kept within the integers a rectangle can hold).
RPoloskaLayout PoloskaLayout(int width, int height, int margin, int stripHeight, double maxValue,
                             double value);

// The value as the strip writes it: shortest general form, up to 15 significant digits,
// the user's decimal separator.
QString DiagramValueText(double value);
