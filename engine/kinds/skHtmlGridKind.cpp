// The HTML grid (type html_grid): a table file shown as an HTML table. Rendering is held
// while the section's keys apply, so the table is built once with all of them.
#include "controls/skControl.h"
#include "engine/skKinds.h"
#include "engine/skProperties.h"
#include "engine/skWindowContext.h"
#include "html/skHtmlGrid.h"
#include "util/uErrors.h"
#include "util/uValues.h"

using properties::IsKey;

namespace {

QWidget* make(TSkWindowContext& e, QWidget* parent, const QString&) {
    // The parent given here owns the grid, as with any Qt child widget, so nothing in this kind
    // deletes it.
    auto* g = new TskHtmlGrid(parent);
    // Links in cells run like those of any html view.
    g->OnAction = [&e](const RHelpAction& a) { e.RunAction(a); };
    // Held from here until renderNow, the one place in this kind that turns rendering back on;
    // without that step the table would stay unrendered.
    g->SetRenderEnabled(false);
    g->show();
    return g;
}

// Runs as the kind's Prepare step and ends the hold that make began, once the keys have filled in
// the table's settings.
void renderNow(TSkWindowContext&, QWidget* w) {
    static_cast<TskHtmlGrid*>(w)->SetRenderEnabled(true);
}

void applyKey(TSkWindowContext&, QWidget* w, const QString& key, const QString& value) {
    auto* g = static_cast<TskHtmlGrid*>(w);
    // A reference into the widget: the assignments below change the grid's own settings, and a
    // copy would lose them.
    TGridHtml& t = g->Grid();
    if (IsKey(key, "anchor"))
        properties::ApplySharedKey(w, key, value, nullptr);
    else if (IsKey(key, "width_table"))
        t.TableWidth = StrToInt(value);
    else if (IsKey(key, "height_table"))
        t.TableHeight = StrToInt(value);
    else if (IsKey(key, "line"))
        t.SetRowCount(StrToInt(value));
    else if (IsKey(key, "row"))
        t.SetColCount(StrToInt(value));
    else if (IsKey(key, "size_bordur"))
        t.CellSpacing = StrToInt(value);
    else if (IsKey(key, "width_one_row"))
        t.FirstColWidth = StrToInt(value);
    else if (IsKey(key, "width_row"))
        t.ColWidth = StrToInt(value);
    else if (IsKey(key, "center"))
        g->Center = ParseBool(value, false);
    else if (IsKey(key, "load"))
        g->LoadGridFile(value);
    else if (IsKey(key, "color_bordur"))
        t.BorderColor = value;
    else if (IsKey(key, "color_even"))
        t.EvenColor = value;
    else if (IsKey(key, "color_noteven"))
        t.OddColor = value;
    else if (IsKey(key, "color_line"))
        t.StripesByRows = ParseBool(value, true);
    else if (IsKey(key, "font_name"))
        g->Viewer()->SetDefFontName(value);
    else if (IsKey(key, "font_size"))
        g->Viewer()->SetDefFontSize(StrToInt(value));
}

} // namespace

// The extern is required: a const at namespace scope is otherwise local to its file and could not
// be linked from another.
extern const TKindModule HtmlGridKind = {
    .Kind = TKind::HtmlGrid,
    .Make = make,
    .Prepare = renderNow,
    .ApplyKey = applyKey,
};
