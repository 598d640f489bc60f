#pragma once
// The order in which the builder makes the sections of a description file.
//
// The work list holds name=master for every section in file order. The window's section
// and the pop-up menus are taken out first (by type); then every section whose master is
// empty or the window's name goes on the page, and a container's children are made right
// after it, depth first, in file order among siblings, whatever the order of the sections
// in the file. Sections that can never be placed (their master is missing, not a
// container, a menu, or unplaceable itself) are handed to `drop` in file order, so the
// build always comes to an end.

#include "engine/skGlobal.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class TBuildOrder {
public:
    struct Entry {
        QString Name;
        QString Master;
        QString Type = {};           // as the builder read it beside the master, for its passes
        TKind Kind = TKind::Unknown; // of that type, so a pass over all entries reads no text
    };
    // Makes one section under `parent` ("" for the page); true when the object made is a
    // container whose children are to be placed now.
    using MakeFn = std::function<bool(const QString& name, const QString& parent)>;
    using DropFn = std::function<void(const QString& name, const QString& master)>;
    // The same with the whole entry, so a pass need not look its section up again.
    using MakeEntryFn = std::function<bool(const Entry& entry, const QString& parent)>;

    explicit TBuildOrder(std::vector<Entry> entries);

    bool IsEmpty() const { return Left == 0; }
    // Removes the entries `pick` selects and returns their names in file order.
    std::vector<QString> Take(const std::function<bool(const Entry&)>& pick);
    // Pass 3: everything that is left.
    void PlaceRest(const QString& formName, const MakeFn& make, const DropFn& drop);
    void PlaceRest(const QString& formName, const MakeEntryFn& make, const DropFn& drop);

private:
    void PlaceChildren(const QString& container, const MakeEntryFn& make);
    std::vector<Entry> Items;
    std::vector<bool> Done;
    // Entry indices by case-folded master, in file order: a container's children are found
    // without a scan of every section.
    QHash<QString, std::vector<size_t>> ByMaster;
    size_t Left = 0;
};
