#include "controls/skTree.h"

#include "controls/skControl.h"
#include "controls/skFocusRing.h"
#include "controls/skPanel.h"
#include "controls/skTreeFile.h"
#include "util/uDialogs.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Items of this tree remember their record.
class TNodeItem : public QTreeWidgetItem {
public:
    explicit TNodeItem(int record) : QTreeWidgetItem(UserType), Record(record) {}
    int Record;
};

// The selected node on SelectColor in SelectFont.
class TSelectDelegate : public QStyledItemDelegate {
public:
    explicit TSelectDelegate(TSkTree* tree) : QStyledItemDelegate(tree), Tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        if (!(o->state & QStyle::State_Selected))
            return;
        o->font = Tree->SelectFont;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            if (Tree->SelectColor.isValid())
                o->palette.setColor(g, QPalette::Highlight, Tree->SelectColor);
            o->palette.setColor(g, QPalette::HighlightedText, Tree->SelectFontColor);
        }
    }

private:
    TSkTree* Tree;
};

QString folded(const QString& s) {
    return s.toCaseFolded();
}

} // namespace

void FitTreeColumn(QTreeView* tree) {
    // Asked for by loads, resizes, expansions and scrolling: done once, when they are over.
    if (tree->property("skFitPending").toBool())
        return;
    tree->setProperty("skFitPending", true);
    QTimer::singleShot(0, tree, [tree] {
        tree->setProperty("skFitPending", false);
        // The widest caption among the rows on screen (the header measures only those).
        const int want = std::max(tree->viewport()->width(),
                                  static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0));
        if (tree->header()->sectionSize(0) != want)
            tree->header()->resizeSection(0, want);
    });
}

TSkTree::TSkTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    TSkFocusRing::Want(this); // the skins draw no focus on trees
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false); // the double click below toggles in both modes
    setUniformRowHeights(true);
    // Long captions scroll sideways rather than being cut short (FitTreeColumn).
    header()->setStretchLastSection(false);
    header()->setResizeContentsPrecision(0); // the rows on screen: cheap for any size
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitTreeColumn(this); });
    connect(this, &QTreeView::expanded, this, [this] { FitTreeColumn(this); });
    connect(this, &QTreeView::collapsed, this, [this] { FitTreeColumn(this); });
    SetBorder(false);
    SelectFont = font();
    // The selection stays visible when the focus goes elsewhere.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    setItemDelegate(new TSelectDelegate(this));
    // The current item and the selection move one after the other, in either order.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTree::SelectionChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &TSkTree::SelectionChanged);
    connect(this, &QAbstractItemView::clicked, this, [this] { RunClick(); });
    TSkControl::Of(this);
    UpdateNavButtons();
}

TSkTree::~TSkTree() {
    // The nodes go first, without recording their going.
    blockSignals(true);
    clear();
}

void SetTreeBorder(QTreeView* tree, bool v) {
    tree->setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame);
    tree->setProperty("bordur", v);
    tree->style()->unpolish(tree);
    tree->style()->polish(tree);
}

void TSkTree::SetBorder(bool v) {
    SetTreeBorder(this, v);
}

void TSkTree::SetSelectColor(const QColor& c) {
    SelectColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Highlight, c);
    p.setColor(QPalette::Inactive, QPalette::Highlight, c);
    setPalette(p);
    viewport()->update();
}

void TSkTree::LoadContent(const QString& path) {
    ContentFile = path;
    const treefile::TTreeFile file = treefile::Load(path);
    SetContent(file);
    const QString problem = treefile::Problem(file, path);
    if (!problem.isEmpty())
        dialogs::ShowMessage(problem);
}

void TSkTree::SetContent(const treefile::TTreeFile& file) {
    const bool wasBlocked = blockSignals(true);
    clear();
    Chosen = nullptr;
    Records.clear();
    ByLink.clear();
    Indexed = false;
    History.Clear();
    // Built apart from the view and handed over at once: one insertion, not one per node.
    Records.reserve(file.Nodes.size());
    std::vector<QTreeWidgetItem*> items;
    items.reserve(file.Nodes.size());
    QList<QTreeWidgetItem*> top;
    for (size_t i = 0; i < file.Nodes.size(); ++i) {
        const treefile::TNode& n = file.Nodes[i];
        auto* item = new TNodeItem(int(i));
        item->setText(0, n.Caption);
        if (n.Parent < 0)
            top.append(item);
        else
            items[size_t(n.Parent)]->addChild(item);
        items.push_back(item);
        Records.push_back(TNodeRecord{n.Link, n.Link.isEmpty() ? 0 : int(i) + 1, item});
    }
    addTopLevelItems(top);
    FitTreeColumn(this);
    if (OpenBlock)
        expandAll();
    blockSignals(wasBlocked);
    UpdateNavButtons();
}

const TSkTree::TNodeRecord* TSkTree::Record(int i) const {
    return i >= 0 && i < int(Records.size()) ? &Records[size_t(i)] : nullptr;
}

int TSkTree::RecordIndex(const QTreeWidgetItem* node) const {
    if (!node || node->type() != QTreeWidgetItem::UserType)
        return -1;
    return static_cast<const TNodeItem*>(node)->Record;
}

