#include "RResultPanel.h"

#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RTableView.h"
#include "RWindowPlacement.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <cstdio>

RResultPanel::RResultPanel(QWidget* parent) : QWidget(parent) {}

void RResultPanel::RefreshIfVisible()
{
    if (isVisible())
        Refresh();
}

void RResultPanel::SetAllowDocking(bool allow)
{
    R_DockSetAllowDocking(this, allow);
}

int RResultPanel::ExportCSV(const QString& baseName, RTableView* table)
{
    RPanelHost* host = R_GetPanelHost();
    return host ? host->ExportCSVFromTable(baseName, table) : -90;
}

bool RResultPanel::WriteGridOptions(FILE* file, QWidget* panel, int columns, const int* widths, const int* formats,
                                    int startAddresses, int selectByCells, int wheel)
{
    R_DockWriteStatus(file, panel, 0);
    bool ok = R_WriteInt(columns, file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(formats[i], file);
    return ok && R_WriteInt(startAddresses, file) && R_WriteInt(selectByCells, file) && R_WriteInt(wheel, file);
}

bool RResultPanel::ReadGridColumns(FILE* file, QWidget* panel, int columns, int* widths, int* formats)
{
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int count = 0;
    return R_ReadInt(&count, file) && count >= 0 &&
           RTableView::ReadWidthsAndFormats(file, widths, formats, count, columns);
}

bool RResultPanel::WriteColumnWidths(FILE* file, QWidget* panel, int columns, const int* widths)
{
    R_DockWriteStatus(file, panel, 0);
    bool ok = R_WriteInt(columns, file);
    for (int i = 0; i < columns; ++i)
        ok = ok && R_WriteInt(widths[i], file);
    return ok;
}

bool RResultPanel::ReadColumnWidths(FILE* file, QWidget* panel, int columns, int* widths)
{
    R_DockReadStatus(file, panel, 0, panel == nullptr);
    int count = 0;
    if (!R_ReadInt(&count, file) || count < 0)
        return false;
    // The count comes from the file: it must fit in what is left of it.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    if (end < here || Rint64(count) * 4 > Rint64(end - here))
        return false;
    for (int i = 0; i < count; ++i) {
        int width = 0;
        if (!R_ReadInt(&width, file))
            return false;
        if (i < columns)
            widths[i] = width;
    }
    return true;
}

void RResultPanel::SaveGridPlace(const RTableView* grid, int& scrollX, int& scrollY, int& row, int& column)
{
    scrollX = grid->horizontalScrollBar()->value();
    scrollY = grid->verticalScrollBar()->value();
    const QModelIndex current = grid->currentIndex();
    row = current.isValid() ? current.row() : -1;
    column = current.isValid() ? current.column() : -1;
}

void RResultPanel::RestoreGridPlace(RTableView* grid, int scrollX, int scrollY, int row, int column)
{
    grid->verticalScrollBar()->setValue(scrollY);
    grid->horizontalScrollBar()->setValue(scrollX);
    if (row != -1 && column != -1 && grid->model() && row < grid->model()->rowCount() &&
        column < grid->model()->columnCount())
        grid->setCurrentIndex(grid->model()->index(row, column));
}

void RResultPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (RPanelHost* host = R_GetPanelHost())
            host->DoHideSubWindow(this);
        return;
    }
    // Other keys stop here: the main window must not see them a second time.
}
