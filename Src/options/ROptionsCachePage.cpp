#include "ROptionsCachePage.h"

#include "RCache.h"
#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

#include <climits>

namespace {

constexpr int kPage = ROptionsPageIndex::kPageCache;

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::EditTreesitterBlockSize, &RConfig::fSyntaxBlockSize, 3, 23, 1, 1000,
     "The Tree-sitter block size must be an integer between 1 and 1000."},
    {&Ui_FormOptions::EditCacheKeepSize, &RConfig::fRecoveryKeepSize, 1024, 28, 1, INT_MAX,
     "The Keep Changes for Later Maximum Cache Size must be an integer greater than 0."},
    {&Ui_FormOptions::EditCacheKeepCount, &RConfig::fRecoveryKeepCount, 150, 29, 1, INT_MAX,
     "The Keep Changes for Later Maximum File Count must be an integer greater than 0."},
    {&Ui_FormOptions::EditCacheRecoverySize, &RConfig::fRecoverySize, 1024, 30, 1, INT_MAX,
     "The Auto-Recovery Maximum Cache Size must be an integer greater than 0."},
    {&Ui_FormOptions::EditCacheRecoveryCount, &RConfig::fRecoveryCount, 150, 31, 1, INT_MAX,
     "The Auto-Recovery Maximum File Count must be an integer greater than 0."},
};

// A memory limit given either in megabytes or as a percentage of physical memory (mode 1), each in a field that
// may stay empty while the other choice is taken.
struct RMemoryField
{
    QLineEdit* Ui_FormOptions::*edit;
    int RConfig::*setting;
    Rint64 low;
    Rint64 high;
    int requiredOrder;
    const char* required;
    int validOrder;
    const char* invalid;
};

struct RMemoryRow
{
    QRadioButton* Ui_FormOptions::*sizeRadio;
    QRadioButton* Ui_FormOptions::*percentRadio;
    int RConfig::*mode;
    RMemoryField size;
    RMemoryField percent;
    int resetPercent;
};

const RMemoryRow kMemoryRows[] = {
    {&Ui_FormOptions::RadioMemoryLimit,
     &Ui_FormOptions::RadioMemoryPercent,
     &RConfig::memPercentMode,
     {&Ui_FormOptions::EditMemoryLimit, &RConfig::memMegabytes, 1, INT_MAX, 17, "A memory limit is required.", 18,
      "The memory limit must be a valid integer."},
     {&Ui_FormOptions::EditMemoryPercent, &RConfig::memPercent, 1, 100, 19, "A percent limit is required.", 20,
      "The percent limit must be an integer between 1 and 100."},
     25},
    {&Ui_FormOptions::RadioTreesitterMemoryLimit,
     &Ui_FormOptions::RadioTreesitterMemoryPercent,
     &RConfig::fSyntaxCachePercentMode,
     {&Ui_FormOptions::EditTreesitterMemoryLimit, &RConfig::fSyntaxCacheSize, 1, INT_MAX, 24,
      "A Tree-sitter memory limit is required.", 26, "The Tree-sitter memory limit must be a valid integer."},
     {&Ui_FormOptions::EditTreesitterMemoryPercent, &RConfig::fSyntaxCachePercent, 1, 100, 25,
      "A Tree-sitter percent limit is required.", 27,
      "The Tree-sitter percent limit must be an integer between 1 and 100."},
     5},
};

QString NumberOrEmpty(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

void AddMemoryChecks(Ui_FormOptions& d, std::vector<ROptionsCheck>& checks, QRadioButton* radio,
                     const RMemoryField& field)
{
    QLineEdit* edit = d.*field.edit;
    checks.push_back({field.requiredOrder,
                      kPage,
                      edit,
                      [radio, edit] { return !radio->isChecked() || !edit->text().isEmpty(); },
                      QString::fromLatin1(field.required),
                      {},
                      0,
                      {}});
    const Rint64 low = field.low;
    const Rint64 high = field.high;
    checks.push_back({field.validOrder,
                      kPage,
                      edit,
                      [edit, low, high] {
                          int status = 0;
                          const Rint64 value = R_ReadNumberField(edit, &status);
                          return edit->text().isEmpty() || (status == 0 && value >= low && value <= high);
                      },
                      QString::fromLatin1(field.invalid),
                      {},
                      0,
                      {}});
}

void ShowMode(Ui_FormOptions& d, const RMemoryRow& row, int percent)
{
    (d.*row.sizeRadio)->setChecked(percent == 0);
    (d.*row.percentRadio)->setChecked(percent != 0);
}

} // namespace

void ROptionsCachePage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    for (const RMemoryRow& row : kMemoryRows) {
        ShowMode(d, row, config.*row.mode);
        (d.*row.size.edit)->setText(NumberOrEmpty(config.*row.size.setting));
        (d.*row.percent.edit)->setText(NumberOrEmpty(config.*row.percent.setting));
    }
    R_LoadRows(d, config, kRows);
}

void ROptionsCachePage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    Ui_FormOptions& d = fForm;
    for (const RMemoryRow& row : kMemoryRows) {
        AddMemoryChecks(d, checks, d.*row.sizeRadio, row.size);
        AddMemoryChecks(d, checks, d.*row.percentRadio, row.percent);
    }
    R_AddRowChecks(d, kPage, checks, kRows);
}

void ROptionsCachePage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    auto store = [&d, &config](const RMemoryRow& row) {
        config.*row.mode = (d.*row.percentRadio)->isChecked() ? 1 : 0;
        config.*row.size.setting = int(R_ReadNumberField(d.*row.size.edit));
        config.*row.percent.setting = int(R_ReadNumberField(d.*row.percent.edit));
    };
    store(kMemoryRows[0]);
    // The block cache's limit follows at once; the tree-sitter cache's when the main window applies the options.
    if (gCache)
        gCache->CalculateMemLimit();
    store(kMemoryRows[1]);
    R_StoreRows(d, config, kRows);
}

void ROptionsCachePage::Reset()
{
    Ui_FormOptions& d = fForm;
    for (const RMemoryRow& row : kMemoryRows) {
        ShowMode(d, row, 1);
        (d.*row.size.edit)->clear();
        (d.*row.percent.edit)->setText(QString::number(row.resetPercent));
    }
    R_ResetRows(d, kRows);
}
