#pragma once
// What an html view needs of a content tree that follows the pages it shows (both tree
// kinds implement it; the view holds it through `link_tree` and `link_tree_ex`).

#include <QString>

class ILinkedTree {
public:
    virtual ~ILinkedTree() = default;
    // The page name of the selected item ("" when none is selected).
    virtual QString SelectedPageName() const = 0;
    // Selects the item whose page name equals `name` without regard to case, or clears
    // the selection when there is none, and scrolls the selection into view. Runs no action.
    virtual void SelectPageName(const QString& name) = 0;
};
