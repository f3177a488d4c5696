#include "RResultPanel.h"

#include "RPanelHost.h"
#include "RSettingsStream.h"
#include "RTableView.h"
#include "RWindowPlacement.h"

#include <QKeyEvent>
#include <QScrollBar>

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
