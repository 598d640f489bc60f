/*
 * Shows the full text of a list box item that is too wide for its box as a tooltip. An
 * application-wide event filter catches tooltip events, and ItemHint decides whether and where to
 * show one. Nothing appears until both Install and Bind have run, in either order.
 */
#include "engine/skHints.h"

#include "controls/skListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <vector>

namespace {

// The engines that built, oldest first: a dialog's engine going away leaves the hints to the
// one that built before it.
std::vector<QPointer<QObject>>& engines() {
    static std::vector<QPointer<QObject>> list;
    return list;
}

void forget(QObject* engine) {
    std::erase_if(engines(), [engine](const QPointer<QObject>& p) { return !p || p == engine; });
}

class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ToolTip)
            return false;
        // Passing null drops just the entries whose object was destroyed without Release.
        forget(nullptr);
        if (engines().empty())
            return false;
        auto* viewport = qobject_cast<QWidget*>(o);
        auto* box = viewport ? qobject_cast<TSkListBox*>(viewport->parentWidget()) : nullptr;
        if (!box || box->viewport() != viewport)
            return false;
        TListBoxHint hint;
        if (!ListBoxHints::ItemHint(box, static_cast<QHelpEvent*>(e)->pos(), hint))
            return false;
        QToolTip::showText(hint.ScreenPos, hint.Text, viewport, hint.Rect);
        return true;
    }
};

QPointer<THintFilter>& installed() {
    static QPointer<THintFilter> filter;
    return filter;
}

} // namespace

namespace ListBoxHints {

bool ItemHint(TSkListBox* box, const QPoint& viewportPos, TListBoxHint& hint) {
    QListWidgetItem* item = box->itemAt(viewportPos);
    if (!item)
        return false;
    const QString text = item->text();
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(text);
    // In a box 200 wide, text of 175 gets no hint and 176 does.
    if (width <= box->width() - 25)
        return false;
    const int row = box->row(item);
    QListWidgetItem* top = box->itemAt(QPoint(1, 1)); // the first visible item
    const int first = top ? box->row(top) : row;
    const int itemHeight = box->visualItemRect(item).height();
    QRect r = box->viewport()->rect();
    // Rows count as equally high: row 7 with first visible row 5 and height 20 starts 40 below the
    // viewport top.
    r.setTop(r.top() + (row - first) * itemHeight);
    r.setHeight(itemHeight);
    hint.Text = text;
    hint.Rect = r;
    hint.ScreenPos = box->viewport()->mapToGlobal(r.topLeft()) + QPoint(-2, -1);
    return true;
}

void Bind(QObject* engine) {
    // Forgetting first keeps a rebound engine from being listed twice.
    forget(engine);
    engines().emplace_back(engine);
}

void Release(QObject* engine) {
    forget(engine);
}

bool Install() {
    QPointer<THintFilter>& filter = installed();
    if (filter || !qApp)
        return false;
    filter = new THintFilter(qApp);
    qApp->installEventFilter(filter);
    return true;
}

void Remove() {
    // Deletion also detaches the filter from the application and clears the QPointer, so Install
    // can run again.
    delete installed().data();
}

} // namespace ListBoxHints
