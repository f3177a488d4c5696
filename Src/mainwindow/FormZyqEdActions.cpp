#include "FormZyqEd.h"

#include <QAction>
#include <QMenu>

QList<QAction*> TFormZyqEd::FindActionsWithoutHandler(const QObject* window, const QSet<const QAction*>& handled)
{
    QList<QAction*> missing;
    for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QString name = action->objectName();
        if (name.isEmpty() || action->property("noSlot").toBool())
            continue;
        if (!handled.contains(action))
            missing.append(action);
    }
    return missing;
}

void TFormZyqEd::MarkHandled(const QAction* action)
{
    if (fHandledActions.contains(action))
        qFatal("%s is joined to its command twice", qPrintable(action->objectName()));
    fHandledActions.insert(action);
}

void TFormZyqEd::ConnectCommands()
{
    // Typed, so that a handler renamed or removed stops the build instead of leaving its command dead.
    const auto join = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        MarkHandled(action);
    };
    join(ActionFileOpenProcess, &TFormZyqEd::on_ActionFileOpenProcess_triggered);
    join(ActionFileOpen, &TFormZyqEd::on_ActionFileOpen_triggered);
    join(ActionFileManageRecovery, &TFormZyqEd::on_ActionFileManageRecovery_triggered);
    join(ActionFileNew, &TFormZyqEd::on_ActionFileNew_triggered);
    join(ActionFileSave, &TFormZyqEd::on_ActionFileSave_triggered);
    join(ActionFileSaveAs, &TFormZyqEd::on_ActionFileSaveAs_triggered);
    join(ActionFileSaveCopy, &TFormZyqEd::on_ActionFileSaveCopy_triggered);
    join(ActionFileSaveSelection, &TFormZyqEd::on_ActionFileSaveSelection_triggered);
    join(ActionFileRenameFile, &TFormZyqEd::on_ActionFileRenameFile_triggered);
    join(ActionFileSaveAll, &TFormZyqEd::on_ActionFileSaveAll_triggered);
    join(ActionFileClose, &TFormZyqEd::on_ActionFileClose_triggered);
    join(ActionFileCloseAll, &TFormZyqEd::on_ActionFileCloseAll_triggered);
    join(ActionFileCloseAllExceptThis, &TFormZyqEd::on_ActionFileCloseAllExceptThis_triggered);
    join(ActionFileEmailFile, &TFormZyqEd::on_ActionFileEmailFile_triggered);
    join(ActionFileRevert, &TFormZyqEd::on_ActionFileRevert_triggered);
    join(ActionFileExit, &TFormZyqEd::on_ActionFileExit_triggered);
    join(ActionViewFullScreen, &TFormZyqEd::on_ActionViewFullScreen_triggered);
    join(ActionWindowsMinimize, &TFormZyqEd::on_ActionWindowsMinimize_triggered);
    join(ActionWindowsSplitWindow, &TFormZyqEd::on_ActionWindowsSplitWindow_triggered);
    join(ActionWindowsSynchronize, &TFormZyqEd::on_ActionWindowsSynchronize_triggered);
    join(ActionWindowsSynchronizeTemplate, &TFormZyqEd::on_ActionWindowsSynchronizeTemplate_triggered);
    join(ActionFileRestartAsAdmin, &TFormZyqEd::on_ActionFileRestartAsAdmin_triggered);
    join(ActionToolsOptions, &TFormZyqEd::on_ActionToolsOptions_triggered);
    join(ActionViewBookmarks, &TFormZyqEd::on_ActionViewBookmarks_triggered);
    join(ActionViewWorkspace, &TFormZyqEd::on_ActionViewWorkspace_triggered);
    join(ActionViewProject, &TFormZyqEd::on_ActionViewProject_triggered);
    join(ActionViewExplorer, &TFormZyqEd::on_ActionViewExplorer_triggered);
    join(ActionViewInspector, &TFormZyqEd::on_ActionViewInspector_triggered);
    join(ActionViewVariables, &TFormZyqEd::on_ActionViewVariables_triggered);
    join(ActionViewVisualize, &TFormZyqEd::on_ActionViewVisualize_triggered);
    join(ActionViewFunctions, &TFormZyqEd::on_ActionViewFunctions_triggered);
    join(ActionViewWatches, &TFormZyqEd::on_ActionViewWatches_triggered);
    join(ActionViewCallStack, &TFormZyqEd::on_ActionViewCallStack_triggered);
    join(ActionViewBreakpoints, &TFormZyqEd::on_ActionViewBreakpoints_triggered);
    join(ActionDebugViewCallStack, &TFormZyqEd::on_ActionDebugViewCallStack_triggered);
    join(ActionDebugViewBreakpoints, &TFormZyqEd::on_ActionDebugViewBreakpoints_triggered);
    join(ActionViewOutput, &TFormZyqEd::on_ActionViewOutput_triggered);
    join(ActionViewFindResults, &TFormZyqEd::on_ActionViewFindResults_triggered);
    join(ActionViewFindInFiles, &TFormZyqEd::on_ActionViewFindInFiles_triggered);
    join(ActionViewCompare, &TFormZyqEd::on_ActionViewCompare_triggered);
    join(ActionViewHistogram, &TFormZyqEd::on_ActionViewHistogram_triggered);
    join(ActionViewChecksum, &TFormZyqEd::on_ActionViewChecksum_triggered);
    join(ActionViewProcess, &TFormZyqEd::on_ActionViewProcess_triggered);
    join(ActionViewDisasm, &TFormZyqEd::on_ActionViewDisasm_triggered);
    join(ActionViewWorkspaceAll, &TFormZyqEd::on_ActionViewWorkspaceAll_triggered);
    join(ActionViewInspectorAll, &TFormZyqEd::on_ActionViewInspectorAll_triggered);
    join(ActionViewOutputAll, &TFormZyqEd::on_ActionViewOutputAll_triggered);
    join(ActionWindowsResetDocks, &TFormZyqEd::on_ActionWindowsResetDocks_triggered);
    join(ActionFloatingAllowDocking, &TFormZyqEd::on_ActionFloatingAllowDocking_triggered);
    ConnectRoomCommands();
    join(ActionViewGotoDefinition, &TFormZyqEd::on_ActionViewGotoDefinition_triggered);
    join(ActionViewGotoDeclaration, &TFormZyqEd::on_ActionViewGotoDeclaration_triggered);
    join(ActionViewFontHidden, &TFormZyqEd::on_ActionViewFontHidden_triggered);
    join(ActionDebugQuickWatch, &TFormZyqEd::on_ActionDebugQuickWatch_triggered);
    join(ActionViewRefresh, &TFormZyqEd::on_ActionViewRefresh_triggered);
    join(ActionDebugViewWatches, &TFormZyqEd::on_ActionDebugViewWatches_triggered);
    connect(MenuView, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuView_aboutToShow);
    connect(MenuWindow, &QMenu::triggered, this, &TFormZyqEd::on_MenuWindow_triggered);
    connect(MenuWindow, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuWindow_aboutToShow);
    connect(MenuOpenRecent, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuOpenRecent_aboutToShow);
    connect(MenuOpenRecentProjects, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuOpenRecentProjects_aboutToShow);
    connect(MenuViewFloatingTabs, &QMenu::aboutToShow, this, [this] { MainTabGroups()->FillFloatingMenu(); });
}

void TFormZyqEd::DisableActionsWithoutHandler()
{
    // A disabled entry shows the command is coming; an enabled one that does nothing would look broken.
    fActionsWithoutHandler.clear();
    for (QAction* action : FindActionsWithoutHandler(this, fHandledActions)) {
        action->setEnabled(false);
        fActionsWithoutHandler.insert(action);
    }
}

void TFormZyqEd::SetActionEnabled(QAction* action, bool enabled)
{
    if (!action)
        return;
    action->setEnabled(enabled && !fActionsWithoutHandler.contains(action));
}
