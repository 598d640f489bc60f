#include "engine/skHints.h"

#include "controls/skListBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <vector>

namespace {

class THintFilter : public QObject {
public:
    using QObject::QObject;
    // The engines that built, oldest first: a dialog's engine going away leaves the hints
    // to the one that built before it.
    std::vector<QPointer<QObject>> Engines;
    void Forget(QObject* engine) {
        std::erase_if(Engines, [engine](const QPointer<QObject>& p) { return !p || p == engine; });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ToolTip)
            return false;
        Forget(nullptr);
        if (Engines.empty())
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

THintFilter* filter() {
    static QPointer<THintFilter> f;
    if (!f && qApp) {
        f = new THintFilter(qApp);
        qApp->installEventFilter(f);
    }
    return f;
}

} // namespace

namespace ListBoxHints {

bool ItemHint(TSkListBox* box, const QPoint& viewportPos, TListBoxHint& hint) {
    QListWidgetItem* item = box->itemAt(viewportPos);
    if (!item)
        return false;
    const QString text = item->text();
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(text);
    if (width <= box->width() - 25)
        return false;
    const int row = box->row(item);
    QListWidgetItem* top = box->itemAt(QPoint(1, 1)); // the first visible item
    const int first = top ? box->row(top) : row;
    const int itemHeight = box->visualItemRect(item).height();
    QRect r = box->viewport()->rect();
    r.setTop(r.top() + (row - first) * itemHeight);
    r.setHeight(itemHeight);
    hint.Text = text;
    hint.Rect = r;
    hint.ScreenPos = box->viewport()->mapToGlobal(r.topLeft()) + QPoint(-2, -1);
    return true;
}

void Bind(QObject* engine) {
    if (THintFilter* f = filter()) {
        f->Forget(engine);
        f->Engines.emplace_back(engine);
    }
}
void Release(QObject* engine) {
    if (THintFilter* f = filter())
        f->Forget(engine);
}
} // namespace ListBoxHints
