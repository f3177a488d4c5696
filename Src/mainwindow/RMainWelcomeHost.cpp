#include "RMainWelcomeHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RThemeMenuList.h"

void RMainWelcomeHost::ApplyTheme()
{
    fWindow->ThemeCommands()->ApplyTheme(1);
    // The View > Themes entries follow, as after a choice there.
    fWindow->ThemeMenuList()->Update(0);
}

void RMainWelcomeHost::ApplyInterface(RInterface* profile)
{
    fWindow->ViewCommands()->ApplyProfileToDocuments(profile, 0);
}

void RMainWelcomeHost::UpdateTabsLocation()
{
    // A lone document keeps the main area when the tabs move.
    if (gEditList.size() == 1)
        fWindow->SelectFile(gEditList.first());
    // Moves the start page too.
    fWindow->MainTabGroups()->On_UpdateTabsLocation();
    fWindow->ShowTitle();
}
