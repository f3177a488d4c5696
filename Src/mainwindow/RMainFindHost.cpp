#include "RMainFindHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"

TFormEdit* RMainFindHost::ActiveDocument()
{
    return gEdit;
}

TFormFindBar* RMainFindHost::FindBar()
{
    return fWindow->AllocateFindDialog();
}

TFormGotoBar* RMainFindHost::GotoBar()
{
    return fWindow->AllocateGotoBar();
}

void RMainFindHost::ShowBar(QWidget* bar)
{
    fWindow->ShowAppBar(bar);
}

void RMainFindHost::HideBar()
{
    fWindow->HideAppBar();
}
