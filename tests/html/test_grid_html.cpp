// Tables as HTML: table files, the HTML grid's builder and the printed grid's pages, against
// expected pages kept in golden/ beside this file.
#include "html/uGridHtml.h"
#include "support/DialogRecorder.h"
#include "support/QtPrinters.h"
#include "util/uErrors.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A golden page with CR LF line ends, as the builders write them.
QString golden(const char* name) {
    // The text comes back with bare LF whatever line ends the stored file has, so what it is
    // compared with must have LF too: printed() joins with LF and lf() converts a builder's text.
    QFile f(QStringLiteral(COURSE_SOURCE_DIR "/tests/html/golden/") + QLatin1String(name));
    // A file that can't be opened fails the test with its name, but the test runs on and compares
    // with an empty text.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// BuildHtml ends its lines with CR LF, so its output goes through here before it is compared with
// golden().
QString lf(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// GridPrintPage returns the page as separate lines. The last one gets an LF as well, so a golden
// print page has to end with a line end.
QString printed(const RGridPrint& g) {
    return GridPrintPage(g).join(u'\n') + u'\n';
}

// A grid of texts by rows, for the print.
RGridPrint grid(const QList<QStringList>& rows) {
    RGridPrint g;
    g.Rows = int(rows.size());
    // The first row sets the width for all, so a later row must not be shorter: at() may not be
    // called past its end.
    g.Cols = rows.isEmpty() ? 0 : int(rows.first().size());
    // The function keeps its own copy of the rows, so the grid may outlive the argument. Note the
    // order of the arguments: column first, then row.
    g.Cell = [rows](int c, int r) { return rows.at(r).at(c); };
    return g;
}

} // namespace

TEST(GridPrint, ThreeColumnsInOneTableWithColoursKeptAsGiven) {
    RGridPrint g = grid({{"h0", "h1", "h2"}, {"a0", "", "a2"}, {"b0", "b1", ""}});
    // The colour text carries no "#": "#FF0000" becomes "FF0000".
    g.FixedColor = GridColorText(ParseColor(QStringLiteral("#FF0000")));
    g.OddColor = GridColorText(ParseColor(QStringLiteral("#cccccc")));
    EXPECT_EQ(g.FixedColor, QStringLiteral("FF0000"));
    EXPECT_EQ(printed(g), golden("print_3_columns.htm"));
}

TEST(GridPrint, EightColumnsThreePerTableRepeatColumnZero) {
    RGridPrint g = grid({{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"},
                         {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}});
    // Column 0 doesn't count towards the three. The other seven columns are cut into 1-3, 4-6 and
    // 7, so with column 0 repeated the tables have 4, 4 and 2 columns.
    g.ColsPerTable = 3;
    g.StripesByRows = false;
    // The "$" form has blue first, but with only the green byte set it reads the same in both
    // orders.
    g.EvenColor = GridColorText(ParseColor(QStringLiteral("$00FF00")));
    EXPECT_EQ(printed(g), golden("print_8_columns.htm"));
}

TEST(GridPrint, TablesCutFromColumnOne) {
    // perTable counts the columns beside column 0. With 5 columns and 3 per table, the first table
    // holds column 0 and columns 1-3, which makes 4, and the second holds columns 0 and 4, which
    // makes 2.
    struct Case {
        int cols, perTable;
        QList<int> tableWidths; // columns per table, column 0 included
    } cases[] = {
        {1, 0, {1}},    // column 0 alone still prints
        {1, 3, {1}},    //
        {2, 0, {2}},    //
        {4, 3, {4}},    // exactly one full table
        {5, 3, {4, 2}}, //
        {8, 1, {2, 2, 2, 2, 2, 2, 2}},
        {0, 0, {}}, // nothing to print
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " columns, " << c.perTable << " per table");
        // No Cell function is assigned, since only the number of cells matters here; the page has
        // to come out without one.
        RGridPrint g;
        g.Rows = 1;
        g.Cols = c.cols;
        g.ColsPerTable = c.perTable;
        const QStringList page = GridPrintPage(g);
        QList<int> widths;
        int cells = 0;
        for (const QString& line : page) {
            // Cells are counted by the exact start of their line, five spaces included, so this
            // relies on each cell starting its own line. A change of indent in the printed page
            // makes every count 0.
            if (line.startsWith(QStringLiteral("     <td")))
                ++cells;
            // This line closes a table: the cells counted since the last one are its width, as
            // there is just one row.
            if (line == QStringLiteral("</table><p>")) {
                widths << cells;
                cells = 0;
            }
        }
        EXPECT_EQ(widths, c.tableWidths);
    }
}

TEST(GridColor, SixUpperCaseDigitsRedFirst) {
    EXPECT_EQ(GridColorText(std::nullopt), QString());
    // In the "$" form the lowest byte is red, so $0000FF is pure red and its FF comes first in the
    // text.
    EXPECT_EQ(GridColorText(ParseColor(QStringLiteral("$0000FF"))), QStringLiteral("FF0000"));
    EXPECT_EQ(GridColorText(ParseColor(QStringLiteral("#0a0b0c"))), QStringLiteral("0A0B0C"));
    // A system colour's top byte is not part of the colour.
    EXPECT_EQ(GridColorText(TColor(0x80000005)), QStringLiteral("050000"));
}

TEST(TableFile, SizeLineAndCells) {
    // A size line "rows#cols" is followed by one line per cell, row by row. "2#2" needs 4 cells:
    // three are too few, while "1#2" needs 2 and ignores a third. "100001#0" is refused though it
    // would hold no cells, so a count has a limit of its own beside the one on the product.
    struct Case {
        QStringList lines;
        TTableRead result;
        int rows, cols;
        QStringList cells;
    } cases[] = {
        {{}, TTableRead::Empty, 0, 0, {}},
        {{"2#2", "a", "b", "c"}, TTableRead::TooFew, 0, 0, {}},
        {{"2#2", "a", "b", "c", "d"}, TTableRead::Ok, 2, 2, {"a", "b", "c", "d"}},
        {{"1#2", "a", "b", "extra"}, TTableRead::Ok, 1, 2, {"a", "b"}},
        {{"#"}, TTableRead::Ok, 0, 0, {}},
        {{"3"}, TTableRead::Ok, 3, 0, {}}, // no "#": no columns
        {{"1#"}, TTableRead::Ok, 1, 0, {}},
        {{" 1#1", ""}, TTableRead::Ok, 1, 1, {""}},
        {{"-1#2"}, TTableRead::BadSize, 0, 0, {}},
        {{"2#-3"}, TTableRead::BadSize, 0, 0, {}},
        {{"100000#100000", "a"}, TTableRead::BadSize, 0, 0, {}},
        {{"100001#0"}, TTableRead::BadSize, 0, 0, {}},
        {{"2147483647#2147483647"}, TTableRead::BadSize, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        // A fresh table for each case: the zero sizes expected after a failed read show that
        // nothing was stored in it.
        RTable t;
        QString error;
        EXPECT_EQ(ReadTableLines(c.lines, t, error), c.result);
        EXPECT_EQ(t.Rows, c.rows);
        EXPECT_EQ(t.Cols, c.cols);
        EXPECT_EQ(t.Cells, c.cells);
        // Only an impossible size gives an error text. A file that is empty or too short is told
        // by the result alone.
        EXPECT_EQ(error.isEmpty(), c.result != TTableRead::BadSize);
    }
    RTable t;
    QString error;
    // A count that isn't a number throws instead of returning BadSize, on either side of the "#",
    // so callers have to handle both ways of failing.
    EXPECT_THROW(ReadTableLines({"x#2"}, t, error), EConvertError);
    EXPECT_THROW(ReadTableLines({"2#2x"}, t, error), EConvertError);
}

TEST(GridHtml, TableFileOfThreeCellsLeavesTheTableOfFourFillsIt) {
    DialogRecorder dialogs;
    TGridHtml g;
    g.LoadTable({"2#2", "a", "b", "c"});
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.BuildHtml(), QString());
    g.LoadTable({"2#2", "a", "b", "c", "d"});
    EXPECT_EQ(lf(g.BuildHtml()), golden("grid_2x2.htm"));
    // A later file that is too short leaves the table as it was.
    g.LoadTable({"3#3", "x"});
    EXPECT_EQ(lf(g.BuildHtml()), golden("grid_2x2.htm"));
    // A file that is too short is passed over silently, unlike one with an impossible size.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(GridHtml, WidthsEmptyCellsAndNoHeight) {
    TGridHtml g;
    g.FirstColWidth = 100;
    g.ColWidth = 50;
    // A negative height leaves the attribute out, whereas 0 would write 100%.
    g.TableHeight = -1;
    g.LoadTable({"2#3", "a", "", "c", "d", "e", ""});
    EXPECT_EQ(lf(g.BuildHtml()), golden("grid_widths.htm"));
}

TEST(GridHtml, ShrinkingTheRowCountKeepsTheFirstRows) {
    TGridHtml g;
    g.TableWidth = 300;
    g.TableHeight = 40;
    g.CellSpacing = 0;
    g.StripesByRows = false;
    g.LoadTable({"5#1", "r0", "r1", "r2", "r3", "r4"});
    // Shrinking from 5 rows to 3 drops r3 and r4 from the end.
    ASSERT_TRUE(g.SetRowCount(3));
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(lf(g.BuildHtml()), golden("grid_shrunk.htm"));
}

TEST(GridHtml, TableAttributes) {
    // Every case has two columns. An explicit table width wins; at 0 the width comes from the
    // columns, so ColWidth 40 gives 2 x 40 = 80, and with no column widths either it is 100%. A
    // negative size leaves its attribute out.
    struct Case {
        int firstWidth, colWidth, tableWidth, tableHeight;
        const char* line;
    } cases[] = {
        {0, 0, 0, 0,
         R"(<table width="100%" height="100%" border="0" cellpadding="5" cellspacing="1">)"},
        {0, 40, 0, 0,
         R"(<table width="80" height="100%" border="0" cellpadding="5" cellspacing="1">)"},
        {0, 0, 350, 120,
         R"(<table width="350" height="120" border="0" cellpadding="5" cellspacing="1">)"},
        {0, 0, -1, -1, R"(<table border="0" cellpadding="5" cellspacing="1">)"},
        {30, 0, 0, 0,
         R"(<table width="30" height="100%" border="0" cellpadding="5" cellspacing="1">)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TGridHtml g;
        g.FirstColWidth = c.firstWidth;
        g.ColWidth = c.colWidth;
        g.TableWidth = c.tableWidth;
        g.TableHeight = c.tableHeight;
        g.LoadTable({"1#2", "x", "y"});
        // Only the first line, the opening table tag, is compared; the rows below it are left to
        // the golden pages.
        EXPECT_EQ(g.BuildHtml().section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(c.line));
    }
}

TEST(GridHtml, CountsKeepEveryRowAsLongAsTheColumns) {
    DialogRecorder dialogs;
    TGridHtml g;
    ASSERT_TRUE(g.SetColCount(2)); // before any row: rows made later get the columns
    ASSERT_TRUE(g.SetRowCount(2));
    ASSERT_NE(g.RowCells(1), nullptr);
    // A cell made by a change of size holds one space, not an empty text.
    EXPECT_EQ(*g.RowCells(1), (QStringList{" ", " "}));
    ASSERT_TRUE(g.SetColCount(1));
    EXPECT_EQ(*g.RowCells(0), (QStringList{" "}));
    EXPECT_TRUE(g.BuildHtml().contains(QStringLiteral("<td bgcolor=\"#CCCCCC\"> </td>")));
    // Refused sizes change nothing and say so.
    EXPECT_FALSE(g.SetRowCount(-1));
    EXPECT_FALSE(g.SetColCount(kMaxTableCols + 1));
    // 50,000 rows pass with one column. It is the product with the 100 columns asked for next that
    // is refused.
    ASSERT_TRUE(g.SetRowCount(50000));
    EXPECT_FALSE(g.SetColCount(100)); // 5,000,000 cells
    ASSERT_TRUE(g.SetRowCount(2));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.ColCount(), 1);
    // One message for each of the three refusals, and none for the sizes accepted between them.
    ASSERT_EQ(dialogs.texts().size(), 3);
    // The message shows the size asked for, rows first: -1 rows with the 1 column the table has.
    EXPECT_TRUE(dialogs.texts().at(0).startsWith(QStringLiteral("Неверный размер таблицы: -1#1")));
}

TEST(GridHtml, RowOutsideTheTableIsReported) {
    DialogRecorder dialogs;
    TGridHtml g;
    g.LoadTable({"2#3", "a", "b", "c", "d", "e", "f"});
    // Rows count from 0, so 2 is the first one past the end. The caller gets a null pointer as
    // well as the message and must check for it.
    EXPECT_EQ(g.RowCells(2), nullptr);
    EXPECT_EQ(g.RowCells(-1), nullptr);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Ошибка при обращение к таблице.\r\nСтрока: 2. Размер таблицы: 2,3",
                           "Ошибка при обращение к таблице.\r\nСтрока: -1. Размер таблицы: 2,3"}));
}

TEST(GridHtml, ImpossibleSizeLineIsReportedWithoutAllocating) {
    DialogRecorder dialogs;
    TGridHtml g;
    g.LoadTable({"1#1", "kept"});
    g.LoadTable({"100000#100000", "a", "b"}, QStringLiteral("content\\big.txt"));
    g.LoadTable({"-2#3"}, QStringLiteral("content\\neg.txt"));
    // Both refused files leave the earlier table in place, its size and its cell.
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(*g.RowCells(0), (QStringList{"kept"}));
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(
        dialogs.texts().at(0).startsWith(QStringLiteral("Неверный размер таблицы: 100000#100000")));
    // The file name given to LoadTable ends the message on a line of its own, so the reader can
    // tell which file is at fault.
    EXPECT_TRUE(dialogs.texts().at(0).endsWith(QStringLiteral("\r\ncontent\\big.txt")));
    EXPECT_TRUE(dialogs.texts().at(1).endsWith(QStringLiteral("\r\ncontent\\neg.txt")));
}
