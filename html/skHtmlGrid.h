#pragma once
// The HTML grid (type html_grid): an html view that shows a table read from a table file,
// built as HTML by its TGridHtml (html/uGridHtml.h).
//
// The engine switches rendering off while it applies the section's keys and on after
// them, so the table is shown once with every key in effect.

#include "html/skHTML.h"
#include "html/uGridHtml.h"

class TskHtmlGrid : public TSkHtml {
    Q_OBJECT
public:
    explicit TskHtmlGrid(QWidget* parent = nullptr, ICourseFiles* files = nullptr);

    TGridHtml& Grid() { return FGrid; }
    bool Center = false;
    bool RenderEnabled() const { return FRender; }
    // Stores the flag and renders (nothing while it is off).
    void SetRenderEnabled(bool on);
    // The table file through the virtual file access, then RenderGrid.
    void LoadGridFile(const QString& name);
    // The table's HTML into the viewer: centred in the view when Center is set.
    void RenderGrid();

private:
    TGridHtml FGrid;
    bool FRender = true;
};
