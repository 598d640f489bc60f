#include "controls/skTreeEx.h"

#include "controls/skControl.h"
#include "controls/skFocusRing.h"
#include "controls/skTree.h"
#include "controls/skTreeFile.h"
#include "util/uDialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// The item under the mouse in the hot-track colour.
class TTrackDelegate : public QStyledItemDelegate {
public:
    explicit TTrackDelegate(TSkTreeEx* tree) : QStyledItemDelegate(tree), Tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        if (Tree->TrackColor.isValid() && (o->state & QStyle::State_MouseOver) &&
            !(o->state & QStyle::State_Selected))
            o->palette.setColor(QPalette::Text, Tree->TrackColor);
    }

private:
    TSkTreeEx* Tree;
};

// An item of this tree: its record, and whether it shows the record's check.
class TExItem : public QTreeWidgetItem {
public:
    TExItem() : QTreeWidgetItem(UserType) {}
    TSkTreeEx::TData* Data = nullptr;
    bool Check = false;

    QVariant data(int column, int role) const override {
        if (role == Qt::CheckStateRole && Check && column == 0)
            return Data->Checked ? Qt::Checked : Qt::Unchecked;
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        if (role == Qt::CheckStateRole && Check && column == 0) {
            const bool on = value.toInt() == Qt::Checked;
            if (Data->Checked != on) {
                Data->Checked = on;
                emitDataChanged();
            }
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }
};

} // namespace

TSkTreeEx::TSkTreeEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    TSkFocusRing::Want(this); // the skins draw no focus on trees
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false); // no expand buttons: a chosen item opens
    setUniformRowHeights(true);
    // Long captions scroll sideways rather than being cut short (FitTreeColumn).
    header()->setStretchLastSection(false);
    header()->setResizeContentsPrecision(0); // the rows on screen: cheap for any size
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitTreeColumn(this); });
    connect(this, &QTreeView::expanded, this, [this] { FitTreeColumn(this); });
    connect(this, &QTreeView::collapsed, this, [this] { FitTreeColumn(this); });
    setMouseTracking(true);
    setItemDelegate(new TTrackDelegate(this));
    connect(this, &QTreeWidget::itemExpanded, this, &TSkTreeEx::ItemExpanded);
    // The current item and the selection move one after the other, in either order.
    connect(this, &QTreeWidget::currentItemChanged, this, &TSkTreeEx::ChosenMayHaveChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTreeEx::ChosenMayHaveChanged);
    TSkControl::Of(this);
}

TSkTreeEx::~TSkTreeEx() {
    blockSignals(true);
    clear();
}

void TSkTreeEx::SetBorder(bool v) {
    SetTreeBorder(this, v);
}

void TSkTreeEx::LoadContent(const QString& path) {
    const treefile::TTreeFile file = treefile::Load(path);
    SetContent(file);
    const QString problem = treefile::Problem(file, path);
    if (!problem.isEmpty())
        dialogs::ShowMessage(problem);
}

void TSkTreeEx::SetContent(const treefile::TTreeFile& file) {
    const bool wasBlocked = blockSignals(true);
    clear();
    Chosen = nullptr;
    Records.clear();
    ByLink.clear();
    Indexed = false;
    size_t linked = 0;
    for (const treefile::TNode& n : file.Nodes)
        linked += n.Link.isEmpty() ? 0 : 1;
    Records.reserve(linked);
    // Built apart from the view and handed over at once: one insertion, not one per item.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(file.Nodes.size());
    QList<QTreeWidgetItem*> top;
    for (const treefile::TNode& n : file.Nodes) {
        auto* item = new TExItem;
        item->setText(0, n.Caption);
        if (n.Parent < 0)
            top.append(item);
        else
            items[size_t(n.Parent)]->addChild(item);
        items.push_back(item);
        if (n.Link.isEmpty())
            continue;
        Records.push_back(TData{n.Link, item, false});
        item->Data = &Records.back();
        item->Check = ShowCheckBoxes; // plain check boxes, unchecked
    }
    addTopLevelItems(top);
    FitTreeColumn(this);
    blockSignals(wasBlocked);
}

const TSkTreeEx::TData* TSkTreeEx::Record(int i) const {
    return i >= 0 && i < int(Records.size()) ? &Records[size_t(i)] : nullptr;
}

TSkTreeEx::TData* TSkTreeEx::DataOf(const QTreeWidgetItem* item) const {
    if (!item || item->type() != QTreeWidgetItem::UserType)
        return nullptr;
    return static_cast<const TExItem*>(item)->Data;
}

