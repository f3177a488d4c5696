// Tabs or workspace entries dropped onto a tab group.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"
#include "RTabBar.h"
#include "RTabDropData.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"

#include <utility>

void TFormZyqEd::On_TabDragged(int mode, int index, QByteArray& data)
{
    auto* group = qobject_cast<RTabWidget*>(sender());
    auto* bar = qobject_cast<RTabBar*>(sender());
    if (!group && !bar)
        return;
    if (!group)
        group = GetTabWidgetFromBar(bar, true);
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    RList recoveryList;
    if (stack) {
        // Without data the dragged tab is the current page; damaged data names nothing.
        QStringList names;
        const bool fromData = !data.isEmpty();
        if (fromData)
            RTabDropData::ReadNames(data, &names);
        else
            names << QString();
        for (const QString& name : std::as_const(names)) {
            REditPage* page = fromData ? FindEditPtrFromFilename(name, 0) : gEditPage;
            if (!page && fromData && !name.isEmpty()) {
                int stackIndex = 0;
                int groupIndex = 0;
                LocateTabWidget(group, stackIndex, groupIndex);
                TFormEdit* opened = nullptr;
                MainDocumentOpen()->OpenFile(true, name, &recoveryList, false, 0, true, true, nullptr, stackIndex,
                                             groupIndex, -1, -1, 1, -1, &opened, 0, 1, 0);
                page = opened;
            }
            if (!page)
                break;
            RTabWidget* own = page->GetTabWidget();
            if (mode == 2 || mode == 3) {
                if (group->count() == 0) {
                    MoveEditWindow(page, group, 0, 1);
                    SelectFile(page, 1);
                } else if (!own || own->count() > 1 || own->fTabWidgetStack != stack) {
                    stack->SetTabsHorizontal(mode == 2 ? 1 : 0);
                    SplitTabWidget(group, page);
                } else if (own != group) {
                    // Alone in its group of this stack: the whole group moves after the target.
                    MoveTabWidget(own, stack->FindTabWidget(group) + 1);
                }
                // The rest of the records follow it into its group.
                if (page->GetTabWidget())
                    group = page->GetTabWidget();
                mode = 1;
                continue;
            }
            const int current = own == group ? page->CalculateTabIndex() : -1;
            int at = index == -1 ? (own == group ? current : group->count()) : index;
            if (own == group && current == at)
                continue;
            if (own == group && current < at)
                --at;
            MoveEditWindow(page, group, at, 1);
            SelectFile(page, 1);
        }
    }
    if (!data.isEmpty())
        MainDocumentOpen()->ShowRecoveryDialog(&recoveryList);
    UpdateMenuFile(0);
}
