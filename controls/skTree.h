#pragma once
// The content tree (type tree): nodes from a tree file (controls/skTreeFile.h), each with a
// record of its link and number; a history of the last 20 chosen nodes; next and previous
// buttons; its own colours for the selected node; an all-expanded mode.
//
// A node's number is its position in file order (from 1) when it has a link and 0 when it
// has none, so a heading runs no action. Its absolute index (favourites) is its position in
// the whole tree, 0 first; file order is the tree's order, so that is its record's index.
//
// Choosing a node with the mouse or moving to it with the keyboard runs OnClick (the
// engine's click handler); a selection made by the program records the history but runs
// nothing. Loading new content clears the history with the nodes it pointed at.

#include "controls/skLinkedTree.h"
#include "controls/skTreeHistory.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace treefile {
struct TTreeFile;
}

// The one column as wide as the view, or as the widest visible caption when that is wider,
// so the selection fills the row and long captions scroll.
void FitTreeColumn(QTreeView* tree);
// Both tree kinds: the skin draws the border; the view's property tells it whether to.
void SetTreeBorder(QTreeView* tree, bool v);

class TSkTree : public QTreeWidget, public ILinkedTree {
    Q_OBJECT
public:
    explicit TSkTree(QWidget* parent = nullptr);
    ~TSkTree() override;

    struct TNodeRecord {
        QString Link;
        int Number = 0;
        QTreeWidgetItem* Node = nullptr; // not owned
    };

    // --- the data of the control ---
    int SavedLeft = 0;
    int SavedTop = 0;
    bool OpenBlock = false;
    QString Action;
    QString ContentFile;
    TTreeHistory History; // History.Pos is HistoryPos
    QPointer<QAbstractButton> NextButton;
    QPointer<QAbstractButton> PrevButton;
    QFont SelectFont;
    QColor SelectFontColor = Qt::white;
    QColor SelectColor;      // the palette's highlight until set
    bool AutoExpand = false; // a chosen node expands
    std::function<void()> OnClick;

    // Clears the nodes, records and history, remembers the path and reads the file; a
    // damaged file is reported once and gives what could be read.
    void LoadContent(const QString& path);
    void SetContent(const treefile::TTreeFile& file);
    int NodeCount() const { return int(Records.size()); }
    const TNodeRecord* Record(int i) const;
    const TNodeRecord* RecordOf(const QTreeWidgetItem* node) const;
    int RecordIndex(const QTreeWidgetItem* node) const; // -1 for none
    // The first node whose link equals `text` without regard to case; nullptr when none.
    QTreeWidgetItem* FindNodeByLink(const QString& text) const;
    QTreeWidgetItem* Selected() const;
    void SelectNode(QTreeWidgetItem* node); // nullptr clears the selection
    QString SelectedLink() const;
    int SelectedNumber() const;
    int AbsoluteIndex(const QTreeWidgetItem* node) const { return RecordIndex(node); }
    void SelectNext();
    void SelectPrev();
    QTreeWidgetItem* HistoryNode(int i) const;
    void GoHistory(int i);
    void SetOpenBlock(bool v);
    void UpdateNavButtons();
    void ToggleVisible();
    void SetBorder(bool v);
    // The selected node's background, the branch area beside it included.
    void SetSelectColor(const QColor& c);
    // Hidden, fully expanded (collapsed) and shown again; expanding keeps the selection in view.
    void ExpandAllNodes();
    void CollapseAllNodes();

    // ILinkedTree
    QString SelectedPageName() const override { return SelectedLink(); }
    void SelectPageName(const QString& name) override;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SelectionChanged();
    void RunClick();
    std::vector<TNodeRecord> Records; // in file order
    // Folded link -> first record, made at the first lookup after a load.
    mutable QHash<QString, int> ByLink;
    mutable bool Indexed = false;
    QTreeWidgetItem* Chosen = nullptr; // the selected node last seen
};
