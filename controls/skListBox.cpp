/*
 * Fills a list widget from text lines and keeps a vector of records beside it, so a row number
 * finds the value behind its caption. Loading runs through LoadItems, FillItems and AddItem, and
 * rows must be added or cleared through these methods to stay paired. Double clicks and the
 * activation keys leave by one signal.
 */
#include "controls/skListBox.h"

#include "archive/gPack.h"
#include "controls/skControl.h"

#include <QKeyEvent>
#include <QMouseEvent>

TSkListBox::TSkListBox(QWidget* parent) : QListWidget(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setFocusPolicy(Qt::StrongFocus);
    // Long items are cut at the box's edge, not scrolled to: the window's hint shows them
    // whole (see TSkStract::ListBoxHint).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TSkListBox::LoadItems(const QString& path) {
    // An empty result keeps the present items instead of clearing the box.
    const QStringList lines = LoadPackStrings(path);
    if (!lines.isEmpty())
        FillItems(lines);
}

void TSkListBox::FillItems(const QStringList& lines) {
    ClearItems();
    const QString sep = QStringLiteral("#;#");
    for (const QString& line : lines) {
        const qsizetype i = line.indexOf(sep);
        // Only the first separator splits: "A#;#1#;#2" gives caption "A" and value "1#;#2".
        AddItem(i < 0 ? line : line.left(i), i < 0 ? QString() : line.mid(i + sep.size()));
    }
}

void TSkListBox::AddItem(const QString& caption, const QString& value) {
    Items.push_back(TItemData{0, value, nullptr});
    addItem(caption);
}

void TSkListBox::ClearItems() {
    clear();
    Items.clear();
}

QString TSkListBox::ItemValue(int index) const {
    return index >= 0 && index < int(Items.size()) ? Items[size_t(index)].Value : QString();
}

void TSkListBox::SetMultiSelect(bool v) {
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TSkListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DoubleClicked();
}

// Return, Enter and Space on an item do what a double click on it does.
void TSkListBox::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) &&
        (e->modifiers() & ~Qt::KeypadModifier) == 0 && currentItem()) {
        // Repeats of a held key are swallowed: they neither signal again nor reach the base class.
        if (!e->isAutoRepeat())
            emit DoubleClicked();
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}
