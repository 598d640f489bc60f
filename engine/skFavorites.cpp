/*
 * Keeps favourites as text entries and window positions as strings, and converts both to and from
 * what the settings hold. ReadStored returns the oldest entry first; passing each to
 * TFavoriteList::Add puts the newest on top again, and WriteStored saves a list from the top.
 * ParsePosition reads what PositionText wrote, and FitIntoArea brings such bounds onto the present
 * screen area.
 */
#include "engine/skFavorites.h"

#include "util/uSettings.h"
#include "util/uValues.h"

#include <algorithm>

namespace favorites {

QString EntryCaption(const QString& entry) {
    QString rest = entry;
    return CutToken(rest, QStringLiteral("="));
}

QString EntryValue(const QString& entry) {
    QString rest = entry;
    CutToken(rest, QStringLiteral("="));
    return rest;
}

int TFavoriteList::IndexOfValue(const QString& value) const {
    for (int i = 0; i < List.size(); ++i)
        if (EntryValue(List[i]).compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The value decides, not the caption: "A=x" is refused while "B=X" is listed.
bool TFavoriteList::Add(const QString& entry) {
    if (IndexOfValue(EntryValue(entry)) >= 0)
        return false;
    List.prepend(entry);
    while (List.size() > MaxCount)
        List.removeLast();
    return true;
}

int TFavoriteList::Remove(const QString& text, QString* removed) {
    for (int i = 0; i < List.size(); ++i) {
        if (EntryValue(List[i]).compare(text, Qt::CaseInsensitive) == 0 ||
            List[i].compare(text, Qt::CaseInsensitive) == 0) {
            if (removed)
                *removed = List[i];
            List.removeAt(i);
            return i;
        }
    }
    return -1;
}

QString ValueName(int n) {
    return QStringLiteral("favorite_") + QString::number(n);
}

QStringList ReadStored(const TSettings& settings, const QString& key) {
    QStringList out;
    for (int n = MaxCount; n >= 0; --n) {
        const QString v = settings.ReadString(key, ValueName(n));
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

void WriteStored(TSettings& settings, const QString& key, const QStringList& entries) {
    // With 3 entries, numbers 0 to 2 are written and 3 to 20 deleted where they exist.
    const int count = int(std::min<qsizetype>(entries.size(), MaxCount));
    for (int i = 0; i < count; ++i)
        settings.WriteString(key, ValueName(i), entries[i]);
    // "favorite_20" is read too, so it goes with the other stale values.
    for (int n = count; n <= MaxCount; ++n)
        if (settings.ValueExists(key, ValueName(n)))
            settings.DeleteValue(key, ValueName(n));
}

QString PositionText(const TSavedPosition& p) {
    return QString::number(p.Bounds.top()) + u';' + QString::number(p.Bounds.left()) + u';' +
           QString::number(p.Bounds.width()) + u';' + QString::number(p.Bounds.height()) + u';' +
           (p.Maximized ? u'1' : u'0');
}

bool ParsePosition(const QString& text, TSavedPosition& p) {
    const QStringList f = text.split(u';');
    if (f.size() < 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = f[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return false;
    // The text has top before left, while QRect takes left first: "40;100;800;600;0" gives
    // QRect(100, 40, 800, 600). `p` is untouched until here, so a failed parse leaves the caller's
    // values.
    p.Bounds = QRect(v[1], v[0], v[2], v[3]);
    p.Maximized = f.size() > 4 && f[4].trimmed() == QLatin1String("1");
    return true;
}

QRect FitIntoArea(const QRect& bounds, const QRect& area) {
    if (area.isEmpty())
        return bounds;
    QRect r = bounds;
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    // The size fits by now, so pulling the right edge in cannot push the left one out. A window
    // 800 wide at left 1500, in an area from 0 to 1279, ends with its left edge at 480.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

} // namespace favorites
