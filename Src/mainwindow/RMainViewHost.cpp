#include "RMainViewHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"

TFormEdit* RMainViewHost::ActiveDocument()
{
    return gEdit;
}

void RMainViewHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainViewHost::UpdateViewMenu(int rebuild)
{
    fWindow->UpdateMenuView(rebuild);
}

void RMainViewHost::UpdateStatus(StatusFields fields)
{
    switch (fields) {
    case kStatusAll:
        fWindow->UpdateStatusBar();
        break;
    case kStatusPosition:
        fWindow->UpdateStatusBarPosition();
        break;
    case kStatusEndian:
        fWindow->UpdateStatusBarEndian();
        break;
    case kStatusTabs:
        fWindow->UpdateStatusBarTabs();
        break;
    }
}
