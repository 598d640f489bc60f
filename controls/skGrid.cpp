/*
 * Shows a table of text whose first rows and columns stay put while the rest scrolls. The base
 * table lays out and scrolls all cells alike; paintEvent then draws the fixed ones again on top,
 * at their unscrolled place. Both passes go through one delegate, which asks CellLook for fill and
 * font, so a cell is filled and written the same way in either. Fixed counts and colours are read
 * anew at each paint, so a change to them shows once the viewport is updated.
 */
#include "controls/skGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Paints every cell as the grid's look says: its fill, then its text moved 1 pixel down
// and 3 right, wrapped at words.
class TGridCellPainter : public QStyledItemDelegate {
public:
    explicit TGridCellPainter(TSkGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}

    // Selection and focus in the option are ignored, so the current cell looks like its
    // neighbours. Without a fill the palette decides, Button for fixed cells and Base for others;
    // without a font the grid's own font and text colour serve.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const TSkGrid::RCellLook look = Grid->CellLook(index.column(), index.row());
        p->save();
        p->fillRect(option.rect,
                    look.Fill.isValid()
                        ? look.Fill
                        : Grid->palette().color(Grid->IsFixed(index.column(), index.row())
                                                    ? QPalette::Button
                                                    : QPalette::Base));
        p->setFont(look.Font ? look.Font->font : Grid->font());
        p->setPen(look.Font ? look.Font->color : Grid->palette().color(QPalette::Text));
        p->drawText(option.rect.adjusted(3, 1, 0, 0),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data().toString());
        p->restore();
    }

private:
    TSkGrid* Grid;
};

TFontSpec controlFont(const QWidget* w) {
    TFontSpec f;
    f.font = w->font();
    f.color = w->palette().color(QPalette::Text);
    return f;
}

} // namespace

TSkGrid::TSkGrid(QWidget* parent) : QTableWidget(5, 5, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows and columns can be sized by the user; nothing else (no editing, no range).
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(true);
    setShowGrid(true);
    setItemDelegate(new TGridCellPainter(this));
    FixedFont = controlFont(this);
    CellFont = controlFont(this);
}

void TSkGrid::SetRowCount(int n) {
    setRowCount(qMax(n, 0));
}

// New columns come at the default width, so column 0 is given its own width again, for example
// when the table grows from no columns.
void TSkGrid::SetColCount(int n) {
    setColumnCount(qMax(n, 0));
    if (FFixedColWidth > 0 && columnCount() > 0)
        setColumnWidth(0, FFixedColWidth);
}

// The count may exceed the rows there are; FixedBands and paintEvent cap it to the table's size.
void TSkGrid::SetFixedRows(int n) {
    FFixedRows = qMax(n, 0);
    viewport()->update();
}

void TSkGrid::SetFixedCols(int n) {
    FFixedCols = qMax(n, 0);
    viewport()->update();
}

QString TSkGrid::Cell(int col, int row) const {
    const QTableWidgetItem* i = item(row, col);
    return i ? i->text() : QString();
}

void TSkGrid::SetCell(int col, int row, const QString& text) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    if (QTableWidgetItem* i = item(row, col))
        i->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

// Cell (c, r) is entry r * cols + c: with 3 columns, row 2, column 1 is entry 7. A list that is
// too short leaves the remaining cells empty, as clearContents has removed the old texts; surplus
// entries are ignored.
void TSkGrid::SetTable(int rows, int cols, const QStringList& cells) {
    setUpdatesEnabled(false);
    clearContents();
    SetRowCount(rows);
    SetColCount(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (const qsizetype at = qsizetype(r) * cols + c; at < cells.size())
                SetCell(c, r, cells.at(at));
    setUpdatesEnabled(true);
}

void TSkGrid::SetFixedColWidth(int width) {
    FFixedColWidth = width;
    if (columnCount() > 0)
        setColumnWidth(0, qMax(width, 0));
}

// The default covers columns added later, the loop those already there. Column 0 then gets its own
// width back: with 80 here and a fixed width of 30 it ends at 30, the others at 80. A stored 0
// means it has no width of its own.
void TSkGrid::SetCellWidth(int width) {
    horizontalHeader()->setDefaultSectionSize(qMax(width, 1));
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, qMax(width, 0));
    if (FFixedColWidth != 0 && columnCount() > 0)
        setColumnWidth(0, FFixedColWidth);
}

