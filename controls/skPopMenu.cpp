/*
 * Keeps menu entries that callers address by position, action or favourite key. Items mirrors the
 * menu's own action list in the same order, so a change has to touch both. MakeItem builds and
 * wires an entry, and its callers then place it in the two lists. The menu owns its items: a
 * pointer handed out is good only until that item is deleted.
 */
#include "controls/skPopMenu.h"

#include "controls/skHotKey.h"
#include "controls/skUtil.h"
#include "util/uValues.h"

#include <QKeySequence>

TSkItem::TSkItem(QObject* owner) : QAction(owner) {}

TSkPopMenu::TSkPopMenu(QWidget* owner) : QMenu(owner) {}

TSkPopMenu::~TSkPopMenu() {
    ClearItems();
}

TSkItem* TSkPopMenu::MakeItem(const QString& caption, const QString& action,
                              const QString& shortcut) {
    auto* item = new TSkItem(this);
    item->Action = action;
    item->setText(ShortenText(caption, CaptionLength));
    const int code = TSkHotKey::TextToShortCut(shortcut);
    // Code 0 stands for no shortcut.
    if (code != 0)
        item->setShortcut(QKeySequence(code));
    connect(item, &QAction::triggered, this, [this, item] { emit ItemClicked(item); });
    return item;
}

TSkItem* TSkPopMenu::AddItem(const QString& caption, const QString& action,
                             const QString& shortcut) {
    TSkItem* item = MakeItem(caption, action, shortcut);
    addAction(item);
    Items.push_back(item);
    return item;
}

TSkItem* TSkPopMenu::InsertItem(int pos, const QString& caption, const QString& shortcut,
                                const QString& action) {
    if (Items.empty())
        return AddItem(caption, action, shortcut);
    pos = std::clamp(pos, 0, int(Items.size()));
    TSkItem* item = MakeItem(caption, action, shortcut);
    // With three items, position 10 is clamped to 3, and the null neighbour makes insertAction
    // append.
    insertAction(pos < int(Items.size()) ? Items[size_t(pos)] : nullptr, item);
    Items.insert(Items.begin() + pos, item);
    return ItemAt(pos);
}

TSkItem* TSkPopMenu::ItemAt(int pos) const {
    return pos >= 0 && pos < int(Items.size()) ? Items[size_t(pos)] : nullptr;
}

TSkItem* TSkPopMenu::FindItemByAction(const QString& text) const {
    const QString key = text.toLower();
    for (TSkItem* item : Items)
        if (item->Action.toLower() == key)
            return item;
    return nullptr;
}

// Deletes the first match only, ignoring case; the result is the position it had before.
int TSkPopMenu::DeleteItemByAction(const QString& text) {
    const QString key = text.toLower();
    for (int i = 0; i < int(Items.size()); ++i) {
        if (Items[size_t(i)]->Action.toLower() == key) {
            DeleteItem(i);
            return i;
        }
    }
    return -1;
}

int TSkPopMenu::DeleteItemByKey(const QString& text) {
    const QString key = text.toLower();
    for (int i = 0; i < int(Items.size()); ++i) {
        // MakeItem leaves FavoriteKey empty, so it must be set after adding for a key to match.
        if (Items[size_t(i)]->FavoriteKey.toLower() == key) {
            DeleteItem(i);
            return i;
        }
    }
    return -1;
}

void TSkPopMenu::DeleteItem(int pos) {
    if (pos < 0 || pos >= int(Items.size()))
        return;
    TSkItem* item = Items[size_t(pos)];
    // Taken out of both lists before the delete, so neither keeps a dead pointer.
    Items.erase(Items.begin() + pos);
    removeAction(item);
    delete item;
}

void TSkPopMenu::ClearItems() {
    for (TSkItem* item : Items) {
        removeAction(item);
        delete item;
    }
    Items.clear();
    // Also removes actions that were added to the menu without going through Items.
    clear();
}

void TSkPopMenu::Popup(int x, int y) {
    // Returns at once; the choice arrives later through ItemClicked.
    popup(QPoint(x, y));
}
