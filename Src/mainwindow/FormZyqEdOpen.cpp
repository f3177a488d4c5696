// The window's entries into its document opener and new documents whose action names what to open.

#include "FormZyqEd.h"

#include <QAction>

void TFormZyqEd::On_ActionOpenRecent_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        MainDocumentOpen()->OpenFile(true, action->toolTip());
}

void TFormZyqEd::On_ActionViewMenuNew_triggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        MainDocumentNew()->ActivateNewFile(action->text());
}
