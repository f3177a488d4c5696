#include "ROptionsMenusPage.h"

#include "RConfig.h"
#include "RCustomMenuTree.h"
#include "ROptionsCopies.h"
#include "ROptionsHost.h"
#include "ui_FormOptionsMenus.h"

#include <QTreeWidget>

void ROptionsMenusPage::Load(const RConfig& config)
{
    // The command tree is rebuilt on the next showing, with the lists as they are now.
    fCopies.fMenuTreeState.Save(fForm.TreeMenuActions);
    fForm.TreeMenuActions->clear();
    RConfig::CopyCustomMenus(fCopies.fCustomMenus, config.fCustomMenus);
    fForm.TreeMenus->SetCustomMenus(&fCopies.fCustomMenus);
}

void ROptionsMenusPage::Store(RConfig& config)
{
    RCustomMenuList& target = config.fCustomMenus;
    const RCustomMenuList& working = fCopies.fCustomMenus;
    // Only the changed menus are replaced: an unchanged one keeps the entries its last build made, which the
    // rebuild below would not make again.
    if (target.size() != working.size()) {
        RConfig::CopyCustomMenus(target, working);
        for (const auto& menu : target)
            menu->modified = 1;
    } else {
        for (size_t i = 0; i < working.size(); ++i)
            if (working[i]->modified)
                target[i] = working[i]->Copy();
    }
    if (ROptionsHost* host = ROptionsHost::Installed())
        host->ApplyCustomMenus(0);
}

void ROptionsMenusPage::Reset()
{
    for (const auto& menu : fCopies.fCustomMenus) {
        if (menu->isBuiltIn && menu->isCustomized) {
            menu->ResetActions();
            menu->modified = 1;
            menu->SetIsCustomized(0);
        }
    }
    fForm.TreeMenus->Refresh();
}
