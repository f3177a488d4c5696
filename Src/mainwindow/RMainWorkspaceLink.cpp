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
    fWindow->ShowFileProperties(document);
}

void RMainWorkspaceLink::CloseFile(TFormEdit* document)
{
    fWindow->CloseFile(document, true, true, true);
}

void RMainWorkspaceLink::SaveFile(TFormEdit* document)
{
    fWindow->SaveFile(document, TFormZyqEd::kSave, 0, 0);
}

void RMainWorkspaceLink::ShowFile(const QString& name)
{
    fWindow->ShowFile(name);
}

void RMainWorkspaceLink::OpenFile(const QString& name)
{
    fWindow->OpenFile(true, name);
}

int RMainWorkspaceLink::ProjectOpen(const QString& name)
{
    return fWindow->ProjectOpen(name);
}

void RMainWorkspaceLink::RunCommand(Command command)
{
    switch (command) {
    case kClearRecentFiles:
        fWindow->ClearRecentFiles();
        break;
    case kClearRecentProjects:
        fWindow->ClearRecentProjects();
        break;
    case kUpdateRecentFiles:
        fWindow->UpdateRecentFiles();
        break;
    case kUpdateRecentProjects:
        fWindow->UpdateRecentProjects();
        break;
    case kProjectNew:
        fWindow->on_ActionProjectNew_triggered();
        break;
    case kProjectOpen:
        fWindow->on_ActionProjectOpen_triggered();
        break;
    case kProjectSave:
        fWindow->on_ActionProjectSave_triggered();
        break;
    case kProjectSaveAs:
        fWindow->on_ActionProjectSaveAs_triggered();
        break;
    case kProjectClose:
        fWindow->on_ActionProjectClose_triggered();
        break;
    case kProjectOptions:
        fWindow->on_ActionProjectOptions_triggered();
        break;
    case kProjectRefresh:
        fWindow->on_ActionProjectRefresh_triggered();
        break;
    case kProjectEdit:
        fWindow->ProjectEdit();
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
        fWindow->ProjectAddExistingFiles(project, folder);
        break;
    case kAddExistingFolder:
        fWindow->ProjectAddExistingFolder(project, folder);
        break;
    case kAddNewFolder:
        fWindow->ProjectAddNewFolder(project, folder);
        break;
    case kAddCurrentFile:
        fWindow->ProjectAddCurrentFile(project, folder);
        break;
    case kAddOpenFiles:
        fWindow->ProjectAddOpenFiles(project, folder);
        break;
    }
}

int RMainWorkspaceLink::ProjectRemove(RProject* project, RProjectRecord* record)
{
    return fWindow->ProjectRemove(project, record);
}

int RMainWorkspaceLink::ProjectSetModified(int modified, int autoSave)
{
    return fWindow->ProjectSetModified(modified, autoSave);
}

void RMainWorkspaceLink::UpdateProject()
{
    fWindow->UpdateProject();
}

void RMainWorkspaceLink::UpdateProjectNode(RProjectRecord* record)
{
    fWindow->UpdateProjectNode(record);
}
