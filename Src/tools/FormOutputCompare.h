#pragma once

#include "RResultPanel.h"
#include "RTypes.h"
#include "ui_FormOutputCompare.h"

#include <QString>
#include <cstdio>

class QAction;
class QMenu;
class QPainter;
class RCompare;
class RCompareTableModel;
class TFormEdit;
class TFormOutputCompare;

// The compare results panel, created with the main window's docks; null before and after.
extern TFormOutputCompare* FormOutputCompare;

// The "Compare" dock panel: the active document's comparison as an overview bar of both files, a title with their
// names and a sortable grid with one row per record. Selecting a row selects its bytes in both documents, moving
// the cursor selects the row, and the panel steps through the differences and copies one into file A or B. It
// never owns a comparison. Main thread only; the records are read without their lock while painting.
class TFormOutputCompare : public RResultPanel, public Ui_FormOutputCompare
{
    Q_OBJECT

public:
    explicit TFormOutputCompare(QWidget* parent = nullptr);
    ~TFormOutputCompare() override;

    void Initialize();
    void ApplyFonts();
    void ApplyColors();
    void Refresh() override;
    void FocusGrid();
    // The main window's four compare actions: the buttons carry them and the grid takes their shortcuts.
    void SetCompareActions(QAction* next, QAction* previous, QAction* mergeLeft, QAction* mergeRight);

    // direction +1 next, -1 previous.
    void NextDifference(int direction);
    // 0 copies the current difference into file A, 1 into file B.
    void MergeDifference(int side);
    void UpdateComparePosition(Rint64 position);
    void UpdateComparePositionIfVisible(Rint64 position);
    // Around a switch of the active document: the grid's place is kept in the comparison it showed.
    void SaveCompareScrollState();
    void RestoreCompareScrollState();

    // The record shown at row, or with inverse the row of a record; -1 outside.
    int GetCompareIndex(int index, int inverse) const;
    int GetRowCount() const;
    QString GetCompareCell(int column, int row) const;
    // The record kind of a row, -1 for none.
    int GetRowKind(int row) const;
    static RCompare* ActiveCompare();

    static int ReadOptions(FILE* file, int version, TFormOutputCompare* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputCompare* panel);

    int splitterWidth = 100;
    int columnWidths[5] = {100, 100, 100, 100, 100};
    // Per column: -1 not numeric, 1 decimal, 2 hex.
    int columnFormats[5] = {-1, 2, 2, 2, 2};
    int sortState = 1;
    int selectBy = 0;
    int wheelSelects = 0;

    void On_GridCompare_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_GridCompare_activated(const QModelIndex& index);
    void On_GridCompare_Refresh();
    void on_PaintBoxCompare_paint(QWidget* box, QPainter* painter);
    void on_PaintBoxCompareTitle_paint(QWidget* box, QPainter* painter);
    void on_SplitterCompare_splitterMoved(int pos, int index);
    void on_ActionExportCSV_triggered();
    void on_ActionClear_triggered();
    void on_ActionAllowDocking_triggered(bool checked);
    void on_GridCompare_customContextMenuRequested(const QPoint& point);
    void On_Header_customContextMenuRequested(const QPoint& point);
    void SetColumnFormat(int column, int format);

    QMenu* GetContextMenu() const { return contextMenu; }

private:
    void SelectRecordInDocuments(int record);
    void SetCurrentRow(int row, bool focus);
    void CreateContextMenu();
    void ConfigureContextMenu();
    bool IsReentered() const { return fReentry; }

    RCompareTableModel* fModel = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* displayFormatMenu = nullptr;
    QAction* fCompareActions[4] = {};
    bool fReentry = false;
};
