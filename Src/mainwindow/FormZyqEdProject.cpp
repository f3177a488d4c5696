// The window's side of projects: making one current, saving, opening, closing and reloading it, its options, the
// add and remove commands and the question when its file changes on disk.

#include "FormEdit.h"
#include "FormOutputProject.h"
#include "FormProject.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProject.h"
#include "RProjectFindProvider.h"
#include "RTreeWorkspace.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RWorkspace.h"

#include <memory>

namespace {

// The file-dialog kinds of the project commands.
constexpr int kDirProjectSaveKind = 9;
constexpr int kCancelled = -90;
constexpr int kMissingEndTag = 203;

const char* const kProjectExtension = "zpj";

QString MissingEndTagText(const QString& fileName)
{
    return QStringLiteral("Project '") + R_GetBaseName(fileName) +
           QStringLiteral("' was missing an end tag. File may contain incorrect data.");
}

} // namespace

RProject* TFormZyqEd::GetProject() const
{
    return gProject;
}

QString TFormZyqEd::GetProjectSaveFilter()
{
    return QStringLiteral("Zyq Project Files (*.zpj);;All Files (*)");
}

void TFormZyqEd::SelectProjectNodes()
{
    if (FormWorkspace)
        FormWorkspace->SelectProjectNode();
    if (FormOutputProject)
        FormOutputProject->SelectProjectNode();
}

void TFormZyqEd::SetProject(RProject* project)
{
    if (project == gProject)
        return;
    // Before the old project goes: a find thread may still walk it through the old provider.
    RProjectFindProvider::Install(project);
    delete std::exchange(gProject, project);
    ShowTitle();
    UpdateMenuProject(0);
    UpdateProject();
    if (gConfig)
        gConfig->fLastProject = project && R_FileExists(project->fFilename) ? project->fFilename : QString();
}

int TFormZyqEd::ProjectSave(const QString& fileName)
{
    if (!gProject)
        return -1;
    const QString oldName = gProject->fFilename;
    gProject->fFilename = fileName;
    RFile* open = FindFilePtr(fileName, RFile::kDocument);
    const bool released = open && open->ReleaseHandle() == 0;
    const int result = gProject->Write();
    if (released)
        open->GrabHandle();
    if (result < 0) {
        R_ShowError(QStringLiteral("Could not write to the project file '") + fileName + QStringLiteral("'."));
        gProject->fFilename = oldName;
        return -1;
    }
    SaveProjectWorkspace(1);
    ShowStatusMessage(QStringLiteral("Saved project."), 0);
    gProject->fModified = 0;
    gProject->fUntitled = 0;
    UpdateProject();
    ShowTitle();
    if (gConfig)
        gConfig->fRecentProjects.Add(fileName);
    UpdateRecentProjects();
    if (gEdit && gEdit->GetFile() && gEdit->GetFilename() == fileName)
        CheckForChange(gEdit->GetFile(), 0);
    return 0;
}

int TFormZyqEd::AskToSaveProject(RProject* project)
{
    if (!project || !project->fModified)
        return 0;
    int check = 0;
    const int answer = fAsk(
        QMessageBox::Question, QStringLiteral("Save changes to project '") + project->fFilename + QStringLiteral("'?"),
        QString(), &check, QStringLiteral("&Save"), QMessageBox::AcceptRole, QStringLiteral("&Discard"),
        QMessageBox::DestructiveRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1);
    if (answer == QMessageBox::AcceptRole)
        return ProjectSave(project->fFilename) < 0 ? -1 : 1;
    if (answer == QMessageBox::DestructiveRole)
        return 0;
    return -1;
}

int TFormZyqEd::ProjectSetModified(int modified, int autoSave)
{
    if (!gProject || gProject->fUntitled)
        return 0;
    const int before = gProject->fModified;
    gProject->fModified = modified ? 1 : 0;
    if (modified && autoSave && gProject->fAutoSave)
        ProjectSave(gProject->fFilename);
    if (gProject->fModified != before) {
        UpdateProject();
        ShowTitle();
    }
    return 1;
}

