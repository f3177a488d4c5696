#include "RMainRepositoryDialogHost.h"

#include "FormZyqEd.h"

void RMainRepositoryDialogHost::ShowRepositoryFile(const QString& filename)
{
    fWindow->ShowRepositoryFile(filename);
}

void RMainRepositoryDialogHost::AllocateCompareDialog()
{
    fWindow->AllocateCompareDialog();
}

void RMainRepositoryDialogHost::UpdateMenuTemplates(int rebuild)
{
    fWindow->UpdateMenuTemplates(rebuild);
}

void RMainRepositoryDialogHost::UpdateMenuScripts(int rebuild)
{
    fWindow->UpdateMenuScripts(rebuild);
}

int RMainRepositoryDialogHost::CheckForRepositoryUpdate(int force)
{
    return fWindow->CheckForRepositoryUpdate(force);
}

int RMainRepositoryDialogHost::CheckForRepositoryNewRecords()
{
    return fWindow->CheckForRepositoryNewRecords();
}

void RMainRepositoryDialogHost::ShowRepositoryDialog(int page, const RChangeRecord* record)
{
    fWindow->ShowRepositoryDialog(page, record, 0);
}
