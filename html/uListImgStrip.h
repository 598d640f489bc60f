#pragma once
// The image strip's items and page, without a window (the strip control is
// html/skListImg.h).
//
// An image list file holds one item a line: the thumbnail, "=", the target the item stands
// for, ";" and its hint:
//
//   pics\a_small.jpg=pics\a.jpg;Первая картинка
//
// Thumbnail and target are made absolute under the program folder and lower-cased; the
// item is kept as target=thumbnail and its hint as target=hint. The page shows the
// thumbnails in a row, the current one in a red frame, the others as links to their
// targets, between a previous and a next arrow ("$prev", "$next").

#include <QString>
#include <QStringList>

class TStripList {
public:
    // --- settings (the keys of list_img) ---
    QString ActionPrefix;
    QString NextPicture, NextEndPicture;   // next_gif
    QString PrevPicture, PrevStartPicture; // prev_gif
    bool Center = false;
    int LeftMargin = 0, TopMargin = 1, RightMargin = 0;

    // The lines of a list file become the items (blank lines are no items), hints anew.
    void SetItems(const QStringList& lines);
    const QStringList& Items() const { return FItems; } // target=thumbnail
    const QStringList& Hints() const { return FHints; } // target=hint
    int Count() const { return int(FItems.size()); }
    QString Target(int index) const;
    QString Thumbnail(int index) const;
    // The hint stored for a target ("" when none).
    QString HintFor(const QString& target) const;

    QString CurrentName() const { return FCurrentName; }
    int CurrentIndex() const { return FCurrentIndex; }

    // Ignored outside 0..Count() - 1; otherwise SelectItem with that item's target.
    void SelectIndex(int index);
    // `name` becomes the current name, and the index of the last item whose target is
    // exactly `name` (the first item when none is) the current index. Nothing happens on a
    // strip without items.
    void SelectItem(const QString& name);
    // A command from the page, a key or a button: "next" and "prev" step first and stand
    // for the target then current. The current item becomes the one named, and the command
    // text to send on is returned: the name, after the prefix and "*" when there is one.
    QString Action(const QString& command);

    // Whether the previous (next) arrow button may be used.
    bool CanGoPrev() const { return FCurrentIndex != 0; }
    bool CanGoNext() const { return FCurrentIndex < Count() - 1; }

    // The strip's page, as lines; none without items.
    QStringList PageLines() const;

private:
    QStringList FItems;
    QStringList FHints;
    QString FCurrentName;
    int FCurrentIndex = 0;
};