int TFormZyqEd::OpenProjectFile(const QString& fileName)
{
    if (gProject && gProject->fModified && AskToSaveProject(gProject) < 0)
        return kCancelled;
    auto project = std::make_unique<RProject>();
    project->fFilename = fileName;
    const int result = project->Read();
    if (result < 0) {
        R_ClearStatusMessage();
        R_ShowStatusWarning(QStringLiteral("Could not open project '") + fileName + QStringLiteral("'."), -1, 0);
        if (gConfig)
            gConfig->fRecentProjects.Add(fileName);
        UpdateRecentProjects();
        return -1;
    }
    if (project->fIncludeWorkspace && AskToSaveFiles() == -1)
        return kCancelled;
    RProject* opened = project.release();
    SetProject(opened);
    SelectProjectNodes();
    if (gConfig)
        gConfig->fRecentProjects.Add(fileName);
    UpdateRecentProjects();
    if (opened->ReadWorkspace() == 1)
        LoadWorkspace(opened->GetWorkspace());
    else
        LoadWorkspace(GetAppWorkspace());
    if (result == kMissingEndTag)
        ShowStatusMessage(MissingEndTagText(fileName), 0);
    else
        ShowStatusMessage(QStringLiteral("Opened project '") + fileName + QStringLiteral("'."), 0);
    return 0;
}

int TFormZyqEd::ProjectClose(int reloadAppWorkspace)
{
    SaveProjectWorkspace(1);
    if (gProject) {
        if (gProject->fModified && AskToSaveProject(gProject) < 0)
            return -1;
        if (gProject->fIncludeWorkspace) {
            if (AskToSaveFiles() == -1)
                return -1;
            if (reloadAppWorkspace)
                LoadWorkspace(GetAppWorkspace());
        }
    }
    SetProject(nullptr);
    return 0;
}

void TFormZyqEd::ProjectEdit()
{
    if (gProject && !gProject->fUntitled)
        ShowFile(gProject->fFilename);
}

int TFormZyqEd::ProjectAddExistingFiles(RProject* project, RProjectRecord* folder)
{
    return project ? FinishProjectAdd(TFormProject::AddExistingFiles(project, folder)) : 0;
}

int TFormZyqEd::ProjectAddCurrentFile(RProject* project, RProjectRecord* folder)
{
    return project ? FinishProjectAdd(TFormProject::AddCurrentFile(project, folder)) : 0;
}

int TFormZyqEd::ProjectAddOpenFiles(RProject* project, RProjectRecord* folder)
{
    return project ? FinishProjectAdd(TFormProject::AddAllOpenFiles(project, folder)) : 0;
}

int TFormZyqEd::FinishProjectAdd(int count)
{
    if (count > 0)
        ProjectSetModified(1, 1);
    ProjectShowStatusMessage(count, 0, 0);
    UpdateProject();
    return count;
}

int TFormZyqEd::ProjectAddExistingFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return 0;
    const int added = TFormProject::AddExistingFolder(project, folder);
    if (added > 0)
        ProjectSetModified(1, 1);
    UpdateProject();
    UpdateMenuProject(0);
    return added;
}

RProjectRecord* TFormZyqEd::ProjectAddNewFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return nullptr;
    RProjectRecord* record = TFormProject::AddNewFolder(project, folder);
    ProjectSetModified(1, 1);
    UpdateProject();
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

int TFormZyqEd::ProjectRemove(RProject* project, RProjectRecord* record)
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
        ProjectSetModified(1, 1);
    ProjectShowStatusMessage(count, folders, 1);
    UpdateProject();
    return count;
}

int TFormZyqEd::ReloadProject(RProject* project)
{
    if (!project)
        return 0;
    const QString name = project->fFilename;
    const int policy = project->fReloadPolicy;
    if (ProjectOpen(name) == 0 && gProject)
        gProject->fReloadPolicy = policy;
    return 1;
}

int TFormZyqEd::CheckProjectForChange(RProject* project)
{
    if (!project || project->fReloadPolicy == 2)
        return -1;
    if (project->fReloadPolicy == 1) {
        if (project->CheckForChange()) {
            ReloadProject(project);
            return 1;
        }
        return -1;
    }
    if (!project->CheckForChange())
        return -1;
    int check = 0;
    const int answer = fAsk(QMessageBox::Question,
                            QStringLiteral("Warning: Project '") + project->fFilename +
                                QStringLiteral("' has been modified on disk.\n\nDo you wish to reload the project?"),
                            QString(), &check, QStringLiteral("&Reload"), QMessageBox::AcceptRole,
                            QStringLiteral(" &Always Reload "), QMessageBox::YesRole, QStringLiteral("&Ignore"),
                            QMessageBox::RejectRole, QStringLiteral(" A&lways Ignore "), QMessageBox::NoRole);
    switch (answer) {
    case QMessageBox::AcceptRole:
        ReloadProject(project);
        return 1;
    case QMessageBox::YesRole:
        project->fReloadPolicy = 1;
        ReloadProject(project);
        return 1;
    case QMessageBox::NoRole:
        project->fReloadPolicy = 2;
        return 0;
    default:
        return 0;
    }
}

