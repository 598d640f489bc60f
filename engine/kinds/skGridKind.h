#pragma once
// The string grid kind (type grid) and its print, the command grid_print (skGridKind.cpp).

class TSkGrid;

// Over 500 columns or rows: "Слишком большая таблица" in the course message window and
// nothing else. Otherwise the grid's cells as HTML tables (html/uGridHtml.h:
// GridPrintPage) go to the print preview through a hidden viewer on the grid's parent,
// which is freed when the preview closes.
void PrintGrid(TSkGrid* grid);
