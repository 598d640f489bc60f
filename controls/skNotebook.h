#pragma once
// The notebook of a skinned window: a stack of pages, one shown at a time. Each page is a
// plain widget whose children are the window's controls (laid out by skControl).

#include <QColor>
#include <QStackedWidget>

class TTeNotebook : public QStackedWidget {
    Q_OBJECT
public:
    explicit TTeNotebook(QWidget* parent = nullptr);
    // Appends a page named `name` and returns it.
    QWidget* AddPage(const QString& name = {});
    QWidget* Page(int i) const { return widget(i); }
    int PageCount() const { return count(); }
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int i);
    QWidget* ActivePage() const { return currentWidget(); }
    // Background of every page; an invalid colour leaves the skin's.
    void SetPageColor(const QColor& c);
    QColor PageColor() const { return FColor; }

private:
    QColor FColor;
};
