#include "RMainWorkspaceLink.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RTreeWorkspace.h"

TFormEdit* RMainWorkspaceLink::FindEditPtr(const QString& caption)
{
    return fWindow->FindEditPtr(caption);
}

RFile* RMainWorkspaceLink::FindFilePtr(const QString& name)
{
    return fWindow->FindFilePtr(name, 0);
}

void RMainWorkspaceLink::SelectFile(TFormEdit* document)
{
    fWindow->SelectFile(document, 1);
}

void RMainWorkspaceLink::ShowFileProperties(TFormEdit* document)
{
    fWindow->EditCommands()->ShowFileProperties(document);
}

void RMainWorkspaceLink::CloseFile(TFormEdit* document)
{
    fWindow->MainSaveClose()->CloseFile(document, true, true, true);
}

void RMainWorkspaceLink::SaveFile(TFormEdit* document)
{
    fWindow->MainSaveClose()->SaveFile(document, RMainSaveClose::kSave, 0, 0);
}

void RMainWorkspaceLink::ShowFile(const QString& name)
{
    fWindow->MainDocumentOpen()->ShowFile(name);
}

void RMainWorkspaceLink::OpenFile(const QString& name)
{
    fWindow->MainDocumentOpen()->OpenFile(true, name);
}

int RMainWorkspaceLink::ProjectOpen(const QString& name)
{
    return fWindow->ProjectCommands()->Open(name);
}

void RMainWorkspaceLink::RunCommand(Command command)
{
    switch (command) {
    case kClearRecentFiles:
        fWindow->MainDocumentOpen()->ClearRecentFiles();
        break;
    case kClearRecentProjects:
        fWindow->ProjectCommands()->ClearRecentProjects();
        break;
    case kUpdateRecentFiles:
        RMainDocumentOpen::UpdateRecentFiles();
        break;
    case kUpdateRecentProjects:
        RMainDocumentOpen::UpdateRecentProjects();
        break;
    case kProjectNew:
        fWindow->ProjectCommands()->NewProject();
        break;
    case kProjectOpen:
        fWindow->ProjectCommands()->OpenProject();
        break;
    case kProjectSave:
        fWindow->ProjectCommands()->SaveProject();
        break;
    case kProjectSaveAs:
        fWindow->ProjectCommands()->SaveProjectAs();
        break;
    case kProjectClose:
        fWindow->ProjectCommands()->CloseProject();
        break;
    case kProjectOptions:
        fWindow->ProjectCommands()->ProjectOptions();
        break;
    case kProjectRefresh:
        fWindow->ProjectCommands()->RefreshFolders();
        break;
    case kProjectEdit:
        fWindow->ProjectCommands()->Edit();
        break;
    case kWorkspaceOptions:
        fWindow->ShowOptions(RTreeWorkspace::kOptionsPage, QString(), QString());
        break;
    }
}

bool RMainWorkspaceLink::CanRunCommand(Command)
{
    return true;
}

void RMainWorkspaceLink::ProjectAdd(AddCommand command, RProject* project, RProjectRecord* folder)
{
    switch (command) {
    case kAddExistingFiles:
        fWindow->ProjectCommands()->AddExistingFiles(project, folder);
        break;
    case kAddExistingFolder:
        fWindow->ProjectCommands()->AddExistingFolder(project, folder);
        break;
    case kAddNewFolder:
        fWindow->ProjectCommands()->AddNewFolder(project, folder);
        break;
    case kAddCurrentFile:
        fWindow->ProjectCommands()->AddCurrentFile(project, folder);
        break;
    case kAddOpenFiles:
        fWindow->ProjectCommands()->AddOpenFiles(project, folder);
        break;
    }
}

int RMainWorkspaceLink::ProjectRemove(RProject* project, RProjectRecord* record)
{
    return fWindow->ProjectCommands()->Remove(project, record);
}

int RMainWorkspaceLink::ProjectSetModified(int modified, int autoSave)
{
    return fWindow->ProjectCommands()->SetModified(modified, autoSave);
}

void RMainWorkspaceLink::UpdateProject()
{
    fWindow->UpdateProject();
}

void RMainWorkspaceLink::UpdateProjectNode(RProjectRecord* record)
{
    fWindow->UpdateProjectNode(record);
}
