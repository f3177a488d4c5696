#include "ROptionsMenusPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RCustomMenuTree.h"
#include "ROptionsHost.h"

#include <QTreeWidget>

void ROptionsMenusPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    // The command tree is rebuilt on the next showing, with the lists as they are now.
    TFormOptions::SaveTreeState(d.TreeMenuActions, d.fMenuTreeState);
    d.TreeMenuActions->clear();
    RConfig::CopyCustomMenus(d.fCustomMenus, config.fCustomMenus);
    d.TreeMenus->SetCustomMenus(&d.fCustomMenus);
}

void ROptionsMenusPage::Store(RConfig& config)
{
    RCustomMenuList& target = config.fCustomMenus;
    const RCustomMenuList& working = fDialog.fCustomMenus;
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
    if (ROptionsHost* host = TFormOptions::GetHost())
        host->ApplyCustomMenus(0);
}

void ROptionsMenusPage::Reset()
{
    for (const auto& menu : fDialog.fCustomMenus) {
        if (menu->isBuiltIn && menu->isCustomized) {
            menu->ResetActions();
            menu->modified = 1;
            menu->SetIsCustomized(0);
        }
    }
    fDialog.TreeMenus->Refresh();
}
