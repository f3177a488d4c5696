#include "RSingleColumnPanel.h"

#include "RPanelHost.h"
#include "RTableView.h"
#include "RWindowPlacement.h"

#include <QHeaderView>

RSingleColumnPanel::RSingleColumnPanel(QWidget* parent, int defaultWidth, const QString& exportName)
    : RResultPanel(parent), fColWidth(defaultWidth), fExportName(exportName)
{
}

void RSingleColumnPanel::ApplyFonts(const QFont& font)
{
    if (font == this->font())
        return;
    setFont(font);
    fGrid->UpdateRowHeight();
}

void RSingleColumnPanel::Initialize(const QFont& font)
{
    ApplyFonts(font);
    fGrid->horizontalHeader()->resizeSection(0, fColWidth);
}

void RSingleColumnPanel::on_ActionCopy_triggered(bool)
{
    fGrid->on_ActionCopy_triggered();
}

void RSingleColumnPanel::on_ActionCopyRow_triggered(bool)
{
    fGrid->CopyRow();
}

void RSingleColumnPanel::on_ActionCopyColumn_triggered(bool)
{
    fGrid->CopyColumn();
}

void RSingleColumnPanel::on_ActionCopyTable_triggered(bool)
{
    fGrid->CopyTable();
}

void RSingleColumnPanel::on_ActionExportCSV_triggered(bool)
{
    ExportCSV(fExportName, fGrid);
}

void RSingleColumnPanel::on_ActionExportXML_triggered(bool)
{
    if (RPanelHost* host = R_GetPanelHost())
        host->ExportXMLFromTable(fExportName, fGrid);
}

void RSingleColumnPanel::on_ActionAllowDocking_triggered(bool checked)
{
    R_DockSetAllowDocking(this, checked);
}

int RSingleColumnPanel::WriteWidth(FILE* file, RSingleColumnPanel* panel, int defaultWidth)
{
    int width = defaultWidth;
    if (panel) {
        panel->fColWidth = panel->fGrid->horizontalHeader()->sectionSize(0);
        width = panel->fColWidth;
    }
    return WriteColumnWidths(file, panel, 1, &width) ? 0 : -1;
}

int RSingleColumnPanel::ReadWidth(FILE* file, int version, int noRecordUpTo, RSingleColumnPanel* panel,
                                  int defaultWidth)
{
    if (version <= noRecordUpTo)
        return 0;
    int width = panel ? panel->fColWidth : defaultWidth;
    if (!ReadColumnWidths(file, panel, 1, &width))
        return -1;
    if (panel) {
        panel->fColWidth = width;
        panel->fGrid->horizontalHeader()->resizeSection(0, width);
    }
    return 0;
}
