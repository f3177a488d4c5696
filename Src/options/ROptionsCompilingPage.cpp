#include "ROptionsCompilingPage.h"

#include "RConfig.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckShowWarnings, &RConfig::showCompileWarnings, 1},
    {&Ui_FormOptions::CheckShowOutputScript, &RConfig::fOutputScripts, 1},
    {&Ui_FormOptions::CheckShowOutputTemplate, &RConfig::fOutputTemplates, 0},
    {&Ui_FormOptions::CheckBreakpointsPersistent, &RConfig::fPersistentBreakpoints, 1},
    {&Ui_FormOptions::CheckDebugShowHint, &RConfig::fDebugHints, 1},
    {&Ui_FormOptions::CheckShowEditAfterRun, &RConfig::fShowEditAfterRun, 1},
    {&Ui_FormOptions::CheckUnoptimizedArraysCollapsible, &RConfig::unoptimizedArraysCollapsible, 1},
    {&Ui_FormOptions::ComboCompileErrorAction, &RConfig::fCompileErrorAction, 0},
    {&Ui_FormOptions::EditIncludes, &RConfig::includeDirs, ""},
};

// Every warning shown, also those of kinds that have no row yet.
constexpr unsigned int kAllWarnings = 0xFFFFFFFFu;

} // namespace

void ROptionsCompilingPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_LoadRows(d, config, kRows);
    fCopies.fWarningMask = static_cast<unsigned int>(config.compileWarningMask);
    d.ButtonShowWarnings->setEnabled(d.CheckShowWarnings->isChecked());
}

void ROptionsCompilingPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsCompilingPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_StoreRows(d, config, kRows);
    config.compileWarningMask = static_cast<int>(fCopies.fWarningMask);
}

void ROptionsCompilingPage::Reset()
{
    Ui_FormOptions& d = fForm;
    R_ResetRows(d, kRows);
    fCopies.fWarningMask = kAllWarnings;
    d.ButtonShowWarnings->setEnabled(true);
}
