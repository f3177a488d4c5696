#include "RMainProjectHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RStatusBar.h"
#include "RWorkspaceCommands.h"

#include <utility>

RProject* RMainProjectHost::Project()
{
    return gProject;
}

void RMainProjectHost::ReplaceProject(RProject* project)
{
    delete std::exchange(gProject, project);
}

void RMainProjectHost::ShowTitle()
{
    fWindow->ShowTitle();
}

void RMainProjectHost::UpdateMenu()
{
    fWindow->UpdateMenuProject(0);
}

void RMainProjectHost::UpdateTrees()
{
    fWindow->UpdateProject();
}

void RMainProjectHost::UpdateRecentProjects()
{
    RMainDocumentOpen::UpdateRecentProjects();
}

void RMainProjectHost::ShowStatusMessage(const QString& text)
{
    fWindow->ShowStatusMessage(text, 0);
}

void RMainProjectHost::ShowCountMessage(int count, int folders, int removed)
{
    fWindow->Status()->ProjectShowStatusMessage(count, folders, removed);
}

int RMainProjectHost::Ask(const QString& text, const QString& label1, int role1, const QString& label2, int role2,
                          const QString& label3, int role3, const QString& label4, int role4)
{
    int check = 0;
    return RMainDocumentOpen::fAsk(QMessageBox::Question, text, QString(), &check, label1, role1, label2, role2, label3,
                                   role3, label4, role4);
}

RFile* RMainProjectHost::DocumentFile(const QString& fileName)
{
    return fWindow->FindFilePtr(fileName, RFile::kDocument);
}

void RMainProjectHost::CheckDocument(const QString& fileName)
{
    if (gEdit && gEdit->GetFile() && gEdit->GetFilename() == fileName)
        fWindow->CheckForChange(gEdit->GetFile(), 0);
}

void RMainProjectHost::ShowFile(const QString& fileName)
{
    fWindow->MainDocumentOpen()->ShowFile(fileName);
}

int RMainProjectHost::AskToSaveDocuments()
{
    return fWindow->MainSaveClose()->AskToSaveFiles();
}

int RMainProjectHost::SaveProjectWorkspace(int showErrors)
{
    return fWindow->WorkspaceCommands()->SaveProjectWorkspace(showErrors);
}

void RMainProjectHost::StoreShownWorkspace()
{
    fWindow->WorkspaceCommands()->StoreShownWorkspace();
}

void RMainProjectHost::SaveAppWorkspace()
{
    fWindow->WorkspaceCommands()->SaveAppWorkspace();
}

void RMainProjectHost::SaveWorkspaceAs(const QString& fileName)
{
    fWindow->WorkspaceCommands()->SaveWorkspaceAs(fileName);
}

void RMainProjectHost::LoadWorkspace(RWorkspace* workspace)
{
    RWorkspaceCommands* commands = fWindow->WorkspaceCommands();
    commands->LoadWorkspace(workspace ? workspace : commands->GetAppWorkspace());
}

void RMainProjectHost::NewWorkspace()
{
    fWindow->WorkspaceCommands()->NewWorkspace();
}

QWidget* RMainProjectHost::DialogParent()
{
    return fWindow->GetFrameWindow();
}

void RMainProjectHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainProjectHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}
