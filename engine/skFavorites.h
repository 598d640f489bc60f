#pragma once
// Favourites and saved window positions, without windows: the list the favourite menus
// show, how it is kept in the user's settings, and the text of a window position.
//
// A favourite entry is "caption=value": the menu item shows the caption, its command is
// built from the value, and the value names the entry (two entries never share a value,
// compared without regard to case). The list is newest first, at most MaxCount entries.
//
// Settings, under the key the window's reg_dat names: "favorite_0" (the newest) to
// "favorite_19", each an entry as it stands; "pos_" + window name, "top;left;width;height;
// state" with the state "1" for a maximised window, e.g. "40;100;800;600;0".

#include <QRect>
#include <QString>
#include <QStringList>

class TSettings;

namespace favorites {

constexpr int MaxCount = 20;

QString EntryCaption(const QString& entry); // the text before the first "="
QString EntryValue(const QString& entry);   // the text after it ("" without "=")

class TFavoriteList {
public:
    // Puts the entry at the top; the oldest goes past MaxCount. False (nothing changes) when
    // an entry with the same value is listed already.
    bool Add(const QString& entry);
    // Removes the first entry whose value, or whole text, equals `text` without regard to
    // case; its position (and the entry in `removed`), or -1.
    int Remove(const QString& text, QString* removed = nullptr);
    int IndexOfValue(const QString& value) const;
    const QStringList& Entries() const { return List; }
    int Count() const { return int(List.size()); }

private:
    QStringList List;
};

QString ValueName(int n); // "favorite_" + n
// The stored entries in the order they are to be added: "favorite_20" down to
// "favorite_0", the empty and missing ones left out.
QStringList ReadStored(const TSettings& settings, const QString& key);
// Writes entry i as "favorite_" + i and removes every stored value past the list, so that
// entries removed during the run do not come back.
void WriteStored(TSettings& settings, const QString& key, const QStringList& entries);

// --- saved positions -------------------------------------------------------------------

struct TSavedPosition {
    QRect Bounds;
    bool Maximized = false;
};
QString PositionText(const TSavedPosition& p);
// False unless top, left, width and height are all whole numbers (a missing state is
// "not maximised").
bool ParsePosition(const QString& text, TSavedPosition& p);
// The bounds moved (and, when larger, shrunk) into `area`, so that a window saved on a
// larger screen or another monitor still shows whole. An empty area changes nothing.
QRect FitIntoArea(const QRect& bounds, const QRect& area);

} // namespace favorites
