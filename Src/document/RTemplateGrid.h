#pragma once

#include "RTypes.h"

class QAction;
class QFont;
class QMenu;
class QPalette;
class QWidget;
class RCompile;
class RTableView;
class TFormEdit;

// The template results grid of a document as the document uses it. The results layer, which sits above this one,
// installs a factory that makes its grid; without one the document shows a plain table with one empty row.
// Main thread only.
class RTemplateGrid
{
public:
    virtual ~RTemplateGrid() = default;

    // The grid's widget; it lives inside the document's template panel, which owns it.
    virtual RTableView* GetView() = 0;
    // The options that all document grids share: count column widths and format words, the start-address mode,
    // the select-by-cells and mouse-wheel-selects switches.
    virtual void AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                               int* mouseWheelSelects) = 0;
    // Shows the row list viewIndex (1 the document's grid, 0 the panels) of compile (none for null) for document.
    virtual void Attach(TFormEdit* document, RCompile* compile, int viewIndex) = 0;
    virtual void Refresh() = 0;
    virtual void UpdateTemplateResults(int rebuild, QWidget* source) = 0;
    virtual void SetGridFont(const QFont& font) = 0;
    virtual void SetGridPalette(const QPalette& palette) = 0;
    virtual void SetGridLines(int show) = 0;
    // Selects the variable at the file position (and sub-position); with focus the grid takes the keyboard focus.
    // 0 found, -1 none there; a grid without variables has none.
    virtual int JumpToTemplateVariable(Rint64 position, int subPos, int focus) = 0;
    // Selects a row known from navigation history: 1 when it was taken as it stands, else the result of
    // JumpToTemplateVariable at position (-1 for a row outside the list and position -1).
    virtual int JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal) = 0;
    // Around a run that adds rows: a grid whose current row was the last stays on the last row.
    virtual void RecordIsAtLastLine() = 0;
    virtual void RestoreIsAtLastLine() = 0;
    // The grid's part of the document's right-click menu: its variable entries, added once, and their states, set
    // before each showing; and the two commands the document places itself, null where a grid has none.
    virtual void CreateVariablesContextMenu(QMenu* menu) = 0;
    virtual void ConfigureContextMenu() = 0;
    virtual QAction* GetShowLocalVariablesAction() = 0;
    virtual QAction* GetClearAction() = 0;
};

// Makes a grid whose widget is a child of parent; the caller owns the returned object, parent the widget.
using RTemplateGridFactory = RTemplateGrid* (*)(QWidget* parent);
void R_SetTemplateGridFactory(RTemplateGridFactory factory);
RTemplateGridFactory R_GetTemplateGridFactory();
