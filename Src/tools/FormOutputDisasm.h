#pragma once

#include "RResultPanel.h"
#include "ui_FormOutputDisasm.h"

#include <cstdio>

class QMenu;
class TFormOutputDisasm;

// The disassembly panel, null until its dock is built.
extern TFormOutputDisasm* FormOutputDisasm;

// "Disassembler": the active document's disassembly (the one Opcode variable the dialog made) in a results grid,
// one row per instruction. It follows the active document and keeps each document's scroll position. Its column
// options are its own and saved with the configuration. Main thread only.
class TFormOutputDisasm : public RResultPanel, public Ui_FormOutputDisasm
{
    Q_OBJECT

public:
    static constexpr int kColumns = 7;

    TFormOutputDisasm(QWidget* parent, Qt::WindowFlags flags = {});
    ~TFormOutputDisasm() override;

    void Initialize();
    void ApplyFonts();
    void Refresh() override;
    void SaveInspectorVariablesScrollState();
    void RestoreInspectorVariablesScrollState();
    // The options record; the reader also consumes a record when there is no panel (null) to apply it to.
    static int ReadOptions(FILE* file, int version, TFormOutputDisasm* panel);
    static int WriteOptions(FILE* file, int version, TFormOutputDisasm* panel);

    QMenu* GetContextMenu() const { return fContextMenu; }
    void CreateContextMenu();
    void ConfigureContextMenu();

    void on_GridDisasm_customContextMenuRequested(const QPoint& point);
    void on_ActionExportCSV_triggered(bool checked);
    void on_ActionExportXML_triggered(bool checked);
    void on_ActionClear_triggered(bool checked);
    void on_ActionAllowDocking_triggered(bool checked);

    int fColWidths[kColumns] = {120, 300, 80, 80, 95, 62, 62};
    int fDisplayFormats[kColumns] = {10001, 1, 2, 2, 0, -1, -1};
    int fStartAddressesType = 0;
    int fSelectByCells = 0;
    int fMouseWheelSelects = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMenu* fContextMenu = nullptr;
};
