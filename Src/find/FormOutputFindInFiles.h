#pragma once

#include "RFindPanelBase.h"
#include "RTypes.h"
#include "ui_FormOutputFindInFiles.h"

#include <QModelIndex>
#include <cstdio>
#include <memory>

class QMenu;
class QPainter;
class RFindInFilesTableModel;
class RFindItemDelegate;
class RFindRanges;
class TFormOutputFindInFiles;

// The Find in Files panel, null until its dock is built.
extern TFormOutputFindInFiles* FormOutputFindInFiles;

// The "Find in Files" dock panel: the results of the last Find or Replace in Files, one record per file (File,
// Address, Size, Value). It owns its list, kept across documents. Activating a hit opens or selects its file,
// loads that file's hits into the document and selects the hit. Main thread only; the find thread fills the list
// meanwhile, which RFindRanges guards.
class TFormOutputFindInFiles : public RFindPanelBase, public Ui_FormOutputFindInFiles
{
    Q_OBJECT

public:
    explicit TFormOutputFindInFiles(QWidget* parent = nullptr);
    ~TFormOutputFindInFiles() override;

    static int ReadOptions(FILE* file, int version, TFormOutputFindInFiles* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputFindInFiles* panel);

    void Refresh() override;
    RFindRanges* GetFindRanges() const override { return fFindRanges.get(); }
    // 0 the panel's results list, 1 its counting list, made on first use.
    RFindRanges* GetFindInFilesRanges(int countOnly);
    // Enter and double-click pass focusDocument 1, Ctrl+Return 0 (the focus stays in the grid).
    void ActivateFindInFilesItem(const QModelIndex& index, int focusDocument);

    void ConfigureContextMenu() override;

    void on_ActionClear_triggered();
    void on_ActionExportCSV_triggered();
    void on_ActionImport_triggered();
    void on_ActionFindEnterShortcut_triggered();
    void on_SplitterFindInFiles_splitterMoved(int, int) { OnSplitterMoved(); }
    void on_PaintBoxFindInFiles_paint(QWidget* box, QPainter* painter);
    void on_GridFindInFiles_customContextMenuRequested(const QPoint& point) { PopupContextMenu(point); }
    void on_GridFindInFiles_OnMouseDown(QPoint point) { FindGridMouseDown(point); }
    void on_GridFindInFiles_OnToggleOpen(int open) { OnToggleOpen(open); }
    void On_GridFindInFiles_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void On_GridFindInFiles_activated(const QModelIndex& index);
    void On_GridFindInFiles_focusIn(Qt::FocusReason reason);

    int fColumnWidths[4] = {140, 100, 100, 600};
    int fColumnFormats[4] = {2, 2, 2, -1};

protected:
    // By the list's text mode: the text type for results read with their lines, else the hex one.
    bool UsesTextAddress() const override;

private:
    std::unique_ptr<RFindRanges> fFindRanges;
    std::unique_ptr<RFindRanges> fCountRanges;
    RFindInFilesTableModel* fModel = nullptr;
    RFindItemDelegate* fDelegate = nullptr;
};
