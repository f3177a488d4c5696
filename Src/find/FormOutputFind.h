#pragma once

#include "RResultPanel.h"
#include "RTypes.h"
#include "ui_FormOutputFind.h"

#include <QModelIndex>
#include <QVariant>
#include <cstdio>

class QMenu;
class QPainter;
class RFindItemDelegate;
class RFindRanges;
class RFindRecord;
class RFindTableModel;
class TFormOutputFind;

// The Find Results panel, null until its dock is built.
extern TFormOutputFind* FormOutputFind;

// The "Find Results" dock panel: the active document's find or replace results as one header row per record and
// its hit rows (Address, Size, Value), with a strip that shows where the hits lie in the file. It holds no results
// of its own. Moving through the rows selects each hit in the document; the document's cursor moves the current
// row. The cell texts and the strip painter serve the Find in Files panel too (panel kind 2). Main thread only;
// the find thread may add to the list meanwhile, which RFindRanges guards.
class TFormOutputFind : public RResultPanel, public Ui_FormOutputFind
{
    Q_OBJECT

public:
    explicit TFormOutputFind(QWidget* parent = nullptr);
    ~TFormOutputFind() override;

    void Initialize();
    void ApplyFonts();
    void ApplyColors();
    // The option block; the reader also consumes a block when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormOutputFind* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputFind* panel);

    // Rebuilds the grid from the list and titles the dock "Find Results" or "Replace Results".
    void Refresh() override;
    void FocusGrid();
    // The active document's results, or null.
    RFindRanges* GetFindRanges() const;
    RFindRecord* GetCurrentFindRecord() const;
    // Makes the hit at the file position the current row, leaving the document alone.
    void UpdateFindPosition(Rint64 position);
    void UpdateFindPositionIfVisible(Rint64 position);
    void ShowIndexInStatusBar();
    void SaveFindScrollState();
    void RestoreFindScrollState();
    void ToggleFindResultsOpen(int row);
    void ExpandRanges(int open);
    void FindGridMouseDown(const QPoint& point);
    void SetAddressType(int type);
    // The address type in force: the hex one with a hex document or none, else the text one.
    int GetAddressType() const;

    // Cell texts of both panels (kind 1 Find Results, 2 Find in Files, whose columns are shifted right by the File
    // column); fullText gives the text for copying and export.
    static QString GetFindCell(RFindRanges* ranges, int column, int row, int kind, int fullText);
    static QVariant GetFindCellEncoded(RFindRanges* ranges, int column, int row, int kind);
    // The strip of both panels: a bar for the file with a mark for the hits of the row's record and the row's hit
    // highlighted; at most about 100 hits are visited.
    static void PaintFindRanges(QWidget* widget, QPainter* painter, int kind, int row, RFindRanges* ranges);

    void CreateContextMenu();
    void ConfigureContextMenu();
    QMenu* GetContextMenu() const { return fContextMenu; }
    QMenu* GetFormatMenu() const { return fFormatMenu; }

    // Deletes the lines of the active document that hold a hit of the current row's record (mode 1) or every
    // other line (mode 0), as one undo step. 0 when it ran, -1 when it did not start.
    int DeleteLines(int mode);
    void on_ActionDeleteLinesWithMatches_triggered();
    void on_ActionDeleteLinesWithoutMatches_triggered();
    // A char-array bookmark over every hit of the current row's record.
    void on_ActionBookmarkAllMatches_triggered();

    void on_ActionClear_triggered();
    void on_ActionExportCSV_triggered();
    void on_ActionImport_triggered();
    void on_ActionAllowDocking_triggered(bool checked);
    void on_ActionExpandAll_triggered() { ExpandRanges(1); }
    void on_ActionShrinkAll_triggered() { ExpandRanges(0); }
    void on_ActionDisplayFormatSizeHex_triggered();
    void on_ActionDisplayFormatSizeDecimal_triggered();
    void on_ActionShowSizeColumn_triggered(bool checked);
    void on_SplitterFind_splitterMoved(int pos, int index);
    void on_PaintBoxFind_paint(QWidget* box, QPainter* painter);
    void on_GridFind_customContextMenuRequested(const QPoint& point);
    void on_GridFind_OnMouseDown(QPoint point);
    void on_GridFind_OnToggleOpen(int open);
    void On_GridFind_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_GridFind_activated(const QModelIndex& index);
    void On_GridFind_focusIn(Qt::FocusReason reason);
    void On_Header_customContextMenuRequested(const QPoint& point);

    int fUpdating = 0;
    int fSplitterWidth = 33;
    int fColumnWidths[3] = {100, 100, 600};
    int fColumnFormats[3] = {2, 2, -1};
    int fShowSizeColumn = 0;
    int fAddressTypeText = 4;
    int fAddressTypeHex = 0;
    int fSelectBy = 0;
    int fWheelSelects = 0;

private:
    void RefreshGrid();

    // Set while DeleteLines walks the hits: the grid then keeps the header rows it showed at the start.
    bool fDeferRefresh = false;

    QMenu* fContextMenu = nullptr;
    QMenu* fFormatMenu = nullptr;
    RFindTableModel* fModel = nullptr;
    RFindItemDelegate* fDelegate = nullptr;
};

// Shared by both panels: the address actions in menu order with their address types, and the option block's
// reader and writer over one panel's fields.
namespace RFindPanels {

inline constexpr int kAddressTypes[9] = {0, 1, 2, 3, 4, 5, 6, 8, 9};

struct Options
{
    int* splitterWidth;
    int* widths;
    int* formats;
    int columns;
    int* showSizeColumn;
    int* addressTypeText;
    int* addressTypeHex;
    int* selectBy;
    int* wheelSelects;
};

// Reads a block written from version firstVersion on (older files hold none); a panel of null consumes it.
int ReadOptions(FILE* file, int version, int firstVersion, QWidget* panel, const Options* options);
int WriteOptions(FILE* file, QWidget* panel, const Options& options);

} // namespace RFindPanels
