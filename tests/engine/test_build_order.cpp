// The order in which sections are made: parents before children whatever the file order.
#include "engine/skBuildOrder.h"
#include "engine/skGlobal.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// One section as a test writes it. An empty Master asks for the page itself. The Type stays out of
// TBuildOrder, which is given names and masters only and learns through the callbacks in place()
// what may hold children.
struct Section {
    const char* Name;
    const char* Master;
    const char* Type;
};

// Runs pass 3 over `sections` and returns "name<parent" per placement and "!name" per drop.
std::vector<QString> place(const std::vector<Section>& sections, const QString& form = "main") {
    std::vector<TBuildOrder::Entry> entries;
    std::map<QString, QString> types;
    for (const auto& s : sections) {
        entries.push_back({s.Name, s.Master});
        // Keyed in lower case, as a name may reach the callbacks in a different case from its
        // section.
        types[QString(s.Name).toLower()] = s.Type;
    }
    TBuildOrder order(std::move(entries));
    // Forms and menus are taken out before the pass, so they appear in neither the placements nor
    // the drops.
    order.Take([&](const TBuildOrder::Entry& e) {
        const TKind k = KindOfType(types[e.Name.toLower()]);
        return k == TKind::Form || k == TKind::PopMenu;
    });
    std::vector<QString> out;
    order.PlaceRest(
        form,
        [&](const QString& name, const QString& parent) {
            // A section on the page is handed on with an empty parent, even when its master was
            // written as the form's name: "p" with master "MAIN" gives "p<".
            out.push_back(name + "<" + parent);
            // The answer decides whether children may follow. For a button it is false, so a label
            // naming that button as master ends among the drops.
            return IsContainerKind(KindOfType(types[name.toLower()]));
        },
        [&](const QString& name, const QString&) { out.push_back("!" + name); });
    // Each entry has to leave the order by one of three ways: taken, placed or dropped.
    EXPECT_TRUE(order.IsEmpty());
    return out;
}

using V = std::vector<QString>;

// In the second case b2 comes first in the file but waits for p. Then q brings its own child qq
// before b1 gets its turn, and top, which has no master, follows the whole p branch.
TEST(TBuildOrder, ParentsBeforeChildrenWhateverTheFileOrder) {
    // grandchild before child before parent
    EXPECT_EQ(
        place(
            {{"g", "c", "button"}, {"c", "p", "panel"}, {"p", "", "panel"}, {"main", "", "form"}}),
        (V{"p<", "c<p", "g<c"}));
    // siblings keep file order; depth first; the form's name in any case is the page
    EXPECT_EQ(place({{"b2", "p", "button"},
                     {"p", "MAIN", "panel"},
                     {"q", "p", "scroll_box"},
                     {"b1", "P", "label"},
                     {"qq", "q", "button"},
                     {"top", "", "label"}}),
              (V{"p<", "b2<p", "q<p", "qq<q", "b1<p", "top<"}));
}

TEST(TBuildOrder, UnplaceableSectionsAreDroppedInFileOrder) {
    // self, x and y name masters that never lead to the page, so a cycle ends as a drop and not as
    // an endless walk. flash1 is last in the file, yet its child ok is still placed.
    EXPECT_EQ(place({{"orphan", "nowhere", "button"},
                     {"btn", "", "button"},
                     {"under_button", "btn", "label"},
                     {"m", "", "pop_menu"},
                     {"under_menu", "m", "label"},
                     {"self", "self", "panel"},
                     {"x", "y", "panel"},
                     {"y", "x", "panel"},
                     {"ok", "flash1", "label"},
                     {"flash1", "", "flash"}}),
              (V{"btn<", "flash1<", "ok<flash1", "!orphan", "!under_button", "!under_menu", "!self",
                 "!x", "!y"}));
}

TEST(KindTable, TypesCompareAfterLowerCasing) {
    EXPECT_EQ(KindOfType("Button"), TKind::Button);
    EXPECT_EQ(KindOfType("SP_BUTTON"), TKind::SpButton);
    EXPECT_EQ(KindOfType(""), TKind::Unknown);
    EXPECT_EQ(KindOfType("buttons"), TKind::Unknown);
    int n = 0;
    const TKindRow* rows = KindRows(&n);
    int lists = 0, containers = 0;
    for (int i = 0; i < n; ++i) {
        lists += HasKindList(rows[i].Kind);
        containers += rows[i].Container;
        // The table must read the same both ways, so two rows may not share a kind under different
        // type names.
        EXPECT_EQ(TypeOfKind(rows[i].Kind), rows[i].Type);
    }
    EXPECT_EQ(lists, KindListCount);
    EXPECT_EQ(containers, 4); // panel, parent_panel, scroll_box, flash
}

} // namespace
