#pragma once
// The HTML view's history of visited documents.
//
// Entries are kept newest first: index 0 is the newest, and the current document is the
// entry at `Index`. Visiting a new document drops the entries newer than the current one,
// puts the new document at 0 and trims the list to `MaxCount` from the old end. Going
// back raises the index, going forward lowers it.

#include <QList>
#include <QString>

struct RHistoryEntry {
    QString Name;         // the document's current name (the base of its relative links)
    QString Source;       // the name its text is read by
    QString Title;        // the page's title element; "" until the page has loaded
    int Position = 0;     // vertical document position when the view left it
    bool Picture = false; // a picture shown as a document of its own
};

class THtmlHistory {
public:
    int Count() const { return int(Items.size()); }
    int Index() const { return CurrentIndex; }
    int MaxCount() const { return Max; }
    void SetMaxCount(int n);
    const RHistoryEntry& Item(int i) const { return Items.at(i); }
    RHistoryEntry* Current() { return CurrentIndex >= 0 ? &Items[CurrentIndex] : nullptr; }
    bool IsValid(int i) const { return i >= 0 && i < Count(); }

    // Adds a visited document as the newest entry and makes it current.
    void Visit(const RHistoryEntry& e);
    // Makes entry i current; false when there is no such entry.
    bool SetIndex(int i);
    void SetTitle(int i, const QString& title);
    void SetPosition(int i, int position);
    void Clear();

private:
    QList<RHistoryEntry> Items;
    int CurrentIndex = -1;
    int Max = 20;
};
