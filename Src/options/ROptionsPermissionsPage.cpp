#include "ROptionsPermissionsPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RTemplatePermissions.h"

#include <memory>

namespace {

// The order number of the list-entry checks among the dialog's checks.
constexpr int kListCheckOrder = 32;

// The global word's deny-for-every-template bits by check box.
const struct
{
    QCheckBox* Ui_FormOptions::*box;
    int bit;
} kGlobalDenials[] = {
    {&Ui_FormOptions::CheckPermissionDenyRead, 4},
    {&Ui_FormOptions::CheckPermissionDenyWrite, 64},
    {&Ui_FormOptions::CheckPermissionDenyExecute, 1024},
};

} // namespace

void ROptionsPermissionsPage::Load(const RConfig& config)
{
    for (const auto& row : kGlobalDenials)
        (fDialog.*row.box)->setChecked((config.fDefaultPermissions & row.bit) != 0);
    RConfig::CopyTemplatePermissions(fDialog.fTemplatePermissions, config.fTemplatePermissions);
    fDialog.FillList(TFormOptions::kListPermission);
    fDialog.SetSelectedItem(TFormOptions::kListPermission, 0);
}

void ROptionsPermissionsPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    auto failed = std::make_shared<int>(-1);
    ROptionsCheck check;
    check.order = kListCheckOrder;
    check.page = TFormOptions::kPagePermissions;
    check.suborder = TFormOptions::kListPermission;
    check.passes = [this, failed] {
        for (int i = 0; i < fDialog.fTemplatePermissions.GetCount(); ++i) {
            if (static_cast<const RTemplatePermissions*>(fDialog.fTemplatePermissions.Get(i))->fFilename.isEmpty()) {
                *failed = i;
                return false;
            }
        }
        return true;
    };
    check.fail = [this, failed] {
        fDialog.SetSelectedItem(TFormOptions::kListPermission, *failed);
        return QStringLiteral("A Template permission exists with no name.");
    };
    checks.push_back(std::move(check));
}

void ROptionsPermissionsPage::Store(RConfig& config)
{
    RConfig::CopyTemplatePermissions(config.fTemplatePermissions, fDialog.fTemplatePermissions);
    // Only the three denials survive: the word held nothing else the user could see.
    int mask = 0;
    for (const auto& row : kGlobalDenials) {
        if ((fDialog.*row.box)->isChecked())
            mask |= row.bit;
    }
    config.fDefaultPermissions = mask;
}

void ROptionsPermissionsPage::Reset()
{
    for (const auto& row : kGlobalDenials)
        (fDialog.*row.box)->setChecked(false);
    RConfig::CreateDefaultTemplatePermissions(fDialog.fTemplatePermissions);
    fDialog.FillList(TFormOptions::kListPermission);
    fDialog.SetSelectedItem(TFormOptions::kListPermission, 0);
}
