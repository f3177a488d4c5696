#include "FormOptions.h"
#include "RConfig.h"
#include "ROptionsPage.h"
#include "RTheme.h"
#include "RWindowPlacement.h"

namespace {

// The order in which Setup loads the pages: the Edit As profiles first, since other pages list them; then the
// General page and the rest as their settings depend on each other.
constexpr TFormOptions::Page kLoadOrder[TFormOptions::kNumPages] = {
    TFormOptions::kPageInterfaces,  TFormOptions::kPageGeneral,     TFormOptions::kPageEditor,
    TFormOptions::kPageTextEditor,  TFormOptions::kPageHexEditor,   TFormOptions::kPageOpeningFiles,
    TFormOptions::kPageColors,      TFormOptions::kPageFonts,       TFormOptions::kPageCharacterSets,
    TFormOptions::kPageBackups,     TFormOptions::kPageDirectories, TFormOptions::kPageFileDialogs,
    TFormOptions::kPageHighlights,  TFormOptions::kPageSyntax,      TFormOptions::kPagePrograms,
    TFormOptions::kPageScripts,     TFormOptions::kPageTemplates,   TFormOptions::kPageRepository,
    TFormOptions::kPagePermissions, TFormOptions::kPageKeyboard,    TFormOptions::kPageCompiling,
    TFormOptions::kPageImporting,   TFormOptions::kPageWorkspace,   TFormOptions::kPageInspector,
    TFormOptions::kPageToolbars,    TFormOptions::kPageMenus,       TFormOptions::kPageCache,
};

} // namespace

void TFormOptions::Setup()
{
    R_FixFlickerStart(this);
    fFileToOpen.clear();
    fRepositoryRequest = 0;
    fRepositoryRecord = -1;
    fRestartRequest = kRestartNone;
    if (gTheme)
        fThemeCopy->Copy(*gTheme);
    fThemeTouched = 0;
    for (const int page : kLoadOrder) {
        if (ROptionsPage* rows = PageRows(page))
            rows->Load(*gConfig);
    }
    ShowGroup(fCurrentPage >= 0 ? fCurrentPage : kPageGeneral);
}
