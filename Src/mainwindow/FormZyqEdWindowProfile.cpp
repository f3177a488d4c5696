#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RInterface.h"

// The window gets the profile of its kind, else the configured default for new or opened files, else the first
// profile of the list. Detection by history, file masks, syntax and content comes with new documents.
RInterface* TFormZyqEd::SetupEditWindowInterface(TFormEdit* edit, int fileKind, bool isNewFile, int* syntaxID)
{
    *syntaxID = -1;
    if (!gConfig)
        return nullptr;
    RInterface* profile = nullptr;
    if (fileKind == 1 || fileKind == 3)
        profile = gConfig->GetScriptInterface();
    else if (fileKind == 2)
        profile = gConfig->GetTemplateInterface();
    if (!profile)
        profile = gConfig->FindInterface(isNewFile ? gConfig->fCreatingInterface : gConfig->fOpeningInterface);
    if (!profile && !gConfig->fInterfaces.IsEmpty())
        profile = static_cast<RInterface*>(gConfig->fInterfaces.Get(0));
    if (profile) {
        edit->SetInterface(profile, 0);
        edit->ApplyInterface(0);
    }
    return profile;
}
