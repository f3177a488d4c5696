#include "RProjectCommands.h"

#include "FormExplorer.h"
#include "FormOutputProject.h"
#include "FormProject.h"
#include "FormWorkspace.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RMessages.h"
#include "RProject.h"
#include "RProjectCommandsHost.h"
#include "RProjectFindProvider.h"
#include "RTreeWorkspace.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RWorkspace.h"

#include <QDockWidget>
#include <QMessageBox>
#include <memory>

namespace {

// The file-dialog kinds of the project commands; saving a project and a workspace share one.
constexpr int kDirProjectOpen = 8;
constexpr int kDirProjectSave = 9;
constexpr int kCancelled = -90;
constexpr int kOpenedWorkspace = 202;
constexpr int kMissingEndTag = 203;

const char* const kProjectExtension = "zpj";

QString MissingEndTagText(const QString& kind, const QString& fileName)
{
    return kind + QStringLiteral(" '") + R_GetBaseName(fileName) +
           QStringLiteral("' was missing an end tag. File may contain incorrect data.");
}

QString ProjectSaveFilter()
{
    return QStringLiteral("Zyq Project Files (*.zpj);;All Files (*)");
}

QString ProjectOpenFilter()
{
    return QStringLiteral(
        "All Project Files (*.zpj *.zwk);;Zyq Project Files (*.zpj);;Zyq Workspace Files (*.zwk);;All Files (*)");
}

QString WorkspaceSaveFilter()
{
    return QStringLiteral("Zyq Workspace Files (*.zwk);;All Files (*)");
}

} // namespace

void RProjectCommands::SetProject(RProject* project)
{
    if (project == fHost.Project())
        return;
    // Before the old project goes: a find thread may still walk it through the old provider.
    RProjectFindProvider::Install(project);
    fHost.ReplaceProject(project);
    fHost.ShowTitle();
    fHost.UpdateMenu();
    fHost.UpdateTrees();
    if (gConfig)
        gConfig->fLastProject = project && R_FileExists(project->fFilename) ? project->fFilename : QString();
}

void RProjectCommands::SelectProjectNodes()
{
    if (FormWorkspace)
        FormWorkspace->SelectProjectNode();
    if (FormOutputProject)
        FormOutputProject->SelectProjectNode();
}

int RProjectCommands::Save(const QString& fileName)
{
    RProject* project = fHost.Project();
    if (!project)
        return -1;
    const QString oldName = project->fFilename;
    project->fFilename = fileName;
    // A document of that very file would keep its handle on the old inode while the new file moves in.
    RFile* open = fHost.DocumentFile(fileName);
    const bool released = open && open->ReleaseHandle() == 0;
    const int result = project->Write();
    if (released)
        open->GrabHandle();
    if (result < 0) {
        R_ShowError(QStringLiteral("Could not write to the project file '") + fileName + QStringLiteral("'."));
        project->fFilename = oldName;
        return -1;
    }
    fHost.SaveProjectWorkspace(1);
    fHost.ShowStatusMessage(QStringLiteral("Saved project."));
    project->fModified = 0;
    project->fUntitled = 0;
    fHost.UpdateTrees();
    fHost.ShowTitle();
    if (gConfig)
        gConfig->fRecentProjects.Add(fileName);
    fHost.UpdateRecentProjects();
    fHost.CheckDocument(fileName);
    return 0;
}

int RProjectCommands::AskToSave(RProject* project)
{
    if (!project || !project->fModified)
        return 0;
    const int answer =
        fHost.Ask(QStringLiteral("Save changes to project '") + project->fFilename + QStringLiteral("'?"),
                  QStringLiteral("&Save"), QMessageBox::AcceptRole, QStringLiteral("&Discard"),
                  QMessageBox::DestructiveRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1);
    if (answer == QMessageBox::AcceptRole)
        return Save(project->fFilename) < 0 ? -1 : 1;
    if (answer == QMessageBox::DestructiveRole)
        return 0;
    return -1;
}

int RProjectCommands::SetModified(int modified, int autoSave)
{
    RProject* project = fHost.Project();
    if (!project || project->fUntitled)
        return 0;
    const int before = project->fModified;
    project->fModified = modified ? 1 : 0;
    if (modified && autoSave && project->fAutoSave)
        Save(project->fFilename);
    if (project->fModified != before) {
        fHost.UpdateTrees();
        fHost.ShowTitle();
    }
    return 1;
}

