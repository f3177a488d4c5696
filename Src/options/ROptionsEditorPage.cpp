#include "ROptionsEditorPage.h"

#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsProfileChoice.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

#include <climits>

namespace {

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckAnimatedScrolling, &RConfig::fAnimatedScrolling, 1},
    {&Ui_FormOptions::CheckMinimizeHorizontalScrolling, &RConfig::fMinimizeHorizontalScrolling, 1},
    {&Ui_FormOptions::CheckShadowCursor, &RConfig::fShadowCursor, 1},
    {&Ui_FormOptions::CheckShowShadow, &RConfig::fEditorShadow, 1},
    {&Ui_FormOptions::CheckAutoHideFloatingTab, &RConfig::fHideEmptyFloatingGroups, 1},
    {&Ui_FormOptions::CheckShowStartupAllClosed, &RConfig::fStartPageAllClosed, 1},
    {&Ui_FormOptions::CheckAllowIMEs, &RConfig::fAllowIMEs, 0},
    {&Ui_FormOptions::ComboKeepForLater, &RConfig::fKeepForLater, 0},
    {&Ui_FormOptions::ComboCaretStyle, &RConfig::fCaretStyle, 1},
    {&Ui_FormOptions::ComboCaretHeight, &RConfig::fCaretHeight, 2},
    {&Ui_FormOptions::ComboCaretInsert, &RConfig::fCaretInsert, 2},
    {&Ui_FormOptions::ComboCaretOverwrite, &RConfig::fCaretOverwrite, 4},
    {&Ui_FormOptions::EditMouseWheelLines, &RConfig::fMouseWheelLines, 3, 6, 1, INT_MAX,
     "Mouse wheel scroll speed must be an integer greater than 0."},
};

int FirstProfileID(const ROptionsCopies& copies, int fallback)
{
    return copies.fInterfaces.GetCount() > 0 ? static_cast<const RInterface*>(copies.fInterfaces.Get(0))->fID
                                             : fallback;
}

} // namespace

void ROptionsEditorPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_LoadRows(d, config, kRows);
    fCopies.fCreatingInterfaceID = config.fCreatingInterface;
    fCopies.fOpeningInterfaceID = config.fOpeningInterface;
    RConfig::CopyNewFileOptions(fCopies.fNewFileOptions, config.fNewFileOptions);
    ROptionsProfileChoice::Fill(d, fCopies);
    d.CheckAllowIMEs->setVisible(true);
}

void ROptionsEditorPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddRowChecks(fForm, ROptionsPageIndex::kPageEditor, checks, kRows);
}

void ROptionsEditorPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_StoreRows(d, config, kRows);
    config.fCreatingInterface = fCopies.fCreatingInterfaceID;
    RConfig::CopyNewFileOptions(config.fNewFileOptions, fCopies.fNewFileOptions);
}

void ROptionsEditorPage::Reset()
{
    Ui_FormOptions& d = fForm;
    R_ResetRows(d, kRows);
    fCopies.fCreatingInterfaceID = FirstProfileID(fCopies, fCopies.fCreatingInterfaceID);
    RConfig::CreateDefaultNewFileOptions(fCopies.fNewFileOptions);
    ROptionsProfileChoice::Fill(d, fCopies);
}
