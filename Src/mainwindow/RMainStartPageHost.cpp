#include "RMainStartPageHost.h"

#include "FormZyqEd.h"

void RMainStartPageHost::ShowFile(const QString& name)
{
    fWindow->ShowFile(name);
}

void RMainStartPageHost::UpdateRecentFiles()
{
    fWindow->UpdateRecentFiles();
}

void RMainStartPageHost::ClearRecentFiles()
{
    fWindow->ClearRecentFiles();
}

void RMainStartPageHost::ShowOptions(int page)
{
    fWindow->ShowOptions(page, QString(), QString(), 0);
}

void RMainStartPageHost::ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome)
{
    fWindow->ShowRepositoryDialog(page, record, fromWelcome);
}

void RMainStartPageHost::ShowTutorial(int which)
{
    fWindow->ShowTutorial(which);
}

QWidget* RMainStartPageHost::GetMainWindow()
{
    return fWindow;
}
