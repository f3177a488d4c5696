#include "ROptionsHexEditorPage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

constexpr int kPage = ROptionsPageIndex::kPageHexEditor;

const ROptionsRow kRows[] = {
    R_CheckRow(&Ui_FormOptions::CheckAlwaysInsert, &RConfig::fAlwaysInsert, 0),
    R_CheckRow(&Ui_FormOptions::CheckSelectAfterPaste, &RConfig::fSelectAfterPaste, 1),
    R_CheckRow(&Ui_FormOptions::CheckWarnOnInsert, &RConfig::fWarnOnInsert, 1),
    R_CheckRow(&Ui_FormOptions::CheckAllowDeleteOverwrite, &RConfig::fDeleteInOverwrite, 1),
    R_CheckRow(&Ui_FormOptions::CheckHighlightCurrentByte, &RConfig::fHighlightCurrentByte, 1),
    R_CheckRow(&Ui_FormOptions::CheckHighlightModified, &RConfig::fHighlightModified, 1),
    R_CheckRow(&Ui_FormOptions::CheckMinimizeAddressDigits, &RConfig::fMinimizeAddressDigits, 0),
    R_CheckRow(&Ui_FormOptions::CheckShowColonInAddress, &RConfig::fColonInAddress, 1),
    R_CheckRow(&Ui_FormOptions::CheckShowColonAfterAddress, &RConfig::fColonAfterAddress, 0),
    R_CheckRow(&Ui_FormOptions::CheckShowTypeSpecifiers, &RConfig::fTypeSpecifiers, 0),
    R_CheckRow(&Ui_FormOptions::CheckHighlightVariables, &RConfig::fHighlightVariables, 1),
    R_CheckRow(&Ui_FormOptions::CheckHighlightStruct, &RConfig::fHighlightStructs, 1),
    R_CheckRow(&Ui_FormOptions::CheckShowVariableHints, &RConfig::fVariableHints, 1),
    R_CheckRow(&Ui_FormOptions::CheckResizeCharArea, &RConfig::fResizeCharArea, 1),
    R_CheckRow(&Ui_FormOptions::CheckHighlightLineHex, &RConfig::fHighlightLineHex, 1),
    R_CheckRow(&Ui_FormOptions::CheckHighlightLineHexOverlay, &RConfig::fHighlightLineHexOverlay, 1),
    R_CheckRow(&Ui_FormOptions::CheckLowercaseHexEditor, &RConfig::lowercaseHex, 0),
    R_NumberRow(&Ui_FormOptions::EditSeparatorWidth, &RConfig::fSeparatorWidth, 3, 10, 0, 256,
                "Separator Width must be an integer between 0 and 256."),
    R_NumberRow(&Ui_FormOptions::EditSeparatorSpacing, &RConfig::fSeparatorSpacing, 3, 11, 0, 256,
                "Separator Spacing must be an integer between 0 and 256."),
    R_NumberRow(&Ui_FormOptions::EditMinAddressDigitsHex, &RConfig::fAddressDigitsHex, 4, 12, 4, 16,
                "Minimum Address Digits must be an integer between 4 and 16."),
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
