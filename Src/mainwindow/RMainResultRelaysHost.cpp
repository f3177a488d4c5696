#include "RMainResultRelaysHost.h"

#include "FormOutputCompare.h"
#include "FormOutputProcess.h"
#include "FormZyqEd.h"

void RMainResultRelaysHost::ShowDock(QDockWidget* dock)
{
    fWindow->MainDocks()->ShowDockWidget(dock);
}

void RMainResultRelaysHost::RefreshCompare()
{
    if (FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
}

void RMainResultRelaysHost::MarkComparePosition(Rint64 position)
{
    if (FormOutputCompare)
        FormOutputCompare->UpdateComparePositionIfVisible(position);
}

void RMainResultRelaysHost::MarkProcessPosition(Rint64 position)
{
    if (FormOutputProcess)
        FormOutputProcess->UpdateProcessPositionIfVisible(position);
}
