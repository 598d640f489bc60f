#pragma once
// The string grid (type grid): cells of text with fixed rows and columns drawn apart, and,
// once a colour key has been given, cells painted by the grid itself in stripes of two
// colours with the fixed cells in a third. Its print is in the engine (grid_print).
//
// The grid starts as the platform's string grid does: 5 columns and 5 rows, of which row 0
// and column 0 are fixed, columns 64 pixels wide and rows 24 high. A table file (see
// html/uGridHtml.h) gives it its size and texts.

#include "util/uValues.h"

#include <QTableWidget>
#include <optional>

class TSkGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TSkGrid(QWidget* parent = nullptr);

    QString Action; // no event runs it

    // --- size and cells ---
    int RowCount() const { return rowCount(); }
    int ColCount() const { return columnCount(); }
    void SetRowCount(int n);
    void SetColCount(int n);
    int FixedRows() const { return FFixedRows; }
    int FixedCols() const { return FFixedCols; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Takes the size of a table and its texts (rows x cols texts, row by row).
    void SetTable(int rows, int cols, const QStringList& cells);

    // --- the keys ---
    int FixedColWidth() const { return FFixedColWidth; }
    void SetFixedColWidth(int width);
    void SetCellWidth(int width);
    int PrintColumns = 0; // columns per printed table; 0 all in one
    TFontSpec FixedFont;  // copies of the control's font at creation
    TFontSpec CellFont;
    std::optional<TColor> OddColor;
    std::optional<TColor> EvenColor;
    std::optional<TColor> FixedColor;
    bool StripesByRows = true;
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool on);
    // Fonts or colours changed: the cells are painted anew.
    void Restyle();

    // What a cell is filled with and written in (what DrawGridCell paints).
    struct RCellLook {
        QColor Fill;           // invalid: the skin's
        const TFontSpec* Font; // nullptr: the control's font and text colour
    };
    RCellLook CellLook(int col, int row) const;
    bool IsFixed(int col, int row) const { return row < FFixedRows || col < FFixedCols; }

protected:
    // Fixed rows and columns stay in place while the other cells scroll under them.
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void PaintCell(QPainter& p, int row, int col, const QRect& rect);
    // The pixel size of the fixed rows (height) and columns (width) as laid out unscrolled.
    QSize FixedBands() const;

    int FFixedRows = 1;
    int FFixedCols = 1;
    int FFixedColWidth = 0;
    bool FOwnerDraw = false;
};
