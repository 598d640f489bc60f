/*
 * Reads name=value lines into bars and computes the boxes to draw them in. Numbers are read and
 * written through the same locale settings, and unreadable ones count as 0. Reading a file only
 * yields lines; ReadDiagramLines turns them into bars, whose largest value can then scale the
 * layout.
 */
#include "controls/uDiagramData.h"

#include "archive/gPackPaths.h"
#include "util/uAppDir.h"
#include "util/uCodePage.h"
#include "util/uHostFs.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace {

QLocale userLocale() {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

// The nearest integer, an exact half to the even neighbour, held inside what a rectangle
// edge can be.
int roundEdge(double x) {
    // NaN would pass through the clamp, and converting it or an out-of-range double to int is
    // undefined.
    if (std::isnan(x))
        return 0;
    constexpr double limit = 1 << 30;
    return int(std::nearbyint(std::clamp(x, -limit, limit)));
}

} // namespace

QRect RBox::ToRect() const {
    // An empty or inverted box becomes a null rectangle instead of one with negative size.
    if (Right <= Left || Bottom <= Top)
        return {};
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

double DiagramValue(const QString& text) {
    bool ok = false;
    const double v = userLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

RDiagramData ReadDiagramLines(const QStringList& lines) {
    RDiagramData d;
    // The value of a name is the value part of the first line with that name (only lines
    // holding "=" have one), as a name=value list looks names up.
    QHash<QString, double> first;
    // Names are collected first, ignoring case: "A=3" followed by "a=5" makes two bars, both with
    // value 3.
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = AnsiUpperCase(line.left(eq));
        if (!first.contains(key))
            first.insert(key, DiagramValue(line.mid(eq + 1)));
    }
    const qsizetype count = qMin<qsizetype>(lines.size(), kMaxDiagramBars);
    d.Dropped = int(lines.size() - count);
    d.Bars.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString caption = TokenBefore(lines.at(i), QStringLiteral("="));
        // A line without "=" still takes a bar, but with an empty name.
        const QString name = lines.at(i).contains(u'=') ? caption : QString();
        RDiagramBar bar{name, first.value(AnsiUpperCase(name), 0.0)};
        d.MaxValue = qMax(d.MaxValue, bar.Value);
        d.Bars.push_back(std::move(bar));
    }
    return d;
}

bool ReadDiagramFile(const QString& path, QStringList& lines, QString& error) {
    const QString full = ProgramPath(path);
    QByteArray bytes;
    // The path check comes first, so a path that fails it is never opened; on either failure
    // `lines` stays as it was.
    if (!PackPathInside(full) || !hostfs::readWholeFile(full, bytes)) {
        error = QStringLiteral("Не найден файл \r\n") + hostfs::displayPath(full);
        return false;
    }
    lines = TextToLines(coursetext::Decode(bytes));
    return true;
}

RPoloskaLayout PoloskaLayout(int w, int h, int m, int s, double maxValue, double value) {
    RPoloskaLayout l;
    // The zero test avoids a division by zero. With w = 200, m = 10 and maxValue = 50 the scale is
    // 180 / 50 = 3.6, so a value of 25 gives 90.
    l.PixelsPerUnit = maxValue == 0 ? 0 : (w - 2.0 * m) / maxValue;
    l.Bar = {m, m, roundEdge(l.PixelsPerUnit * value), h - m - s};
    l.Text = {m + 5, m, w - 2 * m, h - m - s};
    l.Strip = {0, h - s, w, h};
    return l;
}

QString DiagramValueText(double value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, with the locale's
    // decimal sign.
    return userLocale().toString(value, 'g', 15);
}
