#include "ROptionsBackupsPage.h"

#include "RConfig.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

#include <climits>

namespace {

constexpr int kPage = ROptionsPageIndex::kPageBackups;

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckRecovery, &RConfig::fRecoveryOn, 1},
    {&Ui_FormOptions::EditRecoverySeconds, &RConfig::fRecoveryInterval, 5, 7, 1, INT_MAX,
     "Save Recovery time must be an integer greater than 0."},
    {&Ui_FormOptions::EditBackupDirectory, &RConfig::fBackupDir, ""},
    {&Ui_FormOptions::EditBackupExtension, &RConfig::fBackupExtension, "BAK"},
};

constexpr int kSizeLimitOrder = 14;
constexpr int kDirectoryOrder = 15;
constexpr int kExtensionOrder = 16;

// The backup extension rules: keep the name, append the extension, replace it.
enum Naming : int
{
    kNamingKeep = 0,
    kNamingAppend = 1,
    kNamingReplace = 2,
};

void ShowNaming(Ui_FormOptions& d, int naming)
{
    d.RadioExtension1->setChecked(naming == kNamingKeep);
    d.RadioExtension2->setChecked(naming == kNamingAppend);
    d.RadioExtension3->setChecked(naming == kNamingReplace);
}

ROptionsCheck RequiredCheck(int order, QLineEdit* edit, std::function<bool()> applies, const char* message)
{
    return {order,
            kPage,
            edit,
            [edit, applies] { return !applies() || !edit->text().isEmpty(); },
            QString::fromLatin1(message),
            {},
            0,
            {}};
}

} // namespace

void ROptionsBackupsPage::UpdateRecoveryEnabled(Ui_FormOptions& form)
{
    form.EditRecoverySeconds->setEnabled(form.CheckRecovery->isChecked());
}

void ROptionsBackupsPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_LoadRows(d, config, kRows);
    UpdateRecoveryEnabled(d);
    // Other values are kept by the file but do not turn backups on.
    d.CheckBackup->setChecked(config.fBackup == 1);
    d.EditSizeLimit->setText(config.fBackupSizeLimit > 0 ? QString::number(config.fBackupSizeLimit) : QString());
    ShowNaming(d, config.fBackupNaming);
}

void ROptionsBackupsPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    Ui_FormOptions& d = fForm;
    R_AddRowChecks(d, kPage, checks, kRows);
    QLineEdit* sizeLimit = d.EditSizeLimit;
    checks.push_back({kSizeLimitOrder,
                      kPage,
                      sizeLimit,
                      [sizeLimit] {
                          int status = 0;
                          R_ReadNumberField(sizeLimit, &status);
                          return sizeLimit->text().isEmpty() || status == 0;
                      },
                      QStringLiteral("Backup Size Limit contained an invalid integer."),
                      {},
                      0,
                      {}});
    QRadioButton* keep = d.RadioExtension1;
    checks.push_back(RequiredCheck(
        kDirectoryOrder, d.EditBackupDirectory, [keep] { return keep->isChecked(); },
        "If no extension is selected, a backup directory is required."));
    QRadioButton* append = d.RadioExtension2;
    QRadioButton* replace = d.RadioExtension3;
    checks.push_back(RequiredCheck(
        kExtensionOrder, d.EditBackupExtension,
        [append, replace] { return append->isChecked() || replace->isChecked(); }, "A backup extension is required."));
}

void ROptionsBackupsPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    R_StoreRows(d, config, kRows);
    config.fBackup = d.CheckBackup->isChecked() ? 1 : 0;
    config.fBackupSizeLimit = int(R_ReadNumberField(d.EditSizeLimit));
    config.fBackupNaming = d.RadioExtension1->isChecked()   ? kNamingKeep
                           : d.RadioExtension2->isChecked() ? kNamingAppend
                                                            : kNamingReplace;
}

void ROptionsBackupsPage::Reset()
{
    Ui_FormOptions& d = fForm;
    R_ResetRows(d, kRows);
    UpdateRecoveryEnabled(d);
    d.CheckBackup->setChecked(false);
    d.EditSizeLimit->clear();
    ShowNaming(d, kNamingAppend);
}
