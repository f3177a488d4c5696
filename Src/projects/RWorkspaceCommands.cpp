#include "RWorkspaceCommands.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RFile.h"
#include "RList.h"
#include "RMessages.h"
#include "RProject.h"
#include "RTabWidgetStack.h"
#include "RUtilFile.h"
#include "RWorkspace.h"
#include "RWorkspaceCommandsHost.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QStringList>

RWorkspaceCommands::RWorkspaceCommands(RWorkspaceCommandsHost& host)
    : fHost(host), fAppWorkspace(std::make_unique<RWorkspace>())
{
}

RWorkspaceCommands::~RWorkspaceCommands() = default;

int RWorkspaceCommands::StoreWorkspace(RWorkspace* workspace)
{
    workspace->Clear();
    REditPage* current = fHost.CurrentPage();
    if (RTabWidgetStack* main = fHost.Stack(0))
        main->AddToWorkspace(workspace, current);
    const int floating = fHost.FloatingCount();
    for (int i = 0; i < floating; ++i) {
        if (RTabWidgetStack* stack = fHost.Stack(i + 1))
            stack->AddToWorkspace(workspace, current);
    }
    return floating;
}

void RWorkspaceCommands::SaveAppWorkspace()
{
    const RProject* project = fHost.Project();
    if (project && project->fIncludeWorkspace)
        return;
    StoreWorkspace(fAppWorkspace.get());
}

int RWorkspaceCommands::SaveWorkspace(RWorkspace* workspace, const QString& fileName, int showErrors)
{
    workspace->SetWorkspaceFilename(fileName);
    // A document of that very file would keep its handle on the old inode while the new file moves in.
    RFile* open = fHost.DocumentFile(fileName);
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

int RWorkspaceCommands::SaveProjectWorkspace(int showErrors)
{
    RProject* project = fHost.Project();
    if (!project || !project->fIncludeWorkspace)
        return -1;
    RWorkspace* workspace = project->CreateWorkspace();
    StoreWorkspace(workspace);
    return SaveWorkspace(workspace, project->GetWorkspaceFilename(), showErrors);
}

void RWorkspaceCommands::StoreShownWorkspace()
{
    SaveProjectWorkspace(0);
    if (fAppWorkspaceShown)
        SaveAppWorkspace();
}

void RWorkspaceCommands::SaveWorkspaceAs(const QString& fileName)
{
    RWorkspace workspace;
    StoreWorkspace(&workspace);
    SaveWorkspace(&workspace, fileName, 1);
}

int RWorkspaceCommands::NewWorkspace()
{
    fHost.CloseAll(1);
    fAppWorkspaceShown = 0;
    return 0;
}

void RWorkspaceCommands::RestoreAppWorkspace()
{
    // A project that brings its own layout keeps it.
    const RProject* project = fHost.Project();
    if (project && project->fIncludeWorkspace)
        return;
    // An empty layout has nothing to rebuild; the window shows it as it stands.
    if (fAppWorkspace->GetNumFiles() == 0)
        fAppWorkspaceShown = 1;
    else
        LoadWorkspace(fAppWorkspace.get());
}

void RWorkspaceCommands::AutoRecoveryWritten()
{
    // A half-rebuilt window is no layout to keep, and the load may be reading the application workspace.
    if (!fLoading)
        fHost.WriteConfig();
}

void RWorkspaceCommands::LoadWorkspace(RWorkspace* workspace)
{
    if (fAppWorkspaceShown && workspace == fAppWorkspace.get())
        return;
    const QScopedValueRollback loading(fLoading, true);
    fHost.CloseAll(0);
    fAppWorkspaceShown = workspace == fAppWorkspace.get() ? 1 : 0;
    fHost.CloseStartPage();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    for (int i = 0; i < workspace->GetNumStacks(); ++i) {
        if (i > 0 && fHost.FloatingCount() < i)
            fHost.AddFloating(i);
        if (RTabWidgetStack* stack = fHost.Stack(i))
            stack->ReadFromWorkspace(workspace, i);
    }

    // Templates the documents run while they open must not pull the Output panel forward.
    const int quiet = fHost.SetOutputQuiet(1);

    RList recoveryList;
    QStringList failed;
    for (int i = 0; i < workspace->GetNumFiles(); ++i) {
        const RWorkspaceFile& entry = *workspace->GetFile(i);
        const bool select = i == workspace->GetSelectedFile();
        if (entry.fileName == QLatin1String(RWorkspaceCommandsHost::kStartPage)) {
            // The start page has no builder yet; its record waits for it.
            continue;
        }
        TFormEdit* edit = nullptr;
        const int opened = fHost.OpenEntry(entry, select, &recoveryList, &edit);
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
            const int id = fHost.SyntaxId(entry.syntax);
            if (id >= 0)
                edit->SetSyntaxID(id, 1);
            if (edit->GetSyntaxID() != before)
                fHost.SyntaxChanged();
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
        fHost.ShowRecoveryDialog(&recoveryList);

    // Targets that opened after the source that names them.
    for (TFormEdit* edit : gEditList) {
        if (!edit->GetFileTarget() && !edit->GetFileTargetName().isEmpty()) {
            if (TFormEdit* target = fHost.FindDocument(edit->GetFileTargetName()))
                edit->SetFileTarget(edit->GetFileTargetName(), edit->IsFileTargetChosen(), target);
        }
    }
    fHost.SetOutputQuiet(quiet);
    R_ClearStatusMessage();

    fHost.TidyStacks();
    if (!failed.isEmpty())
        fHost.ShowUnopened(failed);
    fHost.UpdateFileMenu();
}
