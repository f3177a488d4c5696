#pragma once

#include "RResultPanel.h"
#include "ui_FormOutputChecksum.h"

#include <cstdio>

class QMenu;
class RChecksum;
class RChecksumTableModel;
class TFormOutputChecksum;

// The Checksum panel, created with the main window's docks; null before and after.
extern TFormOutputChecksum* FormOutputChecksum;

// The "Checksum" dock panel: the active document's last checksum pass, one row per algorithm, in hex or decimal
// and, for the sums, one of four precisions. It holds no results of its own. Main thread only.
class TFormOutputChecksum : public RResultPanel, public Ui_FormOutputChecksum
{
    Q_OBJECT

public:
    explicit TFormOutputChecksum(QWidget* parent = nullptr);
    ~TFormOutputChecksum() override;

    void Initialize();
    void ApplyFonts();
    void Refresh() override;
    void FocusGrid();
    QString GetChecksumCell(int column, int row) const;
    // 20 empty rows before any pass, else the pass's result count.
    int GetRowCount() const;

    // The option block; the reader also consumes a block when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormOutputChecksum* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputChecksum* panel);

    // 0 = 64 bits, 1 = 32, 2 = 16, 3 = 8.
    int precision = 0;
    int columnWidths[2] = {210, 450};
    // Per column: -1 none, 1 decimal, 2 hex.
    int columnFormats[2] = {-1, 2};
    int selectBy = 0;
    int wheelSelects = 0;

    void CreateContextMenu();
    void ConfigureContextMenu();
    QMenu* GetContextMenu() const { return contextMenu; }
    QMenu* GetDisplayFormatMenu() const { return displayFormatMenu; }

    void on_GridChecksum_customContextMenuRequested(const QPoint& point);
    void On_Header_customContextMenuRequested(const QPoint& point);
    void on_ActionChecksumPrecision8_triggered() { SetPrecision(3); }
    void on_ActionChecksumPrecision16_triggered() { SetPrecision(2); }
    void on_ActionChecksumPrecision32_triggered() { SetPrecision(1); }
    void on_ActionChecksumPrecision64_triggered() { SetPrecision(0); }
    void on_ActionDisplayFormatHex_triggered();
    void on_ActionDisplayFormatDecimal_triggered();
    void on_ActionAllowDocking_triggered(bool checked);
    void on_ActionExportCSV_triggered();
    void on_ActionClear_triggered();

private:
    void SetPrecision(int value);
    static const RChecksum* ActiveChecksum();

    RChecksumTableModel* fModel = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* displayFormatMenu = nullptr;
    QMenu* precisionMenu = nullptr;
};
