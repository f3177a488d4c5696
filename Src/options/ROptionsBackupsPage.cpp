#include "ROptionsBackupsPage.h"

#include "FormOptions.h"
#include "ROptionsRows.h"

#include <climits>

namespace {

constexpr int kPage = TFormOptions::kPageBackups;

const ROptionsNumberRow kRecoverySeconds[] = {
    {&Ui_FormOptions::EditRecoverySeconds, &RConfig::fRecoveryInterval, 5, 7, kPage, 1, INT_MAX,
     "Save Recovery time must be an integer greater than 0."},
};

const ROptionsTextRow kBackupTexts[] = {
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

void ShowNaming(TFormOptions& d, int naming)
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

void ROptionsBackupsPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    d.CheckRecovery->setChecked(config.fRecoveryOn != 0);
    R_LoadRows(d, config, kRecoverySeconds, kBackupTexts);
    d.UpdateRecoveryEnabled();
    // Other values are kept by the file but do not turn backups on.
    d.CheckBackup->setChecked(config.fBackup == 1);
    d.EditSizeLimit->setText(config.fBackupSizeLimit > 0 ? QString::number(config.fBackupSizeLimit) : QString());
    ShowNaming(d, config.fBackupNaming);
}

void ROptionsBackupsPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    TFormOptions& d = fDialog;
    R_AddNumberChecks(d, checks, kRecoverySeconds);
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
    TFormOptions& d = fDialog;
    config.fRecoveryOn = d.CheckRecovery->isChecked() ? 1 : 0;
    R_StoreRows(d, config, kRecoverySeconds, kBackupTexts);
    config.fBackup = d.CheckBackup->isChecked() ? 1 : 0;
    config.fBackupSizeLimit = int(R_ReadNumberField(d.EditSizeLimit));
    config.fBackupNaming = d.RadioExtension1->isChecked()   ? kNamingKeep
                           : d.RadioExtension2->isChecked() ? kNamingAppend
                                                            : kNamingReplace;
}

void ROptionsBackupsPage::Reset()
{
    TFormOptions& d = fDialog;
    d.CheckRecovery->setChecked(true);
    R_ResetRows(d, kRecoverySeconds, kBackupTexts);
    d.UpdateRecoveryEnabled();
    d.CheckBackup->setChecked(false);
    d.EditSizeLimit->clear();
    ShowNaming(d, kNamingAppend);
}
