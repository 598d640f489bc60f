/*
 * Turns cursor names into numbers and numbers into Qt cursors. "crHandPoint" gives -21 in
 * ParseCursor, and CursorFromNumber(-21) gives the pointing hand. Numbers without a fixed shape
 * are looked up in one shared registry, so a cursor has to be registered before its number is
 * resolved, or the arrow comes back.
 */
#include "controls/skCursorNumbers.h"

#include "controls/skUtil.h"

#include <QHash>

namespace {

QHash<int, QCursor>& ScreenCursors() {
    // Built on the first call, so a registration made while other globals are still being
    // constructed finds a live table.
    static QHash<int, QCursor> cursors;
    return cursors;
}

} // namespace

int ParseCursor(const QString& text) {
    static const struct {
        const char* name;
        int number;
    } names[] = {{"crDefault", 0},     {"crArrow", -2},      {"crCross", -3},
                 {"crIBeam", -4},      {"crSizeNESW", -6},   {"crSizeNS", -7},
                 {"crSizeNWSE", -8},   {"crSizeWE", -9},     {"crUpArrow", -10},
                 {"crHourGlass", -11}, {"crDrag", -12},      {"crNoDrop", -13},
                 {"crHSplit", -14},    {"crVSplit", -15},    {"crMultiDrag", -16},
                 {"crSQLWait", -17},   {"crNo", -18},        {"crAppStart", -19},
                 {"crHelp", -20},      {"crHandPoint", -21}, {"crSizeAll", -22}};
    for (const auto& n : names)
        if (text.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.number;
    // Text outside the table is taken as a plain number, such as "-21" or "140".
    return skutil::ToInt(text);
}

QCursor CursorFromNumber(int n) {
    // The fixed shapes are tried before the registry, so a cursor registered under one of these
    // numbers is not returned. -1 is the blank cursor and has no name in the table above; -5 has
    // no case and falls through to the registry.
    switch (n) {
    case 0:
    case -2:
        return QCursor(Qt::ArrowCursor);
    case -1:
        return QCursor(Qt::BlankCursor);
    case -3:
        return QCursor(Qt::CrossCursor);
    case -4:
        return QCursor(Qt::IBeamCursor);
    case -6:
        return QCursor(Qt::SizeBDiagCursor);
    case -7:
        return QCursor(Qt::SizeVerCursor);
    case -8:
        return QCursor(Qt::SizeFDiagCursor);
    case -9:
        return QCursor(Qt::SizeHorCursor);
    case -10:
        return QCursor(Qt::UpArrowCursor);
    case -11:
    case -17:
        return QCursor(Qt::WaitCursor);
    case -12:
    case -16:
        return QCursor(Qt::DragCopyCursor);
    case -13:
    case -18:
        return QCursor(Qt::ForbiddenCursor);
    case -14:
        return QCursor(Qt::SplitHCursor);
    case -15:
        return QCursor(Qt::SplitVCursor);
    case -19:
        return QCursor(Qt::BusyCursor);
    case -20:
        return QCursor(Qt::WhatsThisCursor);
    case -21:
        return QCursor(Qt::PointingHandCursor);
    case -22:
        return QCursor(Qt::SizeAllCursor);
    default:
        break;
    }
    const auto& reg = ScreenCursors();
    const auto it = reg.constFind(n);
    return it != reg.constEnd() ? *it : QCursor(Qt::ArrowCursor);
}

void RegisterScreenCursor(int n, const QCursor& c) {
    // Registering a number again replaces its cursor; cursors already handed out stay as they
    // were.
    ScreenCursors().insert(n, c);
}

bool IsScreenCursorRegistered(int n) {
    return ScreenCursors().contains(n);
}
