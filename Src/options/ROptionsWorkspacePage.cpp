#include "ROptionsWorkspacePage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

constexpr int kNumSections = 6;

// By section flag of the configuration: open files, project, favourites, recent files, recent projects, bookmarks.
QCheckBox* Ui_FormOptions::*const kSectionBoxes[kNumSections] = {
    &Ui_FormOptions::CheckWorkspaceShowOpen,           &Ui_FormOptions::CheckWorkspaceShowProject,
    &Ui_FormOptions::CheckWorkspaceShowFavorite,       &Ui_FormOptions::CheckWorkspaceShowRecent,
    &Ui_FormOptions::CheckWorkspaceShowRecentProjects, &Ui_FormOptions::CheckWorkspaceShowBookmarked,
};

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckWorkspaceHeadersBold, &RConfig::fWorkspaceHeadersBold, 1},
    {&Ui_FormOptions::CheckWorkspaceModifiedBold, &RConfig::fWorkspaceModifiedBold, 1},
    {&Ui_FormOptions::CheckWorkspaceFavoriteIcons, &RConfig::fWorkspaceFavoriteIcons, 1},
    {&Ui_FormOptions::ComboWorkspaceSortFiles, &RConfig::fWorkspaceFileOrder, 0},
    {&Ui_FormOptions::ComboWorkspaceSortProjects, &RConfig::fWorkspaceProjectOrder, 0},
};

} // namespace

void ROptionsWorkspacePage::Load(const RConfig& config)
{
    for (int i = 0; i < kNumSections; ++i)
        (fForm.*kSectionBoxes[i])->setChecked(config.fWorkspaceSections[i] != 0);
    R_LoadRows(fForm, config, kRows);
}

void ROptionsWorkspacePage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsWorkspacePage::Store(RConfig& config)
{
    for (int i = 0; i < kNumSections; ++i)
        config.fWorkspaceSections[i] = (fForm.*kSectionBoxes[i])->isChecked() ? 1 : 0;
    R_StoreRows(fForm, config, kRows);
}

void ROptionsWorkspacePage::Reset()
{
    for (QCheckBox* Ui_FormOptions::*box : kSectionBoxes)
        (fForm.*box)->setChecked(true);
    R_ResetRows(fForm, kRows);
}
