#include "FormZyqEd.h"
#include "RConfig.h"
#include "RCustomMenu.h"
#include "RMessages.h"

#include <QAction>

void TFormZyqEd::ApplyCustomMenus(int all)
{
    if (!gConfig)
        return;
    RCustomMenuList& menus = gConfig->fCustomMenus;
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        RCustomMenu& menu = **it;
        if (menu.modified) {
            menu.BuildMenu();
            menu.modified = 0;
        } else if (all && (menu.isCustomized || !menu.isBuiltIn)) {
            menu.BuildMenu();
        }
    }
}

QAction* TFormZyqEd::CreateCustomMenuAction(const QString& name)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, &TFormZyqEd::On_ButtonToolbarSpecial_triggered);
    return action;
}
