#include "RMainTutorialHost.h"

#include "FormZyqEd.h"
#include "RFile.h"

RFile* RMainTutorialHost::FindFilePtr(const QString& path)
{
    return fWindow->FindFilePtr(path, RFile::kDocument);
}

void RMainTutorialHost::SelectFile(const QString& path)
{
    fWindow->SelectFile(path);
}

int RMainTutorialHost::CloseFile(RFile* file)
{
    return fWindow->MainSaveClose()->CloseFile(file, true, true) < 0 ? -1 : 0;
}

void RMainTutorialHost::OpenFile(const QString& path)
{
    fWindow->MainDocumentOpen()->OpenFile(true, path);
}

void RMainTutorialHost::ShowTutorial(int which)
{
    fWindow->StartPageCommands()->ShowTutorial(which);
}

void RMainTutorialHost::ShowTemplateRepository()
{
    fWindow->on_ActionTemplateRepository_triggered();
}
