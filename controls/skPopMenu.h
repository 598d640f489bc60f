#pragma once
// The skinned pop-up menu: items carry a command and, for favourites, a key text.
// The menu runs no commands; each item's triggered() goes to the engine.

#include <QAction>
#include <QMenu>
#include <QString>
#include <vector>

class TSkItem : public QAction {
    Q_OBJECT
public:
    explicit TSkItem(QObject* owner = nullptr);
    QString FavoriteKey;
    QString Action;
};

class TSkPopMenu : public QMenu {
    Q_OBJECT
public:
    explicit TSkPopMenu(QWidget* owner = nullptr);
    ~TSkPopMenu() override;

    QString HistoryTarget;
    bool HistoryBack = false;
    bool HistoryForward = false;
    bool HistoryFull = false;
    int CheckedIndex = -1;
    QString GlobalAction;
    int MainCount = 0;
    int LastCount = 0;
    int CaptionLength = 0;

    // Appends an item; the caption is shortened once with CaptionLength.
    TSkItem* AddItem(const QString& caption, const QString& action, const QString& shortcut = {});
    // Inserts at `pos` (AddItem on an empty menu); returns the item now at `pos`.
    TSkItem* InsertItem(int pos, const QString& caption, const QString& shortcut,
                        const QString& action);
    TSkItem* ItemAt(int pos) const;
    int ItemCount() const { return int(Items.size()); }
    TSkItem* FindItemByAction(const QString& text) const;
    // Position of the deleted item; -1 when none matched.
    int DeleteItemByAction(const QString& text);
    int DeleteItemByKey(const QString& text);
    void DeleteItem(int pos);
    void ClearItems();
    // Opens the menu at a screen point.
    void Popup(int x, int y);

signals:
    // An item was chosen.
    void ItemClicked(TSkItem* item);

private:
    TSkItem* MakeItem(const QString& caption, const QString& action, const QString& shortcut);
    std::vector<TSkItem*> Items;
};
