// Reads the input as a table file (the grids' "rows#cols" line and their cells) as the
// grids read it, loads it into the HTML grid's table builder and builds the table and the
// printed page: a table read holds exactly rows x columns cells within the limits and the
// builder gives them back cell by cell; a refused or short file changes nothing.

#include "fuzz/FuzzSupport.h"

#include "html/uGridHtml.h"
#include "util/uCodePage.h"
#include "util/uErrors.h"
#include "util/uTextEncoding.h"
#include "util/uValues.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = TextToLines(
        coursetext::Decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
    RTable table;
    QString error;
    TTableRead read = TTableRead::Empty;
    try {
        read = ReadTableLines(lines, table, error);
    } catch (const EConvertError&) {
        return 0; // a size field that is not a number: the description's fault, reported
    }
    if (read == TTableRead::Ok) {
        if (!TableSizeAllowed(table.Rows, table.Cols) ||
            table.Cells.size() != qint64(table.Rows) * table.Cols)
            __builtin_trap();
    } else if (read == TTableRead::BadSize && error.isEmpty()) {
        __builtin_trap();
    }

    TGridHtml grid;
    // The settings from the first bytes, as keys would give them.
    if (size > 2) {
        grid.TableWidth = int(int8_t(data[0]));
        grid.ColWidth = data[1] % 4 == 0 ? 0 : data[1];
        grid.FirstColWidth = data[2] % 3 == 0 ? 0 : data[2];
        grid.StripesByRows = data[0] & 1;
    }
    grid.LoadTable(lines, QStringLiteral("table.txt"));
    const int rows = read == TTableRead::Ok ? table.Rows : 0;
    const int cols = read == TTableRead::Ok ? table.Cols : 0;
    if (grid.RowCount() != rows || grid.ColCount() != cols)
        __builtin_trap();
    for (int r = 0; r < rows; ++r) {
        const QStringList* cells = grid.RowCells(r);
        if (!cells || cells->size() != cols)
            __builtin_trap();
        for (int c = 0; c < cols; ++c)
            if (cells->at(c) != table.Cells.at(qsizetype(r) * cols + c))
                __builtin_trap();
    }
    if (grid.BuildHtml().isEmpty() != (rows == 0 || cols == 0))
        __builtin_trap();

    RGridPrint print;
    print.Rows = rows;
    print.Cols = cols;
    print.Cell = [&](int c, int r) { return table.Cells.at(qsizetype(r) * cols + c); };
    print.ColsPerTable = size > 3 ? data[3] % 5 : 0;
    print.StripesByRows = grid.StripesByRows;
    GridPrintPage(print);
    return 0;
}