int RProjectCommands::Open(const QString& fileName)
{
    fHost.StoreShownWorkspace();
    // The extension test is case-sensitive: "w.ZWK" is no workspace name.
    if (!fileName.endsWith(QLatin1String(".zwk")))
        return OpenProjectFile(fileName);
    if (fHost.AskToSaveDocuments() == -1)
        return kCancelled;
    RWorkspace workspace;
    workspace.SetWorkspaceFilename(fileName);
    const int result = workspace.ReadXML(1);
    if (result < 0)
        return -1;
    fHost.LoadWorkspace(&workspace);
    if (result == kMissingEndTag)
        R_ShowStatusMessage(MissingEndTagText(QStringLiteral("Workspace"), fileName));
    else
        R_ShowStatusMessage(QStringLiteral("Opened workspace '") + fileName + QStringLiteral("'."));
    return kOpenedWorkspace;
}

int RProjectCommands::OpenProjectFile(const QString& fileName)
{
    if (RProject* current = fHost.Project(); current && current->fModified && AskToSave(current) < 0)
        return kCancelled;
    auto project = std::make_unique<RProject>();
    project->fFilename = fileName;
    const int result = project->Read();
    if (result < 0) {
        R_ClearStatusMessage();
        R_ShowStatusWarning(QStringLiteral("Could not open project '") + fileName + QStringLiteral("'."), -1, 0);
        if (gConfig)
            gConfig->fRecentProjects.Add(fileName);
        fHost.UpdateRecentProjects();
        return -1;
    }
    if (project->fIncludeWorkspace && fHost.AskToSaveDocuments() == -1)
        return kCancelled;
    RProject* opened = project.release();
    SetProject(opened);
    SelectProjectNodes();
    if (gConfig)
        gConfig->fRecentProjects.Add(fileName);
    fHost.UpdateRecentProjects();
    fHost.LoadWorkspace(opened->ReadWorkspace() == 1 ? opened->GetWorkspace() : nullptr);
    if (result == kMissingEndTag)
        fHost.ShowStatusMessage(MissingEndTagText(QStringLiteral("Project"), fileName));
    else
        fHost.ShowStatusMessage(QStringLiteral("Opened project '") + fileName + QStringLiteral("'."));
    return 0;
}

int RProjectCommands::Close(int reloadAppWorkspace)
{
    fHost.SaveProjectWorkspace(1);
    if (RProject* project = fHost.Project()) {
        if (project->fModified && AskToSave(project) < 0)
            return -1;
        if (project->fIncludeWorkspace) {
            if (fHost.AskToSaveDocuments() == -1)
                return -1;
            if (reloadAppWorkspace)
                fHost.LoadWorkspace(nullptr);
        }
    }
    SetProject(nullptr);
    return 0;
}

void RProjectCommands::Edit()
{
    if (RProject* project = fHost.Project(); project && !project->fUntitled)
        fHost.ShowFile(project->fFilename);
}

int RProjectCommands::AddExistingFiles(RProject* project, RProjectRecord* folder)
{
    return project ? FinishAdd(TFormProject::AddExistingFiles(project, folder)) : 0;
}

int RProjectCommands::AddCurrentFile(RProject* project, RProjectRecord* folder)
{
    return project ? FinishAdd(TFormProject::AddCurrentFile(project, folder)) : 0;
}

int RProjectCommands::AddOpenFiles(RProject* project, RProjectRecord* folder)
{
    return project ? FinishAdd(TFormProject::AddAllOpenFiles(project, folder)) : 0;
}

int RProjectCommands::FinishAdd(int count)
{
    if (count > 0)
        SetModified(1, 1);
    fHost.ShowCountMessage(count, 0, 0);
    fHost.UpdateTrees();
    return count;
}

int RProjectCommands::AddExistingFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return 0;
    const int added = TFormProject::AddExistingFolder(project, folder);
    if (added > 0)
        SetModified(1, 1);
    fHost.UpdateTrees();
    fHost.UpdateMenu();
    return added;
}

RProjectRecord* RProjectCommands::AddNewFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return nullptr;
    RProjectRecord* record = TFormProject::AddNewFolder(project, folder);
    SetModified(1, 1);
    fHost.UpdateTrees();
    // The user names the folder in the tree with the focus, else the one painted last.
    RTreeWorkspace* tree = nullptr;
    for (QWidget* panel : {static_cast<QWidget*>(FormWorkspace), static_cast<QWidget*>(FormOutputProject)}) {
        if (auto* candidate = panel ? panel->findChild<RTreeWorkspace*>() : nullptr; candidate && candidate->hasFocus())
            tree = candidate;
    }
    if (!tree)
        tree = RTreeWorkspace::fLastPainted;
    if (tree && record)
        tree->EditProjectNode(record);
    return record;
}

