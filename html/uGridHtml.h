#pragma once
// Tables as HTML: the table files of grids, the HTML grid's table builder (TGridHtml) and
// the pages a string grid prints.
//
// A table file is lines of text: the first holds the row count and the column count
// separated by "#" ("3#4"; an empty field counts as 0), the next rows x columns lines are
// the cells row by row; further lines are ignored.
//
//   2#2
//   a
//   b        gives the rows  a | b
//   c                        c | d
//   d
//
// No window is needed here; the controls that show tables (controls/skGrid.h,
// html/skHtmlGrid.h) call it.

#include "util/uValues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The largest table a file or a key may ask for: a size over it is refused with a message
// before anything is allocated.
inline constexpr int kMaxTableRows = 100000;
inline constexpr int kMaxTableCols = 100000;
inline constexpr qint64 kMaxTableCells = 4000000;

// A table read from a table file.
struct RTable {
    int Rows = 0;
    int Cols = 0;
    QStringList Cells; // Rows * Cols texts, row by row
};

enum class TTableRead {
    Empty,   // no lines: nothing changes
    Ok,      // `table` holds the table
    TooFew,  // fewer cell lines than the size line asks for: nothing changes
    BadSize, // a negative size or one over the limits: nothing changes, `error` says why
};

// Reads the lines of a table file into `table`. A size field that is not a number raises
// EConvertError (the caller's description is at fault, as with any malformed number).
// Never allocates more than the lines given hold.
TTableRead ReadTableLines(const QStringList& lines, RTable& table, QString& error);

// The text of the refusal of a table size (`where` names the file or key, may be empty).
QString TableSizeError(qint64 rows, qint64 cols, const QString& where);
// Whether rows x cols is a size a table may take.
bool TableSizeAllowed(qint64 rows, qint64 cols);

// The HTML grid's table builder. Its output is the HTML text of one table, every line
// ended by CR LF; the controls hand it to the viewer as one text.
class TGridHtml {
public:
    // --- settings (the keys of html_grid) ---
    int TableWidth = 0;  // 0: "100%"; negative: no attribute
    int TableHeight = 0; // the same for the height
    int CellSpacing = 1;
    QString OddColor = QStringLiteral("#CCCCCC"); // written as is into bgcolor
    QString EvenColor = QStringLiteral("#FFFFFF");
    QString BorderColor; // kept as given; the table line has no attribute for it
    bool StripesByRows = true;
    int FirstColWidth = 0; // pixels; 0 none
    int ColWidth = 0;      // pixels; 0 none

    int RowCount() const { return FRows; }
    int ColCount() const { return FCols; }
    // Exactly n rows: new rows get the column count's cells of one space, surplus rows at
    // the end go. A negative n or a size over the limits is refused with a message and
    // changes nothing; false then.
    bool SetRowCount(int n);
    // Every row cut to n cells or lengthened with cells of one space; refused as above.
    bool SetColCount(int n);
    // The cells of a row; outside the table the message "Ошибка при обращение к
    // таблице..." is shown and nullptr returned.
    QStringList* RowCells(int row);
    const QStringList* RowCells(int row) const;

    // The lines of a table file (see above); `where` names them in messages. An impossible
    // size is reported; too few cell lines change nothing; a size field that is not a
    // number raises EConvertError.
    void LoadTable(const QStringList& lines, const QString& where = {});
    // The file read as lines through the virtual file access, then LoadTable.
    void LoadTableFile(const QString& name);

    // The table as HTML (empty while the row or the column count is 0); kept as Output().
    const QString& BuildHtml();
    const QString& Output() const { return Out; }

private:
    int FRows = 0;
    int FCols = 0;
    QList<QStringList> Cells;
    QString Out;
};

// The colour text a printed grid writes after "#": red, green and blue as six upper-case
// hexadecimal digits; none gives "".
QString GridColorText(std::optional<TColor> color);

// What a string grid prints: its size, its cells and the settings of the print.
struct RGridPrint {
    int Rows = 0;
    int Cols = 0;
    std::function<QString(int col, int row)> Cell;
    int ColsPerTable = 0; // 0: all columns in one table
    QString FixedColor;   // colour texts (GridColorText); "" none
    QString EvenColor;
    QString OddColor;
    bool StripesByRows = true;
};

// The printed page: column 0 and up to ColsPerTable further columns per table, each
// table as its lines, wrapped in the page's opening and closing lines.
QStringList GridPrintPage(const RGridPrint& grid);