void TFormZyqEd::ClearRecentProjects()
{
    int check = 0;
    const int answer =
        fAsk(QMessageBox::Question,
             QStringLiteral("Are you sure you want to clear all projects from the Recent Projects list?"), QString(),
             &check, QStringLiteral("&Clear"), QMessageBox::AcceptRole, QStringLiteral("Can&cel"),
             QMessageBox::RejectRole, QString(), -1, QString(), -1);
    if (answer != QMessageBox::AcceptRole || !gConfig)
        return;
    gConfig->fRecentProjects.Clear();
    UpdateRecentProjects();
}

void TFormZyqEd::AllocateProjectDialog()
{
    if (!FormProject)
        FormProject = new TFormProject(GetFrameWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                             Qt::WindowCloseButtonHint);
}

void TFormZyqEd::on_ActionProjectNew_triggered()
{
    const bool leavesWorkspace = gProject && gProject->fIncludeWorkspace;
    if (gProject && gProject->fModified && AskToSaveProject(gProject) < 0)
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
    SaveFocus();
    if (FormProject->exec() != QDialog::Accepted) {
        RestoreFocus(1);
        return;
    }
    // The new project's own workspace starts from the documents open now: nothing closes and no edit is lost.
    // Only going from a project's own workspace back to the program's replaces the open documents; they are
    // asked about first, as when that project closes.
    if (project->fIncludeWorkspace) {
        if (!leavesWorkspace)
            SaveAppWorkspace();
    } else if (leavesWorkspace) {
        if (AskToSaveFiles() == -1) {
            RestoreFocus(1);
            return;
        }
        LoadWorkspace(GetAppWorkspace());
    }
    SetProject(project.release());
    SelectProjectNodes();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionProjectSave_triggered()
{
    if (!gProject)
        return;
    if (gProject->fUntitled)
        on_ActionProjectSaveAs_triggered();
    else
        ProjectSave(gProject->fFilename);
}

void TFormZyqEd::on_ActionProjectSaveAs_triggered()
{
    if (!gProject)
        return;
    SaveFocus();
    const QString start =
        R_GetPathName(gConfig->GetLastDir(kDirProjectSaveKind, R_GetPathName(gProject->fFilename, true)), true) +
        R_GetBaseName(gProject->fFilename);
    const QString chosen =
        RFileDialog::getSaveFileName(GetFrameWindow(), QStringLiteral("Save Project"), start, GetProjectSaveFilter());
    if (!chosen.isEmpty()) {
        const int result = ProjectSave(chosen);
        gConfig->SetLastDir(kDirProjectSaveKind, R_GetPathName(chosen, false));
        if (result == 0) {
            gConfig->fRecentProjects.Add(chosen);
            gConfig->fLastProject = chosen;
            UpdateRecentProjects();
        }
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionProjectClose_triggered()
{
    if (ProjectClose(1) < 0)
        return;
    UpdateRecentProjects();
    ShowStatusMessage(QStringLiteral("Closed project."), 0);
}

void TFormZyqEd::on_ActionProjectOptions_triggered()
{
    if (!gProject)
        return;
    SaveProjectWorkspace(0);
    if (fAppWorkspaceShown)
        SaveAppWorkspace();
    AllocateProjectDialog();
    FormProject->Setup(TFormProject::kModeEdit, gProject);
    SaveFocus();
    const bool accepted = FormProject->exec() == QDialog::Accepted;
    const int oldInclude = FormProject->GetOldIncludeWorkspace();
    if (accepted && gProject->fIncludeWorkspace != oldInclude) {
        if (AskToSaveFiles() == -1) {
            gProject->fIncludeWorkspace = oldInclude;
        } else if (!gProject->fIncludeWorkspace) {
            LoadWorkspace(GetAppWorkspace());
        } else if (gProject->ReadWorkspace() == 1) {
            LoadWorkspace(gProject->GetWorkspace());
        } else {
            NewWorkspace();
        }
    }
    if (accepted)
        ProjectSetModified(1, 1);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionProjectAddExistingFiles_triggered()
{
    ProjectAddExistingFiles(gProject, nullptr);
}

void TFormZyqEd::on_ActionProjectAddExistingFolder_triggered()
{
    ProjectAddExistingFolder(gProject, nullptr);
}

void TFormZyqEd::on_ActionProjectAddNewFolder_triggered()
{
    ProjectAddNewFolder(gProject, nullptr);
}

void TFormZyqEd::on_ActionProjectAddCurrentFile_triggered()
{
    ProjectAddCurrentFile(gProject, nullptr);
}

void TFormZyqEd::on_ActionProjectAddOpenFiles_triggered()
{
    ProjectAddOpenFiles(gProject, nullptr);
}
