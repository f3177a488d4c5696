// The window's side of workspaces: filling one from the tab stacks, writing it to a file, rebuilding the window
// from one, and opening workspace files through the project command.

#include "FormEdit.h"
#include "FormFileList.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProject.h"
#include "RSyntax.h"
#include "RTabWidgetStack.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RWorkspace.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace {

// The file-dialog kinds of the project commands.
constexpr int kDirProjectOpen = 8;
constexpr int kDirWorkspaceSave = 9;

constexpr const char* kStartupPage = "Startup";

} // namespace

QString TFormZyqEd::GetProjectFilter()
{
    return QStringLiteral(
        "All Project Files (*.zpj *.zwk);;Zyq Project Files (*.zpj);;Zyq Workspace Files (*.zwk);;All Files (*)");
}

QString TFormZyqEd::GetWorkspaceSaveFilter()
{
    return QStringLiteral("Zyq Workspace Files (*.zwk);;All Files (*)");
}

int TFormZyqEd::StoreWorkspace(RWorkspace* workspace)
{
    workspace->Clear();
    fTabWidgetStack->AddToWorkspace(workspace, gEditPage);
    const int floating = GetNumFloatingDockWidgets();
    for (int i = 0; i < floating; ++i) {
        if (RTabWidgetStack* stack = GetFloatingTabWidgetStack(i))
            stack->AddToWorkspace(workspace, gEditPage);
    }
    return floating;
}

void TFormZyqEd::SaveAppWorkspace()
{
    if (gProject && gProject->fIncludeWorkspace)
        return;
    StoreWorkspace(fAppWorkspace.get());
}

int TFormZyqEd::SaveWorkspace(RWorkspace* workspace, const QString& fileName, int showErrors)
{
    workspace->SetWorkspaceFilename(fileName);
    // A document of that very file would keep its handle on the old inode while the new file moves in.
    RFile* open = FindFilePtr(fileName, RFile::kDocument);
    const bool released = open && open->ReleaseHandle() == 0;
    const int result = workspace->WriteXML();
    if (result < 0) {
        const QString text = QStringLiteral("Could not write workspace file '") + fileName + QStringLiteral("'.");
        if (showErrors)
            R_ShowError(text);
        else
            R_ShowStatusWarning(text, -1, 0);
    }
    if (released)
        open->GrabHandle();
    return result < 0 ? -1 : 0;
}

int TFormZyqEd::SaveProjectWorkspace(int showErrors)
{
    if (!gProject || !gProject->fIncludeWorkspace)
        return -1;
    RWorkspace* workspace = gProject->CreateWorkspace();
    StoreWorkspace(workspace);
    return SaveWorkspace(workspace, gProject->GetWorkspaceFilename(), showErrors);
}

int TFormZyqEd::NewWorkspace()
{
    CloseAll(1);
    fAppWorkspaceShown = 0;
    return 0;
}

void TFormZyqEd::on_ActionProjectSaveWorkspace_triggered()
{
    QString proposed = gConfig->fLastWorkspaceDir;
    if (proposed.isEmpty())
        proposed =
            R_GetPathName(gConfig->GetLastDir(kDirWorkspaceSave, QString()), true) + QStringLiteral("Workspace1.zwk");
    SaveFocus();
    const QString chosen = RFileDialog::getSaveFileName(GetFrameWindow(), QStringLiteral("Save Workspace"), proposed,
                                                        GetWorkspaceSaveFilter());
    if (!chosen.isEmpty()) {
        RWorkspace workspace;
        StoreWorkspace(&workspace);
        SaveWorkspace(&workspace, chosen, 1);
        gConfig->SetLastDir(kDirWorkspaceSave, R_GetPathName(chosen, false));
        gConfig->fRecentProjects.Add(chosen);
        gConfig->fLastWorkspaceDir = chosen;
        UpdateRecentProjects();
    }
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionProjectOpen_triggered()
{
    const QString projectDir = gProject ? R_GetPathName(gProject->fFilename, false) : QString();
    // The project stays closed even when the file dialog is then cancelled.
    if (ProjectClose(1) < 0)
        return;
    SaveFocus();
    const QString chosen =
        RFileDialog::getOpenFileName(GetFrameWindow(), QStringLiteral("Open Project/Workspace"),
                                     gConfig->GetLastDir(kDirProjectOpen, projectDir), GetProjectFilter());
    if (chosen.isEmpty()) {
        RestoreFocus(1);
        return;
    }
    gConfig->SetLastDir(kDirProjectOpen, R_GetPathName(chosen, false));
    ProjectOpen(chosen);
    RestoreFocus(1);
}

void TFormZyqEd::On_AutoRecoveryWritten()
{
    // A half-rebuilt window is no layout to keep, and the load may be reading the application workspace.
    if (!fLoadingWorkspace)
        WriteConfig(1);
}

void TFormZyqEd::On_ActionOpenRecentProject_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        ProjectOpen(action->toolTip());
}

int TFormZyqEd::ProjectOpen(const QString& fileName)
{
    SaveProjectWorkspace(0);
    if (fAppWorkspaceShown)
        SaveAppWorkspace();

    // The extension test is case-sensitive: "w.ZWK" is no workspace name.
    if (fileName.endsWith(QLatin1String(".zwk"))) {
        if (AskToSaveFiles() == -1)
            return -90;
        RWorkspace workspace;
        workspace.SetWorkspaceFilename(fileName);
        const int result = workspace.ReadXML(1);
        if (result < 0)
            return -1;
        LoadWorkspace(&workspace);
        if (result == 203)
            R_ShowStatusMessage(QStringLiteral("Workspace '") + R_GetBaseName(fileName) +
                                QStringLiteral("' was missing an end tag. File may contain incorrect data."));
        else
            R_ShowStatusMessage(QStringLiteral("Opened workspace '") + fileName + QStringLiteral("'."));
        return 202;
    }

    return OpenProjectFile(fileName);
}

