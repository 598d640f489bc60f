#pragma once
// A combo box whose items carry values, filled from item files of "caption;value" lines.

#include "controls/skItemData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <vector>

class TSkComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TSkComboBox(QWidget* parent = nullptr);
    QString Action;
    bool ReadOnly = false;
    std::vector<TItemData> Items; // parallel to the visible items
    QStringList Values;           // item values in item order

    // Reads the file through the virtual file access; an empty file changes nothing.
    void LoadItems(const QString& path);
    // ClearItems, then one AddItem per line cut at its first ";".
    void FillItems(const QStringList& lines);
    // Nothing for an empty caption; returns the new number of records.
    int AddItem(const QString& caption, const QString& value);
    void ClearItems();
    // The value of the selected item; "" when none is selected.
    QString SelectedValue() const;
    // List-only (true) or editable (false).
    void SetReadOnly(bool v);
    // A key other than Enter released in an editable box detaches the change event.
    bool ChangeDetached() const { return Detached; }
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }

signals:
    // Typing or choosing an item, while the change event is attached.
    void Changed();
    void KeyReleased(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void EmitChanged();
    void ConnectEditor();
    bool Detached = false;
    QPointer<QLineEdit> Editor;
    bool Filling = false;
};
