#pragma once

#include <cstdio>
#include <span>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class RTableView;

// One formatted column in a grid panel's "Column &Display Format" menu: its submenu's title and the panel's Hex and
// Decimal actions, checked from the column's format (2 hex, 1 decimal).
struct RFormatColumnActions
{
    const char* title;
    QAction* hex;
    QAction* decimal;
};

// What the result panels over one grid (checksum, histogram, compare, process) share beyond RResultPanel: the
// middle and the end of their context menu, and the column lists and select flags of their options record. Each
// panel keeps its own entries and its record's own fields around these. Main thread only.
class RGridPanel
{
public:
    // Adds the grid's copy entries, exportCSV and the "Column &Display Format" submenu (a submenu per column, then
    // the grid's select-by menu) to menu. Returns the format submenu, which the header's context menu shows alone.
    static QMenu* AddGridEntries(QMenu* menu, RTableView* grid, QAction* exportCSV,
                                 std::span<const RFormatColumnActions> columns);
    // The menu's end: a separator, clear (when the panel has one) with a separator, then allowDocking.
    static void AddClosingEntries(QMenu* menu, QAction* clear, QAction* allowDocking);
    // Before each showing: the grid's copy and select-by entries, each column's checks from formats[i] and the
    // docking check.
    static void ConfigureEntries(QWidget* panel, RTableView* grid, std::span<const RFormatColumnActions> columns,
                                 const int* formats, QAction* allowDocking);
    // The format submenu shown under the grid's header at point (header coordinates).
    static void PopupUnderHeader(RTableView* grid, QMenu* formatMenu, const QPoint& point);

    // The record's column lists: the count, that many widths and, when formats is given, as many formats. The
    // reader keeps the first `columns` values of each list and drops the rest; a negative count is none. False on
    // a short record.
    static bool WriteColumnLists(FILE* file, int columns, const int* widths, const int* formats);
    static bool ReadColumnLists(FILE* file, int columns, int* widths, int* formats);
    // The record's select-by mode and wheel flag, each present from the version that brought it; the reader leaves
    // a flag the record lacks as it was given, and turns every value but 1 into 0.
    static bool WriteSelectFlags(FILE* file, int selectBy, int wheel);
    static bool ReadSelectFlags(FILE* file, int version, int* selectBy, int* wheel);
};
