#include "ROptionsEditorPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsRows.h"

#include <climits>

namespace {

const ROptionsRow kRows[] = {
    R_CheckRow(&Ui_FormOptions::CheckAnimatedScrolling, &RConfig::fAnimatedScrolling, 1),
    R_CheckRow(&Ui_FormOptions::CheckMinimizeHorizontalScrolling, &RConfig::fMinimizeHorizontalScrolling, 1),
    R_CheckRow(&Ui_FormOptions::CheckShadowCursor, &RConfig::fShadowCursor, 1),
    R_CheckRow(&Ui_FormOptions::CheckShowShadow, &RConfig::fEditorShadow, 1),
    R_CheckRow(&Ui_FormOptions::CheckAutoHideFloatingTab, &RConfig::fHideEmptyFloatingGroups, 1),
    R_CheckRow(&Ui_FormOptions::CheckShowStartupAllClosed, &RConfig::fStartPageAllClosed, 1),
    R_CheckRow(&Ui_FormOptions::CheckAllowIMEs, &RConfig::fAllowIMEs, 0),
    R_IndexRow(&Ui_FormOptions::ComboKeepForLater, &RConfig::fKeepForLater, 0),
    R_IndexRow(&Ui_FormOptions::ComboCaretStyle, &RConfig::fCaretStyle, 1),
    R_IndexRow(&Ui_FormOptions::ComboCaretHeight, &RConfig::fCaretHeight, 2),
    R_IndexRow(&Ui_FormOptions::ComboCaretInsert, &RConfig::fCaretInsert, 2),
    R_IndexRow(&Ui_FormOptions::ComboCaretOverwrite, &RConfig::fCaretOverwrite, 4),
    R_NumberRow(&Ui_FormOptions::EditMouseWheelLines, &RConfig::fMouseWheelLines, 3, 6, 1, INT_MAX,
                "Mouse wheel scroll speed must be an integer greater than 0."),
};

int FirstProfileID(const TFormOptions& dialog, int fallback)
{
    return dialog.fInterfaces.GetCount() > 0 ? static_cast<const RInterface*>(dialog.fInterfaces.Get(0))->fID
                                             : fallback;
}

} // namespace

void ROptionsEditorPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    R_LoadRows(d, config, kRows);
    d.fCreatingInterfaceID = config.fCreatingInterface;
    d.fOpeningInterfaceID = config.fOpeningInterface;
    RConfig::CopyNewFileOptions(d.fNewFileOptions, config.fNewFileOptions);
    d.FillInterfaceCombos();
    d.CheckAllowIMEs->setVisible(true);
}

void ROptionsEditorPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddRowChecks(fDialog, TFormOptions::kPageEditor, checks, kRows);
}

void ROptionsEditorPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    R_StoreRows(d, config, kRows);
    config.fCreatingInterface = d.fCreatingInterfaceID;
    RConfig::CopyNewFileOptions(config.fNewFileOptions, d.fNewFileOptions);
}

void ROptionsEditorPage::Reset()
{
    TFormOptions& d = fDialog;
    R_ResetRows(d, kRows);
    d.fCreatingInterfaceID = FirstProfileID(d, d.fCreatingInterfaceID);
    RConfig::CreateDefaultNewFileOptions(d.fNewFileOptions);
    d.FillInterfaceCombos();
}
