#include "FormEdit.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsHost.h"
#include "ROptionsPage.h"

namespace {

// The order in which OK writes the pages back: a page's write-back may use what an earlier one stored.
constexpr int kStoreOrder[] = {0,  1,  2,  3,  4,  7,  8,  9,  10, 11, 14, 15, 5,
                               13, 17, 18, 19, 20, 12, 16, 22, 21, 23, 24, 25, 26};

} // namespace

void TFormOptions::ApplyOptions(int close)
{
    // The fields of the list pages go into their entries first, so that a failed check keeps the user's edits.
    RetrieveSelectedItems();
    if (ValidateInput() < 0)
        return;
    for (const int page : kStoreOrder) {
        if (ROptionsPage* rows = Page(page))
            rows->Store(*gConfig);
    }

    // Rules that are gone leave the profiles that listed them, walked from the last so the indexes hold.
    for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i) {
        auto* profile = static_cast<RInterface*>(gConfig->fInterfaces.Get(i));
        for (int h = profile->GetNumHighlights() - 1; h >= 0; --h) {
            const int id = profile->GetHighlight(h);
            if (!gConfig->FindHighlight(id))
                profile->RemoveHighlight(id);
        }
        profile->SortHighlights();
    }

    // Every open document takes its profile again, so that it shows the new settings.
    for (TFormEdit* document : std::as_const(gEditList)) {
        RInterface* profile = gConfig->FindInterface(document->GetInterfaceID());
        document->SetInterface(profile ? profile : gConfig->MatchInterface(document->GetFilename(), 0), 1);
        document->ApplyInterface(1);
        document->ApplyTemplateResultsFont();
        if (fHost)
            fHost->CheckValidInterface(document);
        document->ApplyEditorConfig();
        document->On_InvalidateAll(1);
    }
    if (close)
        accept();
}
