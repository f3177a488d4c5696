// The Menus page: the command tree to drag from and the editor over the working user menus.

#include "FormOptions.h"
#include "RCustomMenuTree.h"
#include "ROptionsSubForm.h"
#include "ui_FormOptionsMenus.h"

#include <QTreeWidget>

void TFormOptions::SetupMenusPage()
{
    fMenusPage = R_BuildSubForm<Ui_FormOptionsMenus>(PageMenus);
    SetupActionTree(fMenusPage->TreeMenuActions);
    fMenusPage->TreeMenus->SetCustomMenus(&fCustomMenus);
}
