/*
 * Turns tables of text into HTML, for an on-screen grid and for printed pages, and limits how
 * large a table may get. The lines of a table file are parsed and checked before the builder's
 * rows are sized and filled from them. The HTML is made on request in two passes over those rows:
 * the first adds up the exact length, the second writes. Both passes index each row by the column
 * count, so the rows and the two counts have to be changed together. The printing function keeps
 * no state and asks a callback for each cell.
 */
#include "html/uGridHtml.h"

#include "archive/gPack.h"
#include "html/uHtmlPage.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"

namespace {

// A size field: empty counts as 0, anything else must be an integer.
int sizeField(const QString& text) {
    // So "#4" reads as 0 rows and 4 columns.
    return text.isEmpty() ? 0 : StrToInt(text);
}

// Appends to a text sized once: the builder knows the whole length before it writes, so
// every cell costs one copy of its characters and no allocation.
class TTextWriter {
public:
    // The writer keeps raw pointers into the text, so nothing else may change or resize it while
    // the writer is in use.
    explicit TTextWriter(QString& out, qsizetype length) : Out(out) {
        Out.resize(length);
        P = Out.data();
        End = P + length;
    }
    // Never past the size taken (a piece that would not fit is left out).
    void put(const QString& s) {
        // The comparison is with the room left, not the total: with 5 characters left a piece of 6
        // is dropped whole, and a shorter one after it could still go in.
        if (s.size() > End - P)
            return;
        std::copy(s.constData(), s.constData() + s.size(), P);
        P += s.size();
    }
    qsizetype written() const { return P - Out.constData(); }

private:
    QString& Out;
    QChar* P;
    QChar* End;
};

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

bool TableSizeAllowed(qint64 rows, qint64 cols) {
    // The single limits are tested before the product, which keeps the multiplication far from
    // overflow. 100000 x 40 is exactly 4000000 cells and passes; 100000 x 41 is refused although
    // both counts are in range.
    return rows >= 0 && cols >= 0 && rows <= kMaxTableRows && cols <= kMaxTableCols &&
           rows * cols <= kMaxTableCells;
}

QString TableSizeError(qint64 rows, qint64 cols, const QString& where) {
    QString text = QStringLiteral("Неверный размер таблицы: %1#%2 (строк и столбцов от 0 до %3, "
                                  "ячеек не больше %4).")
                       .arg(rows)
                       .arg(cols)
                       .arg(kMaxTableRows)
                       .arg(kMaxTableCells);
    if (!where.isEmpty())
        text += QStringLiteral("\r\n") + where;
    return text;
}

TTableRead ReadTableLines(const QStringList& lines, RTable& table, QString& error) {
    if (lines.isEmpty())
        return TTableRead::Empty;
    QString size = lines.first();
    // CutToken takes the part before "#" out of the text and leaves the rest: "3#4" gives 3 here
    // and 4 from what remains.
    const int rows = sizeField(CutToken(size, QStringLiteral("#")));
    const int cols = sizeField(size);
    if (!TableSizeAllowed(rows, cols)) {
        error = TableSizeError(rows, cols, {});
        return TTableRead::BadSize;
    }
    const qint64 cells = qint64(rows) * cols;
    // The first line is the size, hence the minus one: "2#2" needs at least five lines. `table` is
    // written only after this last check, so a failed read leaves the caller's table as it was.
    if (lines.size() - 1 < cells)
        return TTableRead::TooFew;
    table.Rows = rows;
    table.Cols = cols;
    table.Cells = lines.mid(1, cells);
    return TTableRead::Ok;
}

bool TGridHtml::SetRowCount(int n) {
    // The new row count is checked against the present column count, so a number refused with many
    // columns may be accepted with few.
    if (!TableSizeAllowed(n, FCols)) {
        dialogs::ShowMessage(TableSizeError(n, FCols, {}));
        return false;
    }
    if (n < Cells.size())
        Cells.resize(n);
    // New rows are built with the present column count, so they match the existing ones. Their
    // cells hold a space, which is not empty, so BuildHtml writes the space and not "&nbsp;".
    while (Cells.size() < n) {
        QStringList row;
        row.reserve(FCols);
        for (int c = 0; c < FCols; ++c)
            row << QStringLiteral(" ");
        Cells << row;
    }
    FRows = n;
    return true;
}

bool TGridHtml::SetColCount(int n) {
    if (!TableSizeAllowed(FRows, n)) {
        dialogs::ShowMessage(TableSizeError(FRows, n, {}));
        return false;
    }
    // With no rows the loop does nothing, but the count is still stored and later rows are made
    // that wide.
    for (QStringList& row : Cells) {
        if (row.size() > n)
            row.resize(n);
        while (row.size() < n)
            row << QStringLiteral(" ");
    }
    FCols = n;
    return true;
}

const QStringList* TGridHtml::RowCells(int row) const {
    // Testing both ends before indexing matters because QList does not check the index in a
    // release build.
    if (row < 0 || row >= Cells.size()) {
        dialogs::ShowMessage(QStringLiteral("Ошибка при обращение к таблице.\r\nСтрока: %1. "
                                            "Размер таблицы: %2,%3")
                                 .arg(row)
                                 .arg(FRows)
                                 .arg(FCols));
        return nullptr;
    }
    // The pointer leads into the table itself; a later change of the row count may move the rows
    // and leave it dangling.
    return &Cells[row];
}

QStringList* TGridHtml::RowCells(int row) {
    return const_cast<QStringList*>(std::as_const(*this).RowCells(row));
}

void TGridHtml::LoadTable(const QStringList& lines, const QString& where) {
    RTable t;
    QString error;
    switch (ReadTableLines(lines, t, error)) {
    case TTableRead::Ok:
        break;
    case TTableRead::BadSize:
        // Only a bad size fills `error`; the file or key name goes on a line of its own below it.
        dialogs::ShowMessage(where.isEmpty() ? error : error + QStringLiteral("\r\n") + where);
        return;
    case TTableRead::Empty:
    case TTableRead::TooFew:
        return;
    }
    // The size is allowed, so neither step can refuse.
    SetRowCount(t.Rows);
    SetColCount(t.Cols);
    for (int r = 0; r < t.Rows; ++r)
        for (int c = 0; c < t.Cols; ++c)
            Cells[r][c] = t.Cells.at(qsizetype(r) * t.Cols + c);
}

void TGridHtml::LoadTableFile(const QString& name) {
    LoadTable(LoadPackStrings(name), name);
}

const QString& TGridHtml::BuildHtml() {
    Out.clear();
    // An empty table gives an empty text, without even the table tags; the old output is already
    // cleared by then.
    if (FRows == 0 || FCols == 0)
        return Out;

    auto quoted = [](const QString& name, const QString& value) {
        return QStringLiteral(" ") + name + QStringLiteral("=\"") + value + u'"';
    };
    // Zero gives "100%", a positive number is written as pixels, and a negative one leaves the
    // attribute out.
    auto sizeAttribute = [&](const QString& name, int value) {
        if (value == 0)
            return quoted(name, QStringLiteral("100%"));
        return value > 0 ? quoted(name, QString::number(value)) : QString();
    };
    // The column widths add up to the table's width, and TableWidth counts only when that sum is
    // 0. Four columns with a first width of 100 and 50 for the others give 100 + 3 * 50 = 250. The
    // 64-bit product avoids overflow with many wide columns.
    const qint64 w = FirstColWidth != 0 ? FirstColWidth + qint64(FCols - 1) * ColWidth
                                        : qint64(FCols) * ColWidth;
    const QString table = QStringLiteral("<table") +
                          (w != 0 ? quoted(QStringLiteral("width"), QString::number(w))
                                  : sizeAttribute(QStringLiteral("width"), TableWidth)) +
                          sizeAttribute(QStringLiteral("height"), TableHeight) +
                          QStringLiteral(" border=\"0\" cellpadding=\"5\" cellspacing=\"") +
                          QString::number(CellSpacing) + QStringLiteral("\">");

    // Every cell line is an opening that depends only on its stripe (and, in the first row,
    // on its column's width), its text and "</td>".
    auto opening = [](const QString& width, const QString& color) {
        return QStringLiteral("<td ") + width + QStringLiteral("bgcolor=\"") + color +
               QStringLiteral("\">");
    };
    auto widthPart = [](int pixels) {
        return QStringLiteral("Width=\"") + QString::number(pixels) + QStringLiteral("\" ");
    };
    const QString even = opening({}, EvenColor), odd = opening({}, OddColor);
    // Stripes count from 1, so row 0 (or column 0) is odd and takes OddColor. Returning a
    // reference saves a string copy for each cell.
    auto stripe = [&](int r, int c) -> const QString& {
        return IsEven(StripesByRows ? r + 1 : c + 1) ? even : odd;
    };
    QStringList firstRow; // the openings of row 0, widths included
    for (int c = 0; c < FCols; ++c) {
        QString width;
        if (c == 0 && FirstColWidth != 0)
            width = widthPart(FirstColWidth);
        else if (ColWidth != 0)
            width = widthPart(ColWidth);
        // The stripe must agree with what `stripe` gives for row 0, which is number 1 when
        // striping by rows.
        firstRow << opening(width, IsEven(StripesByRows ? 1 : c + 1) ? EvenColor : OddColor);
    }
    const QString tr = QStringLiteral("<tr>") + kCrLf, trEnd = QStringLiteral("</tr>") + kCrLf;
    const QString tdEnd = QStringLiteral("</td>") + kCrLf;
    const QString nbsp = QStringLiteral("&nbsp;");

    // This sum has to mirror the writing below piece by piece; a change to one needs the same
    // change in the other. Each row adds 6 characters for its opening line and 7 for its closing
    // one.
    qsizetype length = table.size() + kCrLf.size() + QStringLiteral("</table>").size() +
                       kCrLf.size() + FRows * (tr.size() + trEnd.size());
    for (int r = 0; r < FRows; ++r) {
        const QStringList& row = Cells.at(r);
        for (int c = 0; c < FCols; ++c) {
            const QString& text = row.at(c);
            // An empty cell with a seven-character colour and no width counts 22 for the opening,
            // 6 for "&nbsp;" and 7 for the closing: 35 in all.
            length += (r == 0 ? firstRow.at(c) : stripe(r, c)).size() +
                      (text.isEmpty() ? nbsp.size() : text.size()) + tdEnd.size();
        }
    }
    TTextWriter out(Out, length);
    out.put(table);
    out.put(kCrLf);
    for (int r = 0; r < FRows; ++r) {
        const QStringList& row = Cells.at(r);
        out.put(tr);
        for (int c = 0; c < FCols; ++c) {
            const QString& text = row.at(c);
            out.put(r == 0 ? firstRow.at(c) : stripe(r, c));
            out.put(text.isEmpty() ? nbsp : text);
            out.put(tdEnd);
        }
        out.put(trEnd);
    }
    out.put(QStringLiteral("</table>"));
    out.put(kCrLf);
    // Catches a count that is too long, which would leave unset characters at the end. One that is
    // too short shows here too if the pieces that did fit leave a gap.
    Q_ASSERT(out.written() == length);
    return Out;
}

QString GridColorText(std::optional<TColor> color) {
    if (!color)
        return {};
    const QColor c = ColorToQColor(*color);
    // Each part is padded to two digits, so 5 becomes "05" and the text keeps its six characters:
    // 255, 128, 0 gives "FF8000".
    return QStringLiteral("%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QStringList GridPrintPage(const RGridPrint& g) {
    QStringList lines;
    auto td = [](const QString& color) {
        return color.isEmpty()
                   ? QStringLiteral("     <td>")
                   : QStringLiteral("     <td bgcolor=\"#") + color + QStringLiteral("\">");
    };
    auto writeTable = [&](const QList<int>& columns) {
        lines << QStringLiteral("<table width=100% border=\"1\" cellpadding=\"2\" "
                                "cellspacing=\"0\">");
        for (int r = 0; r < g.Rows; ++r) {
            lines << QStringLiteral("  <tr>");
            for (int c : columns) {
                QString color;
                // The heading row and column take the fixed colour, so striping begins at index 1,
                // which is odd and takes OddColor.
                if (c == 0 || r == 0)
                    color = g.FixedColor;
                else
                    color = IsEven(g.StripesByRows ? r : c) ? g.EvenColor : g.OddColor;
                // The callback takes the column first, then the row. Without a callback each cell
                // prints as an empty one.
                const QString text = g.Cell ? g.Cell(c, r) : QString();
                lines << td(color) << (text.isEmpty() ? QStringLiteral("&nbsp") : text)
                      << QStringLiteral("      </td>");
            }
            lines << QStringLiteral("  </tr>");
        }
        lines << QStringLiteral("</table><p>");
    };
    if (g.Cols > 0) {
        // Column 0 starts every table; a grid of column 0 alone prints that column.
        const int per = g.ColsPerTable > 0 ? g.ColsPerTable : qMax(g.Cols - 1, 1);
        int start = 1;
        // The body runs once before the test, which is how a grid of column 0 alone gets its
        // table. Six columns with two per table give 0 1 2, then 0 3 4, then 0 5.
        do {
            QList<int> columns{0};
            for (int c = start; c < g.Cols && c < start + per; ++c)
                columns << c;
            writeTable(columns);
            start += per;
        } while (start < g.Cols);
    }
    // The wrapping is outside the column test, so a grid without columns still yields a page, just
    // with no table in it.
    BeginHtmlPage(lines, {});
    EndHtmlPage(lines);
    return lines;
}
