/*
 * Shows the table file's HTML: a load fills FGrid even while rendering is off, and
 * SetRenderEnabled(true) then puts the finished page into the viewer in one go.
 */
#include "html/skHtmlGrid.h"

TskHtmlGrid::TskHtmlGrid(QWidget* parent, ICourseFiles* files) : TSkHtml(parent, files) {
    Viewer()->SetDefBackground(Qt::white);
}

void TskHtmlGrid::SetRenderEnabled(bool on) {
    FRender = on;
    RenderGrid();
}

void TskHtmlGrid::LoadGridFile(const QString& name) {
    FGrid.LoadTableFile(name);
    RenderGrid();
}

void TskHtmlGrid::RenderGrid() {
    if (!FRender)
        return;
    const QString& html = FGrid.BuildHtml();
    if (Center)
        LoadCentered(html, QStringLiteral("center"));
    else
        LoadHtmlLines({html});
}
