#pragma once

#include <QWidget>
#include <cstdio>

class RTableView;

// The frame every dock result panel shares: Esc hides the panel's dock, refreshes happen only while the panel is
// visible, "Allow Docking" floats the dock, and CSV exports go through the main window. A panel derives from this
// and its generated form, and implements Refresh. Main thread only.
//
// To add one: derive, build the form in the constructor, implement Refresh (rebuild from the active document),
// connect the form's "Allow &Docking" action to SetAllowDocking and its "&Export CSV..." to ExportCSV.
class RResultPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RResultPanel(QWidget* parent = nullptr);

    virtual void Refresh() = 0;
    void RefreshIfVisible();
    // Allowed: every dock area; refused: the dock floats and docks nowhere.
    void SetAllowDocking(bool allow);
    // -90 when cancelled or when no main window is there to ask.
    int ExportCSV(const QString& baseName, RTableView* table);

    // The options record of a panel over a results grid: the dock status, the column count, the widths and formats
    // and three options. The reader reads up to the formats (a record of more columns than columns reads without
    // overflow); what follows depends on the record's version and is the panel's. Null panel: the dock status is
    // read and dropped, written as none. False on a short or damaged record.
    static bool WriteGridOptions(FILE* file, QWidget* panel, int columns, const int* widths, const int* formats,
                                 int startAddresses, int selectByCells, int wheel);
    static bool ReadGridColumns(FILE* file, QWidget* panel, int columns, int* widths, int* formats);
    // The options record of a panel over a plain list: the dock status, the column count and the widths. The
    // reader keeps the widths of the columns it has and skips the rest; a count the stream cannot hold is refused
    // before anything is read past it. Null panel: as for the grid record.
    static bool WriteColumnWidths(FILE* file, QWidget* panel, int columns, const int* widths);
    static bool ReadColumnWidths(FILE* file, QWidget* panel, int columns, int* widths);
    // A panel's place in one document's rows: both scroll values and the current cell (-1 when none).
    static void SaveGridPlace(const RTableView* grid, int& scrollX, int& scrollY, int& row, int& column);
    static void RestoreGridPlace(RTableView* grid, int scrollX, int scrollY, int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
