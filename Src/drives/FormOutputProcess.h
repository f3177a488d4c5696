#pragma once

#include "RResultPanel.h"
#include "RTypes.h"
#include "ui_FormOutputProcess.h"

#include <cstdio>

class QDockWidget;
class QMenu;
class QPainter;
class RConfig;
class RProcess;
class RProcessTableModel;
class TFormOutputProcess;

// The Process panel, created with the main window's docks; null before and after.
extern TFormOutputProcess* FormOutputProcess;

// The "Process" dock panel: the heaps of the active process document in a grid and as a bar, following the
// editor's cursor; picking a heap selects its bytes. Main thread only.
class TFormOutputProcess : public RResultPanel, public Ui_FormOutputProcess
{
    Q_OBJECT

public:
    explicit TFormOutputProcess(QWidget* parent = nullptr);
    ~TFormOutputProcess() override;

    void Initialize();
    void ApplyFonts();
    void ApplyColors();
    void Refresh() override;
    void FocusGrid();
    // The process of the active document; null when it shows no process.
    RProcess* GetCurrentProcess() const;
    QString GetProcessCell(int column, int row) const;
    // Makes the heap holding the position the current row, while the panel shows a process document.
    void UpdateProcessPositionIfVisible(Rint64 position);
    void UpdateProcessPosition(Rint64 position);
    // The heap bar of a box width by height pixels.
    void PaintHeapBar(QPainter* painter, int width, int height);

    static int ReadOptions(FILE* file, int version, TFormOutputProcess* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputProcess* panel);
    // Start-up: puts the panel into its dock, which deletes it with itself, and registers its and the Open Process
    // dialog's option blocks.
    static void CreateInDock(QDockWidget* dock, RConfig& config);

    int barWidth = 33;
    int columnWidths[7] = {89, 72, 72, 148, 68, 51, 148};
    // Per column: 2 hex, 1 decimal, -1 none; only the first three change.
    int columnFormats[7] = {2, 2, 2, -1, -1, -1, -1};
    int moving = 0;
    int selectBy = 0;
    int wheelSelects = 0;

    void CreateContextMenu();
    void ConfigureContextMenu();
    QMenu* GetContextMenu() const { return contextMenu; }
    QMenu* GetDisplayFormatMenu() const { return displayFormatMenu; }

    void On_GridProcess_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_GridProcess_activated(const QModelIndex& index);
    void On_GridProcess_focusIn();
    void on_PaintBoxProcess_paint(QWidget* box, QPainter* painter);
    void on_SplitterProcess_splitterMoved(int pos, int index);
    void on_GridProcess_customContextMenuRequested(const QPoint& point);
    void On_Header_customContextMenuRequested(const QPoint& point);
    void on_ActionAllowDocking_triggered(bool checked);
    void on_ActionExportCSV_triggered();

private:
    void SetColumnFormat(int column, int format);
    void SelectCurrentHeap(int row);

    RProcessTableModel* fModel = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* displayFormatMenu = nullptr;
};
