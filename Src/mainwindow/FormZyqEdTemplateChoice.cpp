// The window's entry points into choosing templates and scripts, which is RTemplateCommands' work: the configured
// entries of the Templates and Scripts menus and the toolbars' choosers, whose slots the menu tables name.

#include "FormZyqEd.h"

#include <QAction>
#include <QToolButton>

void TFormZyqEd::On_ActionMenuTemplate_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        TemplateCommands()->ActivateTemplate(action->toolTip(), 1);
}

void TFormZyqEd::On_ActionMenuScript_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        TemplateCommands()->ActivateScript(action->toolTip());
}

void TFormZyqEd::On_ButtonTemplateChoose_clicked()
{
    TemplateCommands()->ChooseTemplate(qobject_cast<QToolButton*>(sender()));
}

void TFormZyqEd::On_ButtonScriptChoose_clicked()
{
    TemplateCommands()->ChooseScript(qobject_cast<QToolButton*>(sender()));
}
