#include "ROptionsEditorPage.h"

#include "FormOptions.h"
#include "RInterface.h"
#include "ROptionsRows.h"

#include <climits>

namespace {

const ROptionsCheckRow kEditorChecks[] = {
    {&Ui_FormOptions::CheckAnimatedScrolling, &RConfig::fAnimatedScrolling, 1},
    {&Ui_FormOptions::CheckMinimizeHorizontalScrolling, &RConfig::fMinimizeHorizontalScrolling, 1},
    {&Ui_FormOptions::CheckShadowCursor, &RConfig::fShadowCursor, 1},
    {&Ui_FormOptions::CheckShowShadow, &RConfig::fEditorShadow, 1},
    {&Ui_FormOptions::CheckAutoHideFloatingTab, &RConfig::fHideEmptyFloatingGroups, 1},
    {&Ui_FormOptions::CheckShowStartupAllClosed, &RConfig::fStartPageAllClosed, 1},
    {&Ui_FormOptions::CheckAllowIMEs, &RConfig::fAllowIMEs, 0},
};

const ROptionsIndexRow kEditorIndexes[] = {
    {&Ui_FormOptions::ComboKeepForLater, &RConfig::fKeepForLater, 0},
    {&Ui_FormOptions::ComboCaretStyle, &RConfig::fCaretStyle, 1},
    {&Ui_FormOptions::ComboCaretHeight, &RConfig::fCaretHeight, 2},
    {&Ui_FormOptions::ComboCaretInsert, &RConfig::fCaretInsert, 2},
    {&Ui_FormOptions::ComboCaretOverwrite, &RConfig::fCaretOverwrite, 4},
};

constexpr int kMouseWheelOrder = 6;
constexpr int kMouseWheelReset = 3;

int FirstProfileID(const TFormOptions& dialog, int fallback)
{
    return dialog.fInterfaces.GetCount() > 0 ? static_cast<const RInterface*>(dialog.fInterfaces.Get(0))->fID
                                             : fallback;
}

} // namespace

void ROptionsEditorPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    R_LoadRows(d, config, kEditorChecks, kEditorIndexes);
    d.EditMouseWheelLines->setText(QString::number(config.fMouseWheelLines));
    d.fCreatingInterfaceID = config.fCreatingInterface;
    d.fOpeningInterfaceID = config.fOpeningInterface;
    RConfig::CopyNewFileOptions(d.fNewFileOptions, config.fNewFileOptions);
    d.FillInterfaceCombos();
    d.CheckAllowIMEs->setVisible(true);
}

void ROptionsEditorPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    checks.push_back(R_NumberCheck(kMouseWheelOrder, TFormOptions::kPageEditor, fDialog.EditMouseWheelLines, 1, INT_MAX,
                                   QStringLiteral("Mouse wheel scroll speed must be an integer greater than 0.")));
}

void ROptionsEditorPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    R_StoreRows(d, config, kEditorChecks, kEditorIndexes);
    config.fMouseWheelLines = int(R_ReadNumberField(d.EditMouseWheelLines));
    config.fCreatingInterface = d.fCreatingInterfaceID;
    RConfig::CopyNewFileOptions(config.fNewFileOptions, d.fNewFileOptions);
}

void ROptionsEditorPage::Reset()
{
    TFormOptions& d = fDialog;
    R_ResetRows(d, kEditorChecks, kEditorIndexes);
    d.EditMouseWheelLines->setText(QString::number(kMouseWheelReset));
    d.fCreatingInterfaceID = FirstProfileID(d, d.fCreatingInterfaceID);
    RConfig::CreateDefaultNewFileOptions(d.fNewFileOptions);
    d.FillInterfaceCombos();
}
