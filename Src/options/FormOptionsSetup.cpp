#include "FormOptions.h"
#include "RConfig.h"
#include "ROptionsPage.h"
#include "RTheme.h"
#include "RWindowPlacement.h"

namespace {

// The order in which Setup loads the pages: the Edit As profiles first, since other pages list them; then the
// General page and the rest as their settings depend on each other.
constexpr int kLoadOrder[TFormOptions::kNumPages] = {5,  0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 14, 15,
                                                     13, 17, 18, 19, 20, 12, 16, 21, 22, 23, 24, 25, 26};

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
        if (ROptionsPage* rows = Page(page))
            rows->Load(*gConfig);
    }
    ShowGroup(fCurrentPage >= 0 ? fCurrentPage : kPageGeneral);
}
