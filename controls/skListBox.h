#pragma once
// A list box whose items carry values, filled from item files of "caption#;#value" lines.

#include "controls/skItemData.h"

#include <QListWidget>
#include <QStringList>
#include <vector>

class TSkListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TSkListBox(QWidget* parent = nullptr);
    QString Action;
    std::vector<TItemData> Items; // parallel to the visible items

    void LoadItems(const QString& path);
    // ClearItems, then per line: caption before the first "#;#", value after it.
    void FillItems(const QStringList& lines);
    void AddItem(const QString& caption, const QString& value);
    void ClearItems();
    // The value of the record at `index`; "" outside the list.
    QString ItemValue(int index) const;
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int i) { setCurrentRow(i); }
    void SetMultiSelect(bool v);

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
