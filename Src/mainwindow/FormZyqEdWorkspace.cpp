// The window's side of workspaces: filling one from the tab stacks, writing it to a file and rebuilding the window
// from one.

#include "FormEdit.h"
#include "FormFileList.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProject.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxMenuList.h"
#include "RTabWidgetStack.h"
#include "RUtilFile.h"
#include "RWorkspace.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace {

constexpr const char* kStartupPage = "Startup";

} // namespace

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
            else if (const RSyntax* syntax = R_SyntaxList().FindSyntaxForEntry(entry.syntax))
                id = syntax->fID;
            if (id >= 0)
                edit->SetSyntaxID(id, 1);
            if (edit->GetSyntaxID() != before) {
                fSyntaxMenuList->Update(1);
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
