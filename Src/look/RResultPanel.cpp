#include "RResultPanel.h"

#include "RPanelHost.h"
#include "RWindowPlacement.h"

#include <QKeyEvent>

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

void RResultPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (RPanelHost* host = R_GetPanelHost())
            host->DoHideSubWindow(this);
        return;
    }
    // Other keys stop here: the main window must not see them a second time.
}