const TSkTree::TNodeRecord* TSkTree::RecordOf(const QTreeWidgetItem* node) const {
    return Record(RecordIndex(node));
}

QTreeWidgetItem* TSkTree::FindNodeByLink(const QString& text) const {
    if (!Indexed) {
        ByLink.reserve(qsizetype(Records.size()));
        for (int i = int(Records.size()) - 1; i >= 0; --i) // the first record wins
            if (!Records[size_t(i)].Link.isEmpty())
                ByLink.insert(folded(Records[size_t(i)].Link), i);
        Indexed = true;
    }
    const auto it = ByLink.constFind(folded(text));
    return it == ByLink.cend() ? nullptr : Records[size_t(*it)].Node;
}

QTreeWidgetItem* TSkTree::Selected() const {
    QTreeWidgetItem* c = currentItem();
    return c && c->isSelected() ? c : nullptr;
}

void TSkTree::SelectNode(QTreeWidgetItem* node) {
    if (!node) {
        if (Selected()) {
            clearSelection();
            setCurrentItem(nullptr);
        }
        return;
    }
    setCurrentItem(node);
    node->setSelected(true);
}

QString TSkTree::SelectedLink() const {
    const TNodeRecord* r = RecordOf(Selected());
    return r ? r->Link : QString();
}

int TSkTree::SelectedNumber() const {
    const TNodeRecord* r = RecordOf(Selected());
    return r ? r->Number : 0;
}

void TSkTree::SelectionChanged() {
    QTreeWidgetItem* node = Selected();
    if (node == Chosen)
        return;
    Chosen = node;
    History.Record(RecordIndex(node), node ? node->text(0) : QString());
    if (node && AutoExpand && node->childCount() > 0)
        node->setExpanded(true);
    UpdateNavButtons();
}

void TSkTree::RunClick() {
    if (OnClick)
        OnClick();
}

void TSkTree::SelectNext() {
    AutoExpand = false;
    QTreeWidgetItem* node = Selected();
    QTreeWidgetItem* next = node ? itemBelow(node) : nullptr;
    if (!next)
        return;
    SelectNode(next);
    scrollToItem(next);
    RunClick();
}

void TSkTree::SelectPrev() {
    AutoExpand = false;
    QTreeWidgetItem* node = Selected();
    QTreeWidgetItem* prev = node ? itemAbove(node) : nullptr;
    if (!prev)
        return;
    SelectNode(prev);
    scrollToItem(prev);
    RunClick();
}

QTreeWidgetItem* TSkTree::HistoryNode(int i) const {
    const TNodeRecord* r = Record(History.Node(i));
    return r ? r->Node : nullptr;
}

void TSkTree::GoHistory(int i) {
    if (Records.empty() || !History.IsValid(i))
        return;
    struct Resume {
        TTreeHistory& H;
        ~Resume() { H.Recording = true; }
    } resume{History};
    History.Recording = false;
    History.Pos = i;
    try {
        QTreeWidgetItem* node = HistoryNode(i);
        SelectNode(node);
        if (node)
            scrollToItem(node);
        RunClick();
    } catch (const std::exception&) {
        // as the history move asks: an error ends the step, the recording comes back
    }
}

void TSkTree::SetOpenBlock(bool v) {
    OpenBlock = v;
    if (v) {
        setUpdatesEnabled(false);
        expandAll();
        setUpdatesEnabled(true);
    }
    setItemsExpandable(!v);
    setRootIsDecorated(!v);
}

void TSkTree::UpdateNavButtons() {
    QTreeWidgetItem* node = Selected();
    if (!node)
        return;
    if (NextButton)
        TSkControl::Of(NextButton)->SetEnabled(itemBelow(node) != nullptr);
    if (PrevButton)
        TSkControl::Of(PrevButton)->SetEnabled(itemAbove(node) != nullptr);
}

void TSkTree::ToggleVisible() {
    ToggleVisibleKeepingPosition(this, SavedLeft, SavedTop);
}

void TSkTree::ExpandAllNodes() {
    TSkControl* c = TSkControl::Of(this);
    const bool shown = c->Visible();
    c->SetVisible(false);
    expandAll();
    c->SetVisible(shown);
    if (QTreeWidgetItem* node = Selected())
        scrollToItem(node);
}

void TSkTree::CollapseAllNodes() {
    TSkControl* c = TSkControl::Of(this);
    const bool shown = c->Visible();
    c->SetVisible(false);
    collapseAll();
    c->SetVisible(shown);
}

void TSkTree::SelectPageName(const QString& name) {
    QTreeWidgetItem* node = FindNodeByLink(name);
    SelectNode(node);
    if (node)
        scrollToItem(node);
}

void TSkTree::keyReleaseEvent(QKeyEvent* e) {
    QTreeWidget::keyReleaseEvent(e);
    if (!e->isAutoRepeat())
        RunClick();
}

void TSkTree::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    QTreeWidgetItem* node = Selected();
    if (!node)
        return;
    setUpdatesEnabled(false);
    node->setExpanded(!node->isExpanded());
    setUpdatesEnabled(true);
}

void TSkTree::resizeEvent(QResizeEvent* e) {
    QTreeWidget::resizeEvent(e);
    FitTreeColumn(this);
}
