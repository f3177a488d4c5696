#include "ROptionsHexEditorPage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

constexpr int kPage = ROptionsPageIndex::kPageHexEditor;

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckAlwaysInsert, &RConfig::fAlwaysInsert, 0},
    {&Ui_FormOptions::CheckSelectAfterPaste, &RConfig::fSelectAfterPaste, 1},
    {&Ui_FormOptions::CheckWarnOnInsert, &RConfig::fWarnOnInsert, 1},
    {&Ui_FormOptions::CheckAllowDeleteOverwrite, &RConfig::fDeleteInOverwrite, 1},
    {&Ui_FormOptions::CheckHighlightCurrentByte, &RConfig::fHighlightCurrentByte, 1},
    {&Ui_FormOptions::CheckHighlightModified, &RConfig::fHighlightModified, 1},
    {&Ui_FormOptions::CheckMinimizeAddressDigits, &RConfig::fMinimizeAddressDigits, 0},
    {&Ui_FormOptions::CheckShowColonInAddress, &RConfig::fColonInAddress, 1},
    {&Ui_FormOptions::CheckShowColonAfterAddress, &RConfig::fColonAfterAddress, 0},
    {&Ui_FormOptions::CheckShowTypeSpecifiers, &RConfig::fTypeSpecifiers, 0},
    {&Ui_FormOptions::CheckHighlightVariables, &RConfig::fHighlightVariables, 1},
    {&Ui_FormOptions::CheckHighlightStruct, &RConfig::fHighlightStructs, 1},
    {&Ui_FormOptions::CheckShowVariableHints, &RConfig::fVariableHints, 1},
    {&Ui_FormOptions::CheckResizeCharArea, &RConfig::fResizeCharArea, 1},
    {&Ui_FormOptions::CheckHighlightLineHex, &RConfig::fHighlightLineHex, 1},
    {&Ui_FormOptions::CheckHighlightLineHexOverlay, &RConfig::fHighlightLineHexOverlay, 1},
    {&Ui_FormOptions::CheckLowercaseHexEditor, &RConfig::lowercaseHex, 0},
    {&Ui_FormOptions::EditSeparatorWidth, &RConfig::fSeparatorWidth, 3, 10, 0, 256,
     "Separator Width must be an integer between 0 and 256."},
    {&Ui_FormOptions::EditSeparatorSpacing, &RConfig::fSeparatorSpacing, 3, 11, 0, 256,
     "Separator Spacing must be an integer between 0 and 256."},
    {&Ui_FormOptions::EditMinAddressDigitsHex, &RConfig::fAddressDigitsHex, 4, 12, 4, 16,
     "Minimum Address Digits must be an integer between 4 and 16."},
};

} // namespace

void ROptionsHexEditorPage::Load(const RConfig& config)
{
    R_LoadRows(fForm, config, kRows);
}

void ROptionsHexEditorPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddRowChecks(fForm, kPage, checks, kRows);
}

void ROptionsHexEditorPage::Store(RConfig& config)
{
    R_StoreRows(fForm, config, kRows);
}

void ROptionsHexEditorPage::Reset()
{
    R_ResetRows(fForm, kRows);
}
