#include "controls/skTreeEx.h"

#include "controls/skControl.h"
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

} // namespace

TSkTreeEx::TSkTreeEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false); // no expand buttons: a chosen item opens
    setUniformRowHeights(true);
    // Long captions scroll sideways rather than being cut short (FitTreeColumn).
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, [this] { FitTreeColumn(this); });
    connect(this, &QTreeView::collapsed, this, [this] { FitTreeColumn(this); });
    setMouseTracking(true);
    setItemDelegate(new TTrackDelegate(this));
    connect(this, &QTreeWidget::itemExpanded, this, &TSkTreeEx::ItemExpanded);
    connect(this, &QTreeWidget::itemChanged, this, &TSkTreeEx::ItemChanged);
    // The current item and the selection move one after the other, in either order.
    connect(this, &QTreeWidget::currentItemChanged, this, &TSkTreeEx::ChosenMayHaveChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTreeEx::ChosenMayHaveChanged);
    TSkControl::Of(this);
}

TSkTreeEx::~TSkTreeEx() {
    blockSignals(true);
    clear();
}

// The skin draws the border; the property tells it whether to.
void TSkTreeEx::SetBorder(bool v) {
    setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame);
    setProperty("bordur", v);
    style()->unpolish(this);
    style()->polish(this);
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
    setUpdatesEnabled(false);
    clear();
    Chosen = nullptr;
    Records.clear();
    ByItem.clear();
    ByLink.clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(file.Nodes.size());
    QList<QTreeWidgetItem*> top;
    for (const treefile::TNode& n : file.Nodes) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, n.Caption);
        if (n.Parent < 0)
            top.append(item);
        else
            items[size_t(n.Parent)]->addChild(item);
        items.push_back(item);
        if (n.Link.isEmpty())
            continue;
        auto data = std::make_unique<TData>();
        data->Link = n.Link;
        data->Item = item;
        ByItem.insert(item, data.get());
        const QString key = n.Link.toCaseFolded();
        if (!ByLink.contains(key))
            ByLink.insert(key, int(Records.size()));
        Records.push_back(std::move(data));
        if (ShowCheckBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    addTopLevelItems(top);
    FitTreeColumn(this);
    setUpdatesEnabled(true);
    blockSignals(wasBlocked);
}

const TSkTreeEx::TData* TSkTreeEx::Record(int i) const {
    return i >= 0 && i < int(Records.size()) ? Records[size_t(i)].get() : nullptr;
}

TSkTreeEx::TData* TSkTreeEx::DataOf(const QTreeWidgetItem* item) const {
    return item ? ByItem.value(item, nullptr) : nullptr;
}

QTreeWidgetItem* TSkTreeEx::FindItemByLink(const QString& text) const {
    const auto it = ByLink.constFind(text.toCaseFolded());
    return it == ByLink.cend() ? nullptr : Records[size_t(*it)]->Item;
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
    return item && (item->flags() & Qt::ItemIsUserCheckable) &&
           item->data(0, Qt::CheckStateRole).isValid();
}

void TSkTreeEx::SetCheck(QTreeWidgetItem* item, bool v) {
    if (!ShowsCheckBox(item))
        return;
    item->setCheckState(0, v ? Qt::Checked : Qt::Unchecked); // ItemChanged follows it
    if (TData* d = DataOf(item))
        d->Checked = v;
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
    for (const auto& d : Records)
        SetCheck(d->Item, true);
}

void TSkTreeEx::UncheckAll() {
    for (const auto& d : Records)
        SetCheck(d->Item, false);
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

void TSkTreeEx::ItemChanged(QTreeWidgetItem* item) {
    if (TData* d = DataOf(item))
        d->Checked = item->checkState(0) == Qt::Checked;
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
