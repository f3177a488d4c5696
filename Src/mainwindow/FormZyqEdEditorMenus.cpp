#include "FormZyqEd.h"
#include "REditorMenus.h"

#include <QMenu>

QMenu* TFormZyqEd::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(ActionCustomizeToolBar);
    return menu;
}

void TFormZyqEd::On_EditorContextMenu(const QPoint& globalPoint, int kind)
{
    HideAction(ActionFloatingAllowDocking);
    fEditorMenus->Show(globalPoint, kind);
}
