// The string grid (type grid): its fonts, colours and widths, a table file for its cells,
// and its print (grid_print): the cells as HTML tables in the print preview.
#include "engine/kinds/skGridKind.h"

#include "archive/gPack.h"
#include "controls/skControl.h"
#include "controls/skGrid.h"
#include "controls/uCourseMessage.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/uGridHtml.h"
#include "html/uHtmlViewer.h"
#include "print/uPrintViewer.h"
#include "util/uDialogs.h"
#include "util/uErrors.h"
#include "util/uValues.h"

#include <memory>

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext&, QWidget* parent, const QString&) {
    auto* g = new TSkGrid(parent);
    SkCtl(g)->SetSkinObject(QStringLiteral("default"));
    return g;
}

// A table file gives the grid its size and texts; a size it cannot take is reported.
void loadTable(TSkGrid* g, const QString& name) {
    RTable t;
    QString error;
    if (ReadTableLines(LoadPackStrings(name), t, error) == TTableRead::Ok)
        g->SetTable(t.Rows, t.Cols, t.Cells);
    else if (!error.isEmpty())
        dialogs::ShowMessage(error + QStringLiteral("\r\n") + name);
}

void ownerColor(TSkGrid* g, std::optional<TColor>& slot, const QString& value) {
    slot = ParseColor(value);
    g->SetOwnerDraw(true);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* g = static_cast<TSkGrid*>(w);
    if (IsKey(key, "anchor") || IsKey(key, "action"))
        properties::ApplySharedKey(w, key, value, &g->Action);
    else if (IsKey(key, "font_fix")) {
        ParseFont(g->FixedFont, value);
        g->Restyle();
    } else if (IsKey(key, "font_cell")) {
        ParseFont(g->CellFont, value);
        g->Restyle();
    } else if (IsKey(key, "color_noteven"))
        ownerColor(g, g->OddColor, value);
    else if (IsKey(key, "color_even"))
        ownerColor(g, g->EvenColor, value);
    else if (IsKey(key, "color_fix"))
        ownerColor(g, g->FixedColor, value);
    else if (IsKey(key, "draw_line")) {
        g->StripesByRows = ParseBool(value, false);
        g->Restyle();
    } else if (IsKey(key, "width_fix"))
        g->SetFixedColWidth(StrToInt(value));
    else if (IsKey(key, "print_column"))
        g->PrintColumns = StrToInt(value);
    else if (IsKey(key, "width_cell"))
        g->SetCellWidth(StrToInt(value));
    else if (IsKey(key, "load"))
        loadTable(g, value);
    else if (IsKey(key, "skin"))
        properties::ApplySkinObject(w, value);
}

// The printed page in a hidden viewer on the grid's parent.
THtmlViewer* printViewer(TSkGrid* g, const QStringList& page) {
    auto* viewer = new THtmlViewer(g->parentWidget() ? g->parentWidget() : g);
    viewer->hide();
    viewer->SetDefFontName(g->CellFont.font.family());
    if (g->CellFont.font.pointSize() > 0)
        viewer->SetDefFontSize(g->CellFont.font.pointSize());
    viewer->LoadStrings(page);
    return viewer;
}

} // namespace

// The grid's cells as HTML tables, shown in the print preview through a hidden viewer
// that lives as long as the preview. Over 500 columns or rows nothing is printed.
void PrintGrid(TSkGrid* g) {
    if (g->ColCount() > 500 || g->RowCount() > 500) {
        ShowCourseMessage(QStringLiteral("Слишком большая таблица"));
        return;
    }
    RGridPrint print;
    print.Rows = g->RowCount();
    print.Cols = g->ColCount();
    print.Cell = [g](int c, int r) { return g->Cell(c, r); };
    print.ColsPerTable = g->PrintColumns;
    print.FixedColor = GridColorText(g->FixedColor);
    print.EvenColor = GridColorText(g->EvenColor);
    print.OddColor = GridColorText(g->OddColor);
    print.StripesByRows = g->StripesByRows;
    const QStringList page = GridPrintPage(print);

    // The preview lays out the viewer's document once it has loaded.
    std::unique_ptr<THtmlViewer> viewer(printViewer(g, page));
    PreviewViewer(g->window(), viewer.get());
}

namespace {

void gridPrint(TCommandCall& c) {
    if (auto* g = qobject_cast<TSkGrid*>(c.Engine.Registry().FindOfKind(c.A0, TKind::Grid)))
        PrintGrid(g);
}

const TCommandRow Commands[] = {
    {"grid_print", gridPrint},
};

} // namespace

extern const TKindModule GridKind = {
    .Kind = TKind::Grid,
    .Make = make,
    .ApplyKey = applyKey,
    .Commands = Commands,
};