void TFormZyqEd::LoadWorkspace(RWorkspace* workspace)
{
    if (fAppWorkspaceShown && workspace == fAppWorkspace.get())
        return;
    const QScopedValueRollback loading(fLoadingWorkspace, true);
    CloseAll(0);
    fAppWorkspaceShown = workspace == fAppWorkspace.get() ? 1 : 0;
    // Closing the last document may have shown the start page; the workspace says where it belongs.
    if (REditPage* startPage = FindEditPage(QLatin1String(kStartupPage)))
        CloseFile(startPage, true, true, true);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    for (int i = 0; i < workspace->GetNumStacks(); ++i) {
        RTabWidgetStack* stack = fTabWidgetStack;
        if (i > 0) {
            while (GetNumFloatingDockWidgets() < i)
                AddFloatingDockWidget(-1, -1, -1, -1);
            stack = GetFloatingTabWidgetStack(i - 1);
        }
        if (stack)
            stack->ReadFromWorkspace(workspace, i);
    }

    // Templates the documents run while they open must not pull the Output panel forward.
    const int quiet = FormOutput ? FormOutput->GetQuiet() : 0;
    if (FormOutput)
        FormOutput->SetQuiet(1);

    RList recoveryList;
    QStringList failed;
    for (int i = 0; i < workspace->GetNumFiles(); ++i) {
        const RWorkspaceFile& entry = *workspace->GetFile(i);
        const bool select = i == workspace->GetSelectedFile();
        if (entry.fileName == QLatin1String(kStartupPage)) {
            // The start page has no builder yet; its record waits for it.
            continue;
        }
        TFormEdit* edit = nullptr;
        const int opened = OpenFile(select, entry.fileName, &recoveryList, entry.readOnly != 0, 0, true, true, nullptr,
                                    entry.stack, entry.group, 1, 0, 0, -1, &edit, 0, 0, 1);
        if (opened < 0 || opened == 200 || !edit) {
            if (opened < 0)
                failed << entry.fileName;
            continue;
        }
        if (entry.active)
            edit->SetActiveTab();
        if (gConfig->fRememberCursor) {
            edit->SetCursor(entry.cursor, 0, -1, REditZyq::kScrollNoneQuiet, -1);
            edit->SetScrollY(entry.scrollY);
            edit->SetScrollX(entry.scrollX);
        }
        if (gConfig->fRememberSelection) {
            if (entry.columnSize >= 0)
                edit->SetSelection(entry.selectionStart, entry.selectionSize, 0, 2, entry.columnStart,
                                   entry.columnStart + entry.columnSize);
            else
                edit->SetSelection(entry.selectionStart, entry.selectionSize, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        }
        if (entry.startAddress > 0)
            edit->SetStartingAddress(entry.startAddress, 0);
        if (gConfig->fRememberLastSyntax && !entry.syntax.isEmpty()) {
            const int before = edit->GetSyntaxID();
            int id = -1;
            if (entry.syntax == QLatin1String("Plain"))
                id = 0;
            else if (const RSyntax* syntax = FindSyntax(entry.syntax))
                id = syntax->fID;
            if (id >= 0)
                edit->SetSyntaxID(id, 1);
            if (edit->GetSyntaxID() != before) {
                UpdateMenuViewSyntax(1);
                UpdateStatusBarSyntax();
            }
        }
        if (gConfig->fRememberLastScript) {
            if (!entry.script.isEmpty() && R_FileExists(entry.script))
                edit->SetActiveScript(entry.script, 1);
            if (edit->IsScript() && !entry.target.isEmpty() && R_FileExists(entry.target))
                edit->SetFileTarget(entry.target, 1, nullptr);
        }
        if (gConfig->fRememberLastTemplate) {
            if (!entry.templateName.isEmpty() && R_FileExists(entry.templateName))
                edit->SetActiveTemplate(entry.templateName, 1);
            if (edit->IsTemplate() && !entry.target.isEmpty() && R_FileExists(entry.target))
                edit->SetFileTarget(entry.target, 1, nullptr);
        }
        if (!entry.highlights.isEmpty()) {
            edit->SetFileHighlights(entry.highlights);
            edit->ResolveHighlighters();
        }
    }

    if (recoveryList.GetCount() > 0)
        ShowRecoveryDialog(&recoveryList);

    // Targets that opened after the source that names them.
    for (TFormEdit* edit : gEditList) {
        if (!edit->GetFileTarget() && !edit->GetFileTargetName().isEmpty()) {
            if (TFormEdit* target = FindEditPtrFromFilename(edit->GetFileTargetName(), 0))
                edit->SetFileTarget(edit->GetFileTargetName(), edit->IsFileTargetChosen(), target);
        }
    }
    if (FormOutput)
        FormOutput->SetQuiet(quiet);
    R_ClearStatusMessage();

    for (int i = 0; i < GetNumFloatingDockWidgets(); ++i)
        GetFloatingDockWidget(i)->UpdateTitle();
    for (int i = GetNumFloatingDockWidgets() - 1; i >= 0; --i) {
        if (RTabWidgetStack* stack = GetFloatingTabWidgetStack(i))
            DeleteTabWidgetsIfEmpty(stack);
    }
    DeleteTabWidgetsIfEmpty(fTabWidgetStack);
    if (RFloatingDockWidget* first = GetFloatingDockWidget(0))
        HideFloatingTabWidgetIfEmpty(first);

    if (!failed.isEmpty()) {
        TFormFileList* dialog = AllocateFileListDialog();
        dialog->Setup(100, failed, QString());
        dialog->exec();
    }
    UpdateMenuFile(0);
}
