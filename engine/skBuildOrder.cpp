#include "engine/skBuildOrder.h"

namespace {
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

TBuildOrder::TBuildOrder(std::vector<Entry> entries)
    : Items(std::move(entries)), Done(Items.size(), false), Left(Items.size()) {
    for (size_t i = 0; i < Items.size(); ++i)
        ByMaster[Items[i].Master.toCaseFolded()].push_back(i);
}

std::vector<QString> TBuildOrder::Take(const std::function<bool(const Entry&)>& pick) {
    std::vector<QString> out;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Done[i] || !pick(Items[i]))
            continue;
        Done[i] = true;
        --Left;
        out.push_back(Items[i].Name);
    }
    return out;
}

// Entries are flagged rather than erased, so a scan that resumes after a nested placement
// goes on with the first entry it has not examined yet.
void TBuildOrder::PlaceChildren(const QString& container, const MakeEntryFn& make) {
    const auto found = ByMaster.constFind(container.toCaseFolded());
    if (found == ByMaster.constEnd())
        return;
    for (size_t i : found.value()) {
        if (Done[i] || !same(Items[i].Master, container))
            continue;
        Done[i] = true;
        --Left;
        const Entry& entry = Items[i];
        if (make(entry, container))
            PlaceChildren(entry.Name, make);
    }
}

void TBuildOrder::PlaceRest(const QString& formName, const MakeFn& make, const DropFn& drop) {
    PlaceRest(
        formName, [&make](const Entry& e, const QString& parent) { return make(e.Name, parent); },
        drop);
}

void TBuildOrder::PlaceRest(const QString& formName, const MakeEntryFn& make, const DropFn& drop) {
    while (Left > 0) {
        bool placed = false;
        for (size_t i = 0; i < Items.size(); ++i) {
            if (Done[i])
                continue;
            const QString& master = Items[i].Master;
            if (!master.isEmpty() && !same(master, formName))
                continue;
            Done[i] = true;
            --Left;
            placed = true;
            const Entry& entry = Items[i]; // Items stays as it is while the build runs
            if (make(entry, QString()))
                PlaceChildren(entry.Name, make);
        }
        if (placed)
            continue;
        // A scan that placed nothing leaves only sections no container will ever take.
        for (size_t i = 0; i < Items.size(); ++i) {
            if (Done[i])
                continue;
            Done[i] = true;
            --Left;
            drop(Items[i].Name, Items[i].Master);
        }
    }
}
