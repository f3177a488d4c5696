#pragma once

#include "RTemplatePanel.h"
#include "ui_FormOutputDisasm.h"

#include <cstdio>

class QMenu;
class TFormOutputDisasm;

// The disassembly panel, null until its dock is built.
extern TFormOutputDisasm* FormOutputDisasm;

// "Disassembler": the active document's disassembly (the one Opcode variable the dialog made) in a results grid,
// one row per instruction. It follows the active document and keeps each document's scroll position. Its column
// options are its own and saved with the configuration. Main thread only.
class TFormOutputDisasm : public RTemplatePanel, public Ui_FormOutputDisasm
{
    Q_OBJECT

public:
    TFormOutputDisasm(QWidget* parent, Qt::WindowFlags flags = {});
    ~TFormOutputDisasm() override;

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

private:
    QMenu* fContextMenu = nullptr;
};