QTreeWidgetItem* TSkTreeEx::FindItemByLink(const QString& text) const {
    if (!Indexed) {
        ByLink.reserve(qsizetype(Records.size()));
        for (int i = int(Records.size()) - 1; i >= 0; --i) // the first record wins
            ByLink.insert(Records[size_t(i)].Link.toCaseFolded(), i);
        Indexed = true;
    }
    const auto it = ByLink.constFind(text.toCaseFolded());
    return it == ByLink.cend() ? nullptr : Records[size_t(*it)].Item;
}

QString TSkTreeEx::SelectedLink() const {
    if (selectedItems().isEmpty())
        return {};
    const TData* d = DataOf(currentItem());
    return d ? d->Link : QString();
}

void TSkTreeEx::ChosenMayHaveChanged() {
    QTreeWidgetItem* c = currentItem();
    QTreeWidgetItem* now = c && c->isSelected() ? c : nullptr;
    if (now == Chosen)
        return;
    Chosen = now;
    if (Quiet)
        return;
    if (now && AutoExpand && now->childCount() > 0)
        now->setExpanded(true);
    emit SelectionChangedTo(now, now != nullptr);
}

void TSkTreeEx::GoToItem(QTreeWidgetItem* item) {
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    scrollToItem(item); // opens the branches above it
    setCurrentItem(item);
    item->setSelected(true);
}

void TSkTreeEx::SelectNext() {
    AutoExpand = false;
    if (QTreeWidgetItem* c = currentItem())
        if (QTreeWidgetItem* next = itemBelow(c))
            GoToItem(next);
    AutoExpand = true;
}

void TSkTreeEx::SelectPrev() {
    AutoExpand = false;
    if (QTreeWidgetItem* c = currentItem())
        if (QTreeWidgetItem* prev = itemAbove(c))
            GoToItem(prev);
    AutoExpand = true;
}

void TSkTreeEx::SelectPageName(const QString& name) {
    Quiet = true;
    GoToItem(FindItemByLink(name));
    Quiet = false;
}

bool TSkTreeEx::ShowsCheckBox(const QTreeWidgetItem* item) const {
    return item && item->data(0, Qt::CheckStateRole).isValid();
}

void TSkTreeEx::SetCheck(QTreeWidgetItem* item, bool v) {
    if (ShowsCheckBox(item))
        item->setCheckState(0, v ? Qt::Checked : Qt::Unchecked); // the record is the check
}

void TSkTreeEx::SetFocusedChecked(bool v) {
    SetCheck(currentItem(), v);
}

void TSkTreeEx::InvertFocusedCheck() {
    QTreeWidgetItem* c = currentItem();
    if (ShowsCheckBox(c))
        SetCheck(c, c->checkState(0) != Qt::Checked);
}

void TSkTreeEx::CheckAll() {
    for (TData& d : Records)
        SetCheck(d.Item, true);
}

void TSkTreeEx::UncheckAll() {
    for (TData& d : Records)
        SetCheck(d.Item, false);
}

void TSkTreeEx::ToggleVisible() {
    TSkControl* c = TSkControl::Of(this);
    c->SetVisible(!c->Visible());
}

void TSkTreeEx::SetColors(const QColor& bg, const QColor& bgSelect, const QColor& text,
                          const QColor& textSelect) {
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        if (bg.isValid())
            p.setColor(g, QPalette::Base, bg);
        if (bgSelect.isValid())
            p.setColor(g, QPalette::Highlight, bgSelect);
        if (text.isValid())
            p.setColor(g, QPalette::Text, text);
        if (textSelect.isValid())
            p.setColor(g, QPalette::HighlightedText, textSelect);
    }
    setPalette(p);
}

void TSkTreeEx::SetScrollColor(const QColor& c) {
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Button, c);
        p.setColor(QPalette::Window, c);
        bar->setPalette(p);
    }
}

// One top-level branch open at a time: opening one closes every other branch first.
void TSkTreeEx::ItemExpanded(QTreeWidgetItem* item) {
    if (Accordion || item->parent())
        return;
    Accordion = true;
    setUpdatesEnabled(false);
    collapseAll();
    item->setExpanded(true);
    setUpdatesEnabled(true);
    Accordion = false;
}

void TSkTreeEx::keyPressEvent(QKeyEvent* e) {
    emit KeyDown(e->key());
    if (e->key() == Qt::Key_Space)
        return; // the engine's key handler inverts the check
    QTreeWidget::keyPressEvent(e);
}

void TSkTreeEx::mouseDoubleClickEvent(QMouseEvent*) {
    InvertFocusedCheck();
}

void TSkTreeEx::mousePressEvent(QMouseEvent* e) {
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::mousePressEvent(e);
    PressMoved = currentItem() != before;
}

void TSkTreeEx::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    const bool moved = PressMoved;
    PressMoved = false;
    if (!moved && e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
        emit Clicked();
}

void TSkTreeEx::resizeEvent(QResizeEvent* e) {
    QTreeWidget::resizeEvent(e);
    FitTreeColumn(this);
}
