#include "ROptionsTextEditorPage.h"

#include "RConfig.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "RUtilText.h"
#include "ui_FormOptions.h"

#include <QDateTime>
#include <climits>

namespace {

constexpr int kPage = ROptionsPageIndex::kPageTextEditor;

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckHomeAlwaysZero, &RConfig::fHomeAlwaysZero, 0},
    {&Ui_FormOptions::CheckLineNumbersSpace, &RConfig::fLineNumbersSpace, 1},
    {&Ui_FormOptions::CheckHighlightLine, &RConfig::fHighlightLine, 1},
    {&Ui_FormOptions::EditLineLength, &RConfig::maxLineLength, 8096, 9, 11, INT_MAX,
     "Maximum Line Length must be a number greater than 10."},
    {&Ui_FormOptions::EditMinAddressDigitsText, &RConfig::fAddressDigitsText, 3, 13, 1, 16,
     "Minimum Address Digits must be an integer between 1 and 16."},
    {&Ui_FormOptions::EditInsertDateFormat, &RConfig::fInsertDateFormat, "h:mm AP M/d/yyyy"},
    {&Ui_FormOptions::EditInsertColorFormat, &RConfig::fInsertColorFormat, "#RRGGBB"},
};

constexpr int kDateFormatOrder = 8;

} // namespace

void ROptionsTextEditorPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_LoadRows(d, config, kRows);
    // Linefeeds shown only where they differ need linefeeds shown at all.
    d.RadioWhitespaceLinefeedsOff->setChecked(config.fWhitespaceLinefeeds == 0);
    d.RadioWhitespaceLinefeedsOn->setChecked(config.fWhitespaceLinefeeds != 0 && config.fLinefeedsDifferent == 0);
    d.RadioWhitespaceLinefeedsDifferent->setChecked(config.fWhitespaceLinefeeds != 0 &&
                                                    config.fLinefeedsDifferent != 0);
    config.GetShowWhitespaceCharacters(fCopies.fWhitespaceChars, 1);
}

void ROptionsTextEditorPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    Ui_FormOptions& d = fForm;
    R_AddRowChecks(d, kPage, checks, kRows);
    QLineEdit* format = d.EditInsertDateFormat;
    checks.push_back({kDateFormatOrder,
                      kPage,
                      format,
                      [format] { return !R_GetLocalTime().toString(format->text()).isEmpty(); },
                      QStringLiteral("Insert date format contained an invalid format."),
                      {},
                      0,
                      {}});
}

void ROptionsTextEditorPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_StoreRows(d, config, kRows);
    config.fWhitespaceLinefeeds =
        d.RadioWhitespaceLinefeedsOn->isChecked() || d.RadioWhitespaceLinefeedsDifferent->isChecked() ? 1 : 0;
    config.fLinefeedsDifferent = d.RadioWhitespaceLinefeedsDifferent->isChecked() ? 1 : 0;
    config.SetShowWhitespaceCharacters(fCopies.fWhitespaceChars);
}

void ROptionsTextEditorPage::Reset()
{
    Ui_FormOptions& d = fForm;
    R_ResetRows(d, kRows);
    d.RadioWhitespaceLinefeedsOn->setChecked(true);
    RConfig::GetDefaultWhitespaceCharacters(fCopies.fWhitespaceChars);
}
