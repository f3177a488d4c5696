#include "FormOptions.h"
#include "RConfig.h"
#include "ROptionsPage.h"
#include "RTheme.h"
#include "RWindowPlacement.h"

namespace {

// The order in which Setup loads the pages: the Edit As profiles first, since other pages list them; then the
// General page and the rest as their settings depend on each other.
using enum ROptionsPageIndex::Page;

constexpr ROptionsPageIndex::Page kLoadOrder[TFormOptions::kNumPages] = {
    kPageInterfaces,  kPageGeneral,  kPageEditor,        kPageTextEditor, kPageHexEditor,   kPageOpeningFiles,
    kPageColors,      kPageFonts,    kPageCharacterSets, kPageBackups,    kPageDirectories, kPageFileDialogs,
    kPageHighlights,  kPageSyntax,   kPagePrograms,      kPageScripts,    kPageTemplates,   kPageRepository,
    kPagePermissions, kPageKeyboard, kPageCompiling,     kPageImporting,  kPageWorkspace,   kPageInspector,
    kPageToolbars,    kPageMenus,    kPageCache};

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
