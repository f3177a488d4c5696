#include "ROptionsPermissionsPage.h"

#include "RConfig.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "RTemplatePermissions.h"
#include "ui_FormOptions.h"

#include <algorithm>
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

// The table's columns 1 to 3 by their allow bit; the deny bit is the next one up.
constexpr int kAllowBits[ROptionsPermissionsPage::kColumns] = {0x1, 0x10, 0x100};

QString PermissionWord(int permissions, int allow)
{
    if (permissions & allow)
        return QStringLiteral("Allow");
    if (permissions & (allow << 1))
        return QStringLiteral("Deny");
    return QStringLiteral("Ask");
}

} // namespace

void ROptionsPermissionsPage::FillTable(Ui_FormOptions& form, const ROptionsCopies& copies)
{
    const int count = copies.fTemplatePermissions.GetCount();
    while (form.ListPermissions->topLevelItemCount() > count)
        delete form.ListPermissions->takeTopLevelItem(form.ListPermissions->topLevelItemCount() - 1);
    while (form.ListPermissions->topLevelItemCount() < count) {
        auto* row = new QTreeWidgetItem(form.ListPermissions);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    for (int i = 0; i < count; ++i) {
        const auto* record = static_cast<const RTemplatePermissions*>(copies.fTemplatePermissions.Get(i));
        QTreeWidgetItem* row = form.ListPermissions->topLevelItem(i);
        row->setText(0, record->fFilename);
        for (int column = 0; column < kColumns; ++column)
            row->setText(column + 1, PermissionWord(record->fPermissions, kAllowBits[column]));
    }
}

void ROptionsPermissionsPage::SelectRow(Ui_FormOptions& form, int index)
{
    const int count = form.ListPermissions->topLevelItemCount();
    if (count == 0) {
        form.ListPermissions->setCurrentItem(nullptr);
        return;
    }
    if (index < 0 || index >= count)
        index = 0;
    form.ListPermissions->clearSelection();
    form.ListPermissions->setCurrentItem(form.ListPermissions->topLevelItem(index));
}

int ROptionsPermissionsPage::SelectedRow(const Ui_FormOptions& form)
{
    for (int i = 0; i < form.ListPermissions->topLevelItemCount(); ++i) {
        if (form.ListPermissions->topLevelItem(i)->isSelected())
            return i;
    }
    return -1;
}

void ROptionsPermissionsPage::RetrieveTable(const Ui_FormOptions& form, ROptionsCopies& copies)
{
    const int count = std::min(form.ListPermissions->topLevelItemCount(), copies.fTemplatePermissions.GetCount());
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* row = form.ListPermissions->topLevelItem(i);
        auto* record = static_cast<RTemplatePermissions*>(copies.fTemplatePermissions.Get(i));
        record->fFilename = row->text(0);
        int permissions = 0;
        for (int column = 0; column < kColumns; ++column) {
            const QString word = row->text(column + 1);
            if (word == QLatin1String("Allow"))
                permissions |= kAllowBits[column];
            else if (word == QLatin1String("Deny"))
                permissions |= kAllowBits[column] << 1;
        }
        record->fPermissions = permissions;
    }
}

void ROptionsPermissionsPage::Load(const RConfig& config)
{
    for (const auto& row : kGlobalDenials)
        (fForm.*row.box)->setChecked((config.fDefaultPermissions & row.bit) != 0);
    RConfig::CopyTemplatePermissions(fCopies.fTemplatePermissions, config.fTemplatePermissions);
    FillTable(fForm, fCopies);
    SelectRow(fForm, 0);
}

void ROptionsPermissionsPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    auto failed = std::make_shared<int>(-1);
    ROptionsCheck check;
    check.order = kListCheckOrder;
    check.page = ROptionsPageIndex::kPagePermissions;
    check.suborder = ROptionsPageIndex::kListPermission;
    check.passes = [this, failed] {
        for (int i = 0; i < fCopies.fTemplatePermissions.GetCount(); ++i) {
            if (static_cast<const RTemplatePermissions*>(fCopies.fTemplatePermissions.Get(i))->fFilename.isEmpty()) {
                *failed = i;
                return false;
            }
        }
        return true;
    };
    check.fail = [this, failed] {
        SelectRow(fForm, *failed);
        return QStringLiteral("A Template permission exists with no name.");
    };
    checks.push_back(std::move(check));
}

void ROptionsPermissionsPage::Store(RConfig& config)
{
    RConfig::CopyTemplatePermissions(config.fTemplatePermissions, fCopies.fTemplatePermissions);
    // Only the three denials survive: the word held nothing else the user could see.
    int mask = 0;
    for (const auto& row : kGlobalDenials) {
        if ((fForm.*row.box)->isChecked())
            mask |= row.bit;
    }
    config.fDefaultPermissions = mask;
}

void ROptionsPermissionsPage::Reset()
{
    for (const auto& row : kGlobalDenials)
        (fForm.*row.box)->setChecked(false);
    RConfig::CreateDefaultTemplatePermissions(fCopies.fTemplatePermissions);
    FillTable(fForm, fCopies);
    SelectRow(fForm, 0);
}