int RProjectCommands::Remove(RProject* project, RProjectRecord* record)
{
    if (!project || !record)
        return 0;
    // A live folder's files come from its directory; removing one would only last until the next scan.
    if (record->kind == RProjectRecord::kFile) {
        const RProjectRecord* parent = project->GetParent(record);
        if (parent && parent->IsLive())
            return 0;
    }
    const int folders = record->IsFolder() ? 1 : 0;
    const int count = TFormProject::RemoveFile(project, record);
    if (count > 0)
        SetModified(1, 1);
    fHost.ShowCountMessage(count, folders, 1);
    fHost.UpdateTrees();
    return count;
}

int RProjectCommands::Reload(RProject* project)
{
    if (!project)
        return 0;
    const QString name = project->fFilename;
    const int policy = project->fReloadPolicy;
    if (Open(name) == 0 && fHost.Project())
        fHost.Project()->fReloadPolicy = policy;
    return 1;
}

int RProjectCommands::CheckForChange(RProject* project)
{
    if (!project || project->fReloadPolicy == 2)
        return -1;
    if (project->fReloadPolicy == 1) {
        if (project->CheckForChange()) {
            Reload(project);
            return 1;
        }
        return -1;
    }
    if (!project->CheckForChange())
        return -1;
    const int answer = fHost.Ask(
        QStringLiteral("Warning: Project '") + project->fFilename +
            QStringLiteral("' has been modified on disk.\n\nDo you wish to reload the project?"),
        QStringLiteral("&Reload"), QMessageBox::AcceptRole, QStringLiteral(" &Always Reload "), QMessageBox::YesRole,
        QStringLiteral("&Ignore"), QMessageBox::RejectRole, QStringLiteral(" A&lways Ignore "), QMessageBox::NoRole);
    switch (answer) {
    case QMessageBox::AcceptRole:
        Reload(project);
        return 1;
    case QMessageBox::YesRole:
        project->fReloadPolicy = 1;
        Reload(project);
        return 1;
    case QMessageBox::NoRole:
        project->fReloadPolicy = 2;
        return 0;
    default:
        return 0;
    }
}

void RProjectCommands::ClearRecentProjects()
{
    const int answer =
        fHost.Ask(QStringLiteral("Are you sure you want to clear all projects from the Recent Projects list?"),
                  QStringLiteral("&Clear"), QMessageBox::AcceptRole, QStringLiteral("Can&cel"), QMessageBox::RejectRole,
                  QString(), -1, QString(), -1);
    if (answer != QMessageBox::AcceptRole || !gConfig)
        return;
    gConfig->fRecentProjects.Clear();
    fHost.UpdateRecentProjects();
}

