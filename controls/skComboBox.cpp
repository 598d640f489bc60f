/*
 * Keeps the box's visible items and their values in step and reports the user's changes through
 * one signal. File lines and single items both enter through AddItem, and ClearItems empties all
 * three lists together. Both raise Filling, which EmitChanged tests along with Detached.
 */
#include "controls/skComboBox.h"

#include "archive/gPack.h"
#include "controls/skControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TSkComboBox::TSkComboBox(QWidget* parent) : QComboBox(parent) {
    TSkControl::Of(this)->SetShowHint(true);
    setFocusPolicy(Qt::StrongFocus);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { EmitChanged(); });
    ConnectEditor();
}

void TSkComboBox::ConnectEditor() {
    // Only the user's typing counts as a change of the text (not filling or choosing).
    QLineEdit* e = lineEdit();
    if (!e || e == Editor)
        return;
    Editor = e;
    connect(e, &QLineEdit::textEdited, this, [this](const QString&) { EmitChanged(); });
}

// Detached is set on key release, after the edit itself, so typing "a" into a fresh box reports
// that change and later edits stay silent.
void TSkComboBox::EmitChanged() {
    if (!Detached && !Filling)
        emit Changed();
}

void TSkComboBox::LoadItems(const QString& path) {
    QStringList lines = LoadPackStrings(path);
    if (!lines.isEmpty())
        FillItems(lines);
}

void TSkComboBox::FillItems(const QStringList& lines) {
    ClearItems();
    for (const QString& line : lines) {
        // "a;b;c" gives caption "a" and value "b;c"; ";x" has no caption and is dropped by
        // AddItem.
        const qsizetype i = line.indexOf(QLatin1Char(';'));
        AddItem(i < 0 ? line : line.left(i), i < 0 ? QString() : line.mid(i + 1));
    }
}

int TSkComboBox::AddItem(const QString& caption, const QString& value) {
    if (caption.isEmpty())
        return int(Items.size());
    Filling = true;
    Items.push_back(TItemData{0, value, nullptr});
    Values.append(value);
    addItem(caption);
    Filling = false;
    return int(Items.size());
}

void TSkComboBox::ClearItems() {
    Filling = true;
    clear();
    Items.clear();
    Values.clear();
    Filling = false;
}

QString TSkComboBox::SelectedValue() const {
    const int i = currentIndex();
    if (i < 0 || i >= int(Items.size()) || count() == 0)
        return QString();
    return Items[size_t(i)].Value;
}

void TSkComboBox::SetReadOnly(bool v) {
    ReadOnly = v;
    Filling = true;
    const QString t = currentText();
    setEditable(!v);
    if (!v) {
        // Leaving edit mode destroyed the old line edit, so the new one needs its own connection.
        ConnectEditor();
        setEditText(t);
    }
    Filling = false;
}

void TSkComboBox::keyPressEvent(QKeyEvent* e) {
    // Swallowing printable keys stops Qt's search by typed letter from changing the selection;
    // arrows still pass.
    if (ReadOnly && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TSkComboBox::keyReleaseEvent(QKeyEvent* e) {
    QComboBox::keyReleaseEvent(e);
    if (!ReadOnly && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        Detached = true;
    emit KeyReleased(e->key());
}

void TSkComboBox::wheelEvent(QWheelEvent* e) {
    // The wheel never changes the selection, and is not passed on either.
    e->accept();
}
