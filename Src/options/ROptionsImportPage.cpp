#include "ROptionsImportPage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckIntelStartingAddress, &RConfig::fIntelStartingAddress, 1},
    {&Ui_FormOptions::CheckMotorolaStartingAddress, &RConfig::fMotorolaStartingAddress, 1},
    {&Ui_FormOptions::CheckImportIntelHexDragDrop, &RConfig::fIntelHexOnDrop, 1},
    {&Ui_FormOptions::CheckImportMotorolaDragDrop, &RConfig::fMotorolaHexOnDrop, 1},
    {&Ui_FormOptions::CheckHexTextSpaces, &RConfig::fHexTextSpaces, 1},
    {&Ui_FormOptions::CheckHexTextLinefeeds, &RConfig::fHexTextLinefeeds, 1},
    {&Ui_FormOptions::EditImportByte, &RConfig::fImportByte, "0"},
};

// A pair of radio buttons for an address format: 0 counts bytes, 1 counts 16-bit words.
struct RAddressRow
{
    QRadioButton* Ui_FormOptions::*bytes;
    QRadioButton* Ui_FormOptions::*words;
    int RConfig::*setting;
};

const RAddressRow kAddressRows[] = {
    {&Ui_FormOptions::RadioIntelHexAddressBytes, &Ui_FormOptions::RadioIntelHexAddressShorts,
     &RConfig::fIntelHexAddressing},
    {&Ui_FormOptions::RadioMotorolaHexAddressBytes, &Ui_FormOptions::RadioMotorolaHexAddressShorts,
     &RConfig::fMotorolaAddressing},
};

constexpr int kImportByteOrder = 35;

void ShowAddressFormat(Ui_FormOptions& d, const RAddressRow& row, int words)
{
    (d.*row.bytes)->setChecked(words == 0);
    (d.*row.words)->setChecked(words != 0);
}

} // namespace

void ROptionsImportPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_LoadRows(d, config, kRows);
    for (const RAddressRow& row : kAddressRows)
        ShowAddressFormat(d, row, config.*row.setting);
}

void ROptionsImportPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    checks.push_back(R_NumberCheck(kImportByteOrder, ROptionsPageIndex::kPageImporting, fForm.EditImportByte, 0, 255,
                                   QStringLiteral("Import byte value must be an integer between 0 and 255.")));
}

void ROptionsImportPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_StoreRows(d, config, kRows);
    for (const RAddressRow& row : kAddressRows)
        config.*row.setting = (d.*row.bytes)->isChecked() ? 0 : 1;
}

void ROptionsImportPage::Reset()
{
    Ui_FormOptions& d = fForm;
    R_ResetRows(d, kRows);
    for (const RAddressRow& row : kAddressRows)
        ShowAddressFormat(d, row, 0);
}
