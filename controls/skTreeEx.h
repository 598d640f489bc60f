#pragma once
// The extended content tree (type tree_ex): items from a tree file (controls/skTreeFile.h)
// with check boxes on the items that have a link, one open top-level branch at a time, and
// a chosen item expanding by itself.
//
// Each item with a link carries a record (TData: its link, the item, its check) in file
// order; items without a link carry none and show no check box. An item's check box shows
// its record's Checked, so the two never differ. A selection made by the
// program (SelectPageName) raises no selection signal, so following a page never runs
// the tree's action again.

#include "controls/skLinkedTree.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace treefile {
struct TTreeFile;
}

class TSkTreeEx : public QTreeWidget, public ILinkedTree {
    Q_OBJECT
public:
    struct TData {
        QString Link;
        QTreeWidgetItem* Item = nullptr; // not owned
        bool Checked = false;
    };

    explicit TSkTreeEx(QWidget* parent = nullptr);
    ~TSkTreeEx() override;

    QString Action;
    bool ShowCheckBoxes = true; // key check, read when content is loaded
    bool AutoExpand = true;
    QColor TrackColor; // text under the mouse; invalid: unchanged

    void LoadContent(const QString& path);
    void SetContent(const treefile::TTreeFile& file);
    int RecordCount() const { return int(Records.size()); }
    const TData* Record(int i) const;
    TData* DataOf(const QTreeWidgetItem* item) const; // nullptr without a link
    // The item of the first record whose link equals `text` without regard to case.
    QTreeWidgetItem* FindItemByLink(const QString& text) const;
    QTreeWidgetItem* Focused() const { return currentItem(); }
    // The focused item's link while an item is selected; "" otherwise.
    QString SelectedLink() const;
    void SelectNext();
    void SelectPrev();
    bool ShowsCheckBox(const QTreeWidgetItem* item) const;
    void SetFocusedChecked(bool v);
    void InvertFocusedCheck();
    void CheckAll();
    void UncheckAll();
    void ToggleVisible();
    void SetBorder(bool v);
    void SetColors(const QColor& bg, const QColor& bgSelect, const QColor& text,
                   const QColor& textSelect);
    void SetScrollColor(const QColor& c);
    // Selects the item (nullptr clears), shows it and raises the selection signal.
    void GoToItem(QTreeWidgetItem* item);

    // ILinkedTree
    QString SelectedPageName() const override { return SelectedLink(); }
    void SelectPageName(const QString& name) override;

signals:
    // The user or a command (not a page followed) changed the selected item: `item` is the
    // one now selected (nullptr, `selected` false: none).
    void SelectionChangedTo(QTreeWidgetItem* item, bool selected);
    // A key went down (Qt key code); Space does not reach the base tree.
    void KeyDown(int key);
    // A click on an item that did not move the selection (one that did raised
    // SelectionChangedTo already, so a click never runs the action twice).
    void Clicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void ItemExpanded(QTreeWidgetItem* item);
    void ChosenMayHaveChanged();
    void SetCheck(QTreeWidgetItem* item, bool v);
    std::vector<TData> Records; // reserved for the whole file: records never move
    // Folded link -> first record, made at the first lookup after a load.
    mutable QHash<QString, int> ByLink;
    mutable bool Indexed = false;
    bool Accordion = false;            // collapsing the other branches now
    bool Quiet = false;                // a page is being followed
    bool PressMoved = false;           // the last mouse press changed the selection
    QTreeWidgetItem* Chosen = nullptr; // the selected current item last seen
};
