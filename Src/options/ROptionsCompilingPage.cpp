#include "ROptionsCompilingPage.h"

#include "FormOptions.h"
#include "ROptionsRows.h"

namespace {

const ROptionsCheckRow kCompileChecks[] = {
    {&Ui_FormOptions::CheckShowWarnings, &RConfig::showCompileWarnings, 1},
    {&Ui_FormOptions::CheckShowOutputScript, &RConfig::fOutputScripts, 1},
    {&Ui_FormOptions::CheckShowOutputTemplate, &RConfig::fOutputTemplates, 0},
    {&Ui_FormOptions::CheckBreakpointsPersistent, &RConfig::fPersistentBreakpoints, 1},
    {&Ui_FormOptions::CheckDebugShowHint, &RConfig::fDebugHints, 1},
    {&Ui_FormOptions::CheckShowEditAfterRun, &RConfig::fShowEditAfterRun, 1},
    {&Ui_FormOptions::CheckUnoptimizedArraysCollapsible, &RConfig::unoptimizedArraysCollapsible, 1},
};

const ROptionsIndexRow kCompileIndexes[] = {
    {&Ui_FormOptions::ComboCompileErrorAction, &RConfig::fCompileErrorAction, 0},
};

const ROptionsTextRow kCompileTexts[] = {
    {&Ui_FormOptions::EditIncludes, &RConfig::includeDirs, ""},
};

// Every warning shown, also those of kinds that have no row yet.
constexpr unsigned int kAllWarnings = 0xFFFFFFFFu;

} // namespace

void ROptionsCompilingPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    R_LoadRows(d, config, kCompileChecks, kCompileIndexes);
    R_LoadRows(d, config, {}, kCompileTexts);
    d.fWarningMask = static_cast<unsigned int>(config.compileWarningMask);
    d.ButtonShowWarnings->setEnabled(d.CheckShowWarnings->isChecked());
}

void ROptionsCompilingPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsCompilingPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    R_StoreRows(d, config, kCompileChecks, kCompileIndexes);
    R_StoreRows(d, config, {}, kCompileTexts);
    config.compileWarningMask = static_cast<int>(d.fWarningMask);
}

void ROptionsCompilingPage::Reset()
{
    TFormOptions& d = fDialog;
    R_ResetRows(d, kCompileChecks, kCompileIndexes);
    R_ResetRows(d, {}, kCompileTexts);
    d.fWarningMask = kAllWarnings;
    d.ButtonShowWarnings->setEnabled(true);
}
