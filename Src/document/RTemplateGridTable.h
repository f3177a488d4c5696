#pragma once

#include "RTemplateGrid.h"

#include <QPointer>

class QStandardItemModel;

// The grid a document shows while no results layer is installed: the form's table with one empty row. It keeps
// the shared options it is handed, so that they survive until a real grid takes over.
class RTemplateGridTable : public RTemplateGrid
{
public:
    explicit RTemplateGridTable(RTableView* view);

    RTableView* GetView() override { return fView; }
    void AttachOptions(int count, int* widths, int* formats, int* startAddressType, int* selectByCells,
                       int* mouseWheelSelects) override;
    void Attach(TFormEdit* document, RCompile* compile, int rebuild) override;
    void Refresh() override;
    void UpdateTemplateResults(int rebuild, QWidget* source) override;
    void SetGridFont(const QFont& font) override;
    void SetGridPalette(const QPalette& palette) override;
    void SetGridLines(int show) override;
    // The plain table has no variables to jump to.
    int JumpToTemplateVariable(Rint64, int, int) override { return -1; }
    int JumpToTemplateRow(int, Rint64, int, int) override { return -1; }
    void RecordIsAtLastLine() override {}
    void RestoreIsAtLastLine() override {}
    // A plain table has no variables to show, go to or clear.
    void CreateVariablesContextMenu(QMenu*) override {}
    void ConfigureContextMenu() override {}
    QAction* GetShowLocalVariablesAction() override { return nullptr; }
    QAction* GetClearAction() override { return nullptr; }

    RCompile* GetCompile() const { return fCompile; }
    int GetColumnCount() const { return fCount; }

private:
    QPointer<RTableView> fView;
    QStandardItemModel* fModel = nullptr;
    RCompile* fCompile = nullptr;
    int fCount = 0;
    int* fWidths = nullptr;
};