void RProjectCommands::AllocateProjectDialog()
{
    if (!FormProject)
        FormProject = new TFormProject(fHost.DialogParent(), Qt::Dialog | Qt::WindowTitleHint |
                                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void RProjectCommands::NewProject()
{
    RProject* current = fHost.Project();
    const bool leavesWorkspace = current && current->fIncludeWorkspace;
    if (current && current->fModified && AskToSave(current) < 0)
        return;
    QString folder = gConfig ? gConfig->GetLastProjectDir() : QString();
    R_EnsureSlash(folder, true);
    const QString pattern = folder + QStringLiteral("Project%1.") + QLatin1String(kProjectExtension);
    QString name = R_GetUniqueLocalFilename(pattern, 1);
    if (name.isEmpty())
        name = pattern.arg(100);
    auto project = std::make_unique<RProject>();
    project->fFilename = name;
    project->fUntitled = 1;
    project->fModified = 1;

    AllocateProjectDialog();
    FormProject->Setup(TFormProject::kModeNew, project.get());
    fHost.SaveFocus();
    if (FormProject->exec() != QDialog::Accepted) {
        fHost.ReturnFocus();
        return;
    }
    // The new project's own workspace starts from the documents open now: nothing closes and no edit is lost.
    // Only going from a project's own workspace back to the program's replaces the open documents; they are
    // asked about first, as when that project closes.
    if (project->fIncludeWorkspace) {
        if (!leavesWorkspace)
            fHost.SaveAppWorkspace();
    } else if (leavesWorkspace) {
        if (fHost.AskToSaveDocuments() == -1) {
            fHost.ReturnFocus();
            return;
        }
        fHost.LoadWorkspace(nullptr);
    }
    SetProject(project.release());
    SelectProjectNodes();
    fHost.ReturnFocus();
}

void RProjectCommands::OpenProject()
{
    RProject* current = fHost.Project();
    const QString projectDir = current ? R_GetPathName(current->fFilename, false) : QString();
    if (Close(1) < 0)
        return;
    fHost.SaveFocus();
    const QString chosen =
        RFileDialog::getOpenFileName(fHost.DialogParent(), QStringLiteral("Open Project/Workspace"),
                                     gConfig->GetLastDir(kDirProjectOpen, projectDir), ProjectOpenFilter());
    if (chosen.isEmpty()) {
        fHost.ReturnFocus();
        return;
    }
    gConfig->SetLastDir(kDirProjectOpen, R_GetPathName(chosen, false));
    Open(chosen);
    fHost.ReturnFocus();
}

void RProjectCommands::SaveProject()
{
    RProject* project = fHost.Project();
    if (!project)
        return;
    if (project->fUntitled)
        SaveProjectAs();
    else
        Save(project->fFilename);
}

void RProjectCommands::SaveProjectAs()
{
    RProject* project = fHost.Project();
    if (!project)
        return;
    fHost.SaveFocus();
    const QString start =
        R_GetPathName(gConfig->GetLastDir(kDirProjectSave, R_GetPathName(project->fFilename, true)), true) +
        R_GetBaseName(project->fFilename);
    const QString chosen =
        RFileDialog::getSaveFileName(fHost.DialogParent(), QStringLiteral("Save Project"), start, ProjectSaveFilter());
    if (!chosen.isEmpty()) {
        const int result = Save(chosen);
        gConfig->SetLastDir(kDirProjectSave, R_GetPathName(chosen, false));
        if (result == 0) {
            gConfig->fRecentProjects.Add(chosen);
            gConfig->fLastProject = chosen;
            fHost.UpdateRecentProjects();
        }
    }
    fHost.ReturnFocus();
}

void RProjectCommands::CloseProject()
{
    if (Close(1) < 0)
        return;
    fHost.UpdateRecentProjects();
    fHost.ShowStatusMessage(QStringLiteral("Closed project."));
}

void RProjectCommands::SaveWorkspaceAs()
{
    QString proposed = gConfig->fLastWorkspaceDir;
    if (proposed.isEmpty())
        proposed =
            R_GetPathName(gConfig->GetLastDir(kDirProjectSave, QString()), true) + QStringLiteral("Workspace1.zwk");
    fHost.SaveFocus();
    const QString chosen = RFileDialog::getSaveFileName(fHost.DialogParent(), QStringLiteral("Save Workspace"),
                                                        proposed, WorkspaceSaveFilter());
    if (!chosen.isEmpty()) {
        fHost.SaveWorkspaceAs(chosen);
        gConfig->SetLastDir(kDirProjectSave, R_GetPathName(chosen, false));
        gConfig->fRecentProjects.Add(chosen);
        gConfig->fLastWorkspaceDir = chosen;
        fHost.UpdateRecentProjects();
    }
    fHost.ReturnFocus();
}

void RProjectCommands::ProjectOptions()
{
    RProject* project = fHost.Project();
    if (!project)
        return;
    fHost.StoreShownWorkspace();
    AllocateProjectDialog();
    FormProject->Setup(TFormProject::kModeEdit, project);
    fHost.SaveFocus();
    const bool accepted = FormProject->exec() == QDialog::Accepted;
    const int oldInclude = FormProject->GetOldIncludeWorkspace();
    if (accepted && project->fIncludeWorkspace != oldInclude) {
        if (fHost.AskToSaveDocuments() == -1)
            project->fIncludeWorkspace = oldInclude;
        else if (!project->fIncludeWorkspace)
            fHost.LoadWorkspace(nullptr);
        else if (project->ReadWorkspace() == 1)
            fHost.LoadWorkspace(project->GetWorkspace());
        else
            fHost.NewWorkspace();
    }
    if (accepted)
        SetModified(1, 1);
    fHost.ReturnFocus();
}

void RProjectCommands::AddExistingFiles()
{
    AddExistingFiles(fHost.Project(), nullptr);
}

void RProjectCommands::AddExistingFolder()
{
    AddExistingFolder(fHost.Project(), nullptr);
}

void RProjectCommands::AddNewFolder()
{
    AddNewFolder(fHost.Project(), nullptr);
}

void RProjectCommands::AddCurrentFile()
{
    AddCurrentFile(fHost.Project(), nullptr);
}

void RProjectCommands::AddOpenFiles()
{
    AddOpenFiles(fHost.Project(), nullptr);
}

void RProjectCommands::RefreshFolders()
{
    if (RProject* project = fHost.Project()) {
        project->RefreshFolders(nullptr);
        fHost.UpdateTrees();
    }
}

void RProjectCommands::CreateExplorerPanel(QDockWidget* dock, RConfig& config)
{
    FormExplorer = new TFormExplorer(dock);
    dock->setWidget(FormExplorer);
    TFormExplorer::fShowFile = [this](const QString& name) { fHost.ShowFile(name); };
    config.RegisterBlock(
        RConfigBlock::FormExplorer,
        {[](FILE* file, int version) { return FormExplorer ? FormExplorer->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) { return FormExplorer ? FormExplorer->WriteOptions(file, version) : 0; }});
}
