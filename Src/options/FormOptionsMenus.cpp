// The Menus page: the command tree to drag from and the editor over the working user menus.

#include "FormOptions.h"
#include "RCustomMenuTree.h"
#include "ui_FormOptionsMenus.h"

#include <QTreeWidget>
#include <QVBoxLayout>

void TFormOptions::SetupMenusPage()
{
    fMenusPage = std::make_unique<Ui_FormOptionsMenus>();
    auto* content = new QWidget(PageMenus);
    fMenusPage->setupUi(content);
    auto* layout = new QVBoxLayout(PageMenus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    TreeMenuActions = fMenusPage->TreeMenuActions;
    TreeMenus = fMenusPage->TreeMenus;
    SetupActionTree(TreeMenuActions);
    TreeMenus->SetCustomMenus(&fCustomMenus);
}