void TSkGrid::SetOwnerDraw(bool on) {
    FOwnerDraw = on;
    viewport()->update();
}

void TSkGrid::Restyle() {
    viewport()->update();
}

// Fixed cells are decided before stripes, and stripes count from the table's first row or column,
// fixed ones included: below one fixed row the first stripe has index 1. An unset colour gives an
// invalid fill. The font pointers refer to the grid's own fields and must not outlive it.
TSkGrid::RCellLook TSkGrid::CellLook(int col, int row) const {
    auto color = [](const std::optional<TColor>& c) { return c ? ColorToQColor(*c) : QColor(); };
    if (!FOwnerDraw)
        return {QColor(), nullptr};
    if (IsFixed(col, row))
        return {color(FixedColor), &FixedFont};
    return {color(IsEven(StripesByRows ? row : col) ? EvenColor : OddColor), &CellFont};
}

QSize TSkGrid::FixedBands() const {
    int width = 0, height = 0;
    for (int c = 0; c < qMin(FFixedCols, columnCount()); ++c)
        width += columnWidth(c);
    for (int r = 0; r < qMin(FFixedRows, rowCount()); ++r)
        height += rowHeight(r);
    return {width, height};
}

// Stands in for the table's own cell painting, so it must also draw the grid lines, which the
// delegate does not. They lie on the last pixel column and row of rect, over the fill.
void TSkGrid::PaintCell(QPainter& p, int row, int col, const QRect& rect) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    itemDelegate()->paint(&p, option, model()->index(row, col));
    if (showGrid()) {
        const int lineColor = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
        p.setPen(QColor::fromRgba(uint(lineColor)));
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

void TSkGrid::paintEvent(QPaintEvent* e) {
    QTableWidget::paintEvent(e);
    const bool scrolledDown = verticalScrollBar()->value() > 0;
    const bool scrolledRight = horizontalScrollBar()->value() > 0;
    if (!scrolledDown && !scrolledRight)
        return; // every cell is where it belongs
    const int fixedRows = qMin(FFixedRows, rowCount());
    const int fixedCols = qMin(FFixedCols, columnCount());
    QPainter p(viewport());
    const QRect view = viewport()->rect();
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    // Where a cell goes: fixed rows and columns at their unscrolled place, the rest scrolled.
    auto x = [&](int col) {
        return col < fixedCols ? across->sectionPosition(col) : columnViewportPosition(col);
    };
    auto y = [&](int row) {
        return row < fixedRows ? down->sectionPosition(row) : rowViewportPosition(row);
    };
    auto paint = [&](int row, int col) {
        const QRect rect(x(col), y(row), columnWidth(col), rowHeight(row));
        if (rect.intersects(view))
            PaintCell(p, row, col, rect);
    };
    // Fixed columns are left to the corner pass. columnAt gives -1 past the last column, and the
    // last column then ends the range: 5 columns of 64 end at 320, so in a view 400 wide lastCol
    // is 4. Rows work alike.
    const int firstCol = qMax(columnAt(0), fixedCols);
    const int lastCol =
        columnAt(view.width() - 1) < 0 ? columnCount() - 1 : columnAt(view.width() - 1);
    const int firstRow = qMax(rowAt(0), fixedRows);
    const int lastRow = rowAt(view.height() - 1) < 0 ? rowCount() - 1 : rowAt(view.height() - 1);
    if (scrolledDown)
        for (int r = 0; r < fixedRows; ++r)
            for (int c = firstCol; c <= lastCol; ++c)
                paint(r, c);
    if (scrolledRight)
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 0; c < fixedCols; ++c)
                paint(r, c);
    for (int r = 0; r < fixedRows; ++r) // the corner goes over both bands
        for (int c = 0; c < fixedCols; ++c)
            paint(r, c);
}

void TSkGrid::scrollContentsBy(int dx, int dy) {
    QTableWidget::scrollContentsBy(dx, dy);
    viewport()->update(); // the moved pixels carry the fixed cells along
}

void TSkGrid::mousePressEvent(QMouseEvent* e) {
    // Fixed cells take no selection, and under them lie cells that scrolled away.
    const QSize bands = FixedBands();
    const QPoint at = e->position().toPoint();
    // Bands and event position are both in viewport pixels. With bands of 64 by 24, a press at
    // (30, 100) lies in the fixed column and is swallowed.
    if (at.x() < bands.width() || at.y() < bands.height()) {
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
}
