#include "RMainRepositoryDialogHost.h"

#include "FormZyqEd.h"

void RMainRepositoryDialogHost::ShowRepositoryFile(const QString& filename)
{
    fWindow->RepositoryCommands()->ShowFile(filename);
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
    return fWindow->RepositoryCommands()->CheckForUpdate(force);
}

int RMainRepositoryDialogHost::CheckForRepositoryNewRecords()
{
    return fWindow->RepositoryCommands()->CheckForNewRecords();
}

void RMainRepositoryDialogHost::ShowRepositoryDialog(int page, const RChangeRecord* record)
{
    fWindow->RepositoryCommands()->ShowDialog(page, record, 0);
}
