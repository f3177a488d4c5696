#pragma once

#include "RFindPanelBase.h"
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
class TFormOutputFind : public RFindPanelBase, public Ui_FormOutputFind
{
    Q_OBJECT

public:
    explicit TFormOutputFind(QWidget* parent = nullptr);
    ~TFormOutputFind() override;

    // The option block; the reader also consumes a block when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormOutputFind* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputFind* panel);

    // Rebuilds the grid from the list and titles the dock "Find Results" or "Replace Results".
    void Refresh() override;
    // The active document's results, or null.
    RFindRanges* GetFindRanges() const override;
    RFindRecord* GetCurrentFindRecord() const;
    // Makes the hit at the file position the current row, leaving the document alone.
    void UpdateFindPosition(Rint64 position);
    void UpdateFindPositionIfVisible(Rint64 position);
    void ShowIndexInStatusBar();
    void SaveFindScrollState();
    void RestoreFindScrollState();

    // Cell texts of both panels (kind 1 Find Results, 2 Find in Files, whose columns are shifted right by the File
    // column); fullText gives the text for copying and export.
    static QString GetFindCell(RFindRanges* ranges, int column, int row, int kind, int fullText);
    static QVariant GetFindCellEncoded(RFindRanges* ranges, int column, int row, int kind);
    // The strip of both panels: a bar for the file with a mark for the hits of the row's record and the row's hit
    // highlighted; at most about 100 hits are visited.
    static void PaintFindRanges(QWidget* widget, QPainter* painter, int kind, int row, RFindRanges* ranges);

    void ConfigureContextMenu() override;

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
    void on_SplitterFind_splitterMoved(int, int) { OnSplitterMoved(); }
    void on_PaintBoxFind_paint(QWidget* box, QPainter* painter);
    void on_GridFind_customContextMenuRequested(const QPoint& point) { PopupContextMenu(point); }
    void on_GridFind_OnMouseDown(QPoint point) { FindGridMouseDown(point); }
    void on_GridFind_OnToggleOpen(int open) { OnToggleOpen(open); }
    void On_GridFind_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_GridFind_activated(const QModelIndex& index);
    void On_GridFind_focusIn(Qt::FocusReason reason);

    int fColumnWidths[3] = {100, 100, 600};
    int fColumnFormats[3] = {2, 2, -1};

protected:
    // The hex type with a hex document or none, else the text one.
    bool UsesTextAddress() const override;

private:
    void RefreshGrid();

    // Set while DeleteLines walks the hits: the grid then keeps the header rows it showed at the start.
    bool fDeferRefresh = false;

    RFindTableModel* fModel = nullptr;
    RFindItemDelegate* fDelegate = nullptr;
};
