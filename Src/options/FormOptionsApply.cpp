#include "FormEdit.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsHost.h"
#include "ROptionsPage.h"

namespace {

// The order in which OK writes the pages back: a page's write-back may use what an earlier one stored. The Colors
// page has none: it edits the live theme at once.
using enum ROptionsPageIndex::Page;

constexpr ROptionsPageIndex::Page kStoreOrder[] = {
    kPageGeneral,       kPageEditor,    kPageTextEditor,  kPageHexEditor,   kPageOpeningFiles, kPageFonts,
    kPageCharacterSets, kPageBackups,   kPageDirectories, kPageFileDialogs, kPageHighlights,   kPageSyntax,
    kPageInterfaces,    kPagePrograms,  kPageScripts,     kPageTemplates,   kPageRepository,   kPagePermissions,
    kPageKeyboard,      kPageCompiling, kPageWorkspace,   kPageImporting,   kPageInspector,    kPageToolbars,
    kPageMenus,         kPageCache};

} // namespace

void TFormOptions::ApplyOptions(int close)
{
    // The fields of the list pages go into their entries first, so that a failed check keeps the user's edits.
    RetrieveSelectedItems();
    if (ValidateInput() < 0)
        return;
    for (const int page : kStoreOrder) {
        if (ROptionsPage* rows = PageRows(page))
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
        if (GetHost())
            GetHost()->CheckValidInterface(document);
        document->ApplyEditorConfig();
        document->On_InvalidateAll(1);
    }
    if (close)
        accept();
}
