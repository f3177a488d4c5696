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

QAction* TFormZyqEd::AddTableAction(const QString& name, const QString& text, QMenu* menu)
{
    if (findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
        qFatal("%s is made twice", qPrintable(name));
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    menu->addAction(action);
    return action;
}

void TFormZyqEd::ConnectCommands()
{
    // Typed, so that a handler renamed or removed stops the build instead of leaving its command dead.
    const auto join = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        MarkHandled(action);
    };
    join(ActionFileOpenProcess, &TFormZyqEd::on_ActionFileOpenProcess_triggered);
    join(ActionViewFullScreen, &TFormZyqEd::on_ActionViewFullScreen_triggered);
    join(ActionWindowsMinimize, &TFormZyqEd::on_ActionWindowsMinimize_triggered);
    join(ActionWindowsSplitWindow, &TFormZyqEd::on_ActionWindowsSplitWindow_triggered);
    join(ActionWindowsSynchronize, &TFormZyqEd::on_ActionWindowsSynchronize_triggered);
    join(ActionWindowsSynchronizeTemplate, &TFormZyqEd::on_ActionWindowsSynchronizeTemplate_triggered);
    join(ActionToolsOptions, &TFormZyqEd::on_ActionToolsOptions_triggered);
    join(ActionFloatingAllowDocking, &TFormZyqEd::on_ActionFloatingAllowDocking_triggered);
    ConnectRoomCommands();
    join(ActionViewGotoDefinition, &TFormZyqEd::on_ActionViewGotoDefinition_triggered);
    join(ActionViewGotoDeclaration, &TFormZyqEd::on_ActionViewGotoDeclaration_triggered);
    join(ActionViewFontHidden, &TFormZyqEd::on_ActionViewFontHidden_triggered);
    join(ActionDebugQuickWatch, &TFormZyqEd::on_ActionDebugQuickWatch_triggered);
    join(ActionViewRefresh, &TFormZyqEd::on_ActionViewRefresh_triggered);
    connect(MenuView, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuView_aboutToShow);
    connect(MenuWindow, &QMenu::triggered, this, &TFormZyqEd::on_MenuWindow_triggered);
    connect(MenuWindow, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuWindow_aboutToShow);
    connect(MenuOpenRecent, &QMenu::aboutToShow, this, [this] { MainDocumentOpen()->FillRecentFilesMenu(); });
    connect(MenuOpenRecentProjects, &QMenu::aboutToShow, this,
            [this] { MainDocumentOpen()->FillRecentProjectsMenu(); });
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
