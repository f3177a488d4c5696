#include "ROptionsFileDialogsPage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ui_FormOptions.h"

namespace {

constexpr int kNumKinds = 10;

// By file dialog kind: its combo, whose index is the kind's rule, and the rule the page's reset gives.
struct RDialogRow
{
    QComboBox* Ui_FormOptions::*combo;
    int reset;
};

const RDialogRow kDialogRows[kNumKinds] = {
    {&Ui_FormOptions::ComboDirOpenFile, 0},     {&Ui_FormOptions::ComboDirSaveFile, 2},
    {&Ui_FormOptions::ComboDirImportFile, 0},   {&Ui_FormOptions::ComboDirExportFile, 2},
    {&Ui_FormOptions::ComboDirOpenTemplate, 1}, {&Ui_FormOptions::ComboDirSaveTemplate, 3},
    {&Ui_FormOptions::ComboDirOpenScript, 1},   {&Ui_FormOptions::ComboDirSaveScript, 3},
    {&Ui_FormOptions::ComboDirOpenProject, 1},  {&Ui_FormOptions::ComboDirSaveProject, 3},
};

} // namespace

void ROptionsFileDialogsPage::Load(const RConfig& config)
{
    for (int kind = 0; kind < kNumKinds; ++kind)
        (fForm.*kDialogRows[kind].combo)->setCurrentIndex(config.GetLastDirType(kind));
}

void ROptionsFileDialogsPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsFileDialogsPage::Store(RConfig& config)
{
    for (int kind = 0; kind < kNumKinds; ++kind)
        config.SetLastDirType(kind, (fForm.*kDialogRows[kind].combo)->currentIndex());
}

void ROptionsFileDialogsPage::Reset()
{
    for (const RDialogRow& row : kDialogRows)
        (fForm.*row.combo)->setCurrentIndex(row.reset);
}
