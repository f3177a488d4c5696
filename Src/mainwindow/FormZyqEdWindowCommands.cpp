// Commands of the frame that belong to no single menu: the project trees, where a tab group sits, Duplicate Window
// and the support page.

#include "FormEdit.h"
#include "FormOutputProject.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTemplate.h"
#include "RUtilInterface.h"

void TFormZyqEd::UpdateProject()
{
    if (FormWorkspace)
        FormWorkspace->UpdateProject(gProject);
    if (FormOutputProject)
        FormOutputProject->UpdateProject(gProject);
}

void TFormZyqEd::UpdateProjectNode(RProjectRecord* record)
{
    if (FormWorkspace)
        FormWorkspace->UpdateProjectNode(record);
    if (FormOutputProject)
        FormOutputProject->UpdateProjectNode(record);
}

int TFormZyqEd::LocateTabWidget(RTabWidget* group, int& stackIndex, int& groupIndex) const
{
    stackIndex = -1;
    groupIndex = -1;
    if (!group)
        return -1;
    RTabWidgetStack* stack = group->fTabWidgetStack;
    stackIndex = stack == fTabWidgetStack ? 0 : 1 + FindFloatingTabWidgetStack(stack);
    groupIndex = stack ? stack->FindTabWidget(group) : -1;
    return 0;
}

void TFormZyqEd::on_ActionWindowsDuplicateWindow_triggered()
{
    if (!gEdit || !gFile)
        return;
    const QString active = gEdit->GetActiveTemplate();
    RTemplate* record = gConfig && !active.isEmpty() ? gConfig->FindTemplateByFilename(active, 1, 0) : nullptr;
    TFormEdit* window = CreateEditWindow(gFile, true);
    if (window && record)
        TemplateCommands()->LoadTemplate(window, record, 1, 0);
}
