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

void TFormZyqEd::On_ButtonToolbarSpecial_triggered(bool)
{
    const QObject* source = sender();
    if (!source)
        return;
    const QString name = source->objectName();
    const auto rest = [&name](const char* prefix, QString& item) {
        const QLatin1String p(prefix);
        if (!name.startsWith(p))
            return false;
        item = name.mid(p.size());
        return true;
    };
    QString item;
    if (rest("External", item))
        ActivateExternal(item);
    else if (rest("Highlight", item))
        ActivateHighlight(item);
    else if (rest("Interface", item))
        ActivateInterface(item);
    else if (rest("Script", item))
        ActivateScript(item);
    else if (rest("Template", item))
        ActivateTemplate(item, 0);
    else if (rest("Syntax", item))
        ActivateSyntax(item, 1);
    else if (rest("New File Type", item))
        ActivateNewFile(item);
    else
        R_ShowError(QStringLiteral("Internal error: Unknown action ") + name);
}
