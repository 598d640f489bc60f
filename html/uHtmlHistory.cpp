/*
 * Keeps the list and its current index in step, so the index is -1 exactly when the list is empty.
 */
#include "html/uHtmlHistory.h"

void THtmlHistory::SetMaxCount(int n) {
    Max = n < 0 ? 0 : n;
    while (Count() > Max)
        Items.removeLast();
    // Trimming may drop the current entry: index 4 of 5 entries becomes 2 under a limit of 3.
    if (CurrentIndex >= Count())
        CurrentIndex = Count() - 1;
}

void THtmlHistory::Visit(const RHistoryEntry& e) {
    if (Max == 0)
        return;
    // At index 2, entries 0 and 1 go.
    if (CurrentIndex > 0)
        Items.remove(0, CurrentIndex);
    Items.prepend(e);
    CurrentIndex = 0;
    while (Count() > Max)
        Items.removeLast();
}

bool THtmlHistory::SetIndex(int i) {
    if (!IsValid(i))
        return false;
    CurrentIndex = i;
    return true;
}

void THtmlHistory::SetTitle(int i, const QString& title) {
    if (IsValid(i))
        Items[i].Title = title;
}

void THtmlHistory::SetPosition(int i, int position) {
    if (IsValid(i))
        Items[i].Position = position;
}

void THtmlHistory::Clear() {
    Items.clear();
    CurrentIndex = -1;
}
