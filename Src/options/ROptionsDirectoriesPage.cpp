#include "ROptionsDirectoriesPage.h"

#include "RCache.h"
#include "RConfig.h"
#include "RGrammarTrust.h"
#include "RMessages.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "RStandardPaths.h"
#include "RUtilPath.h"
#include "ui_FormOptions.h"

namespace {

constexpr int kPage = ROptionsPageIndex::kPageDirectories;

// The folders with a getter that shows the default when none is set and a setter that stores none for it.
struct RFolderRow
{
    QLineEdit* Ui_FormOptions::*edit;
    QString (RConfig::*get)(int) const;
    void (RConfig::*set)(const QString&);
    QString (*standard)();
};

const RFolderRow kFolderRows[] = {
    {&Ui_FormOptions::EditScriptDir, &RConfig::GetScriptDir, &RConfig::SetScriptDir,
     &RStandardPaths::GetDefaultScriptDir},
    {&Ui_FormOptions::EditTemplateDir, &RConfig::GetTemplateDir, &RConfig::SetTemplateDir,
     &RStandardPaths::GetDefaultTemplateDir},
    {&Ui_FormOptions::EditScriptReposDir, &RConfig::GetScriptReposDir, &RConfig::SetScriptReposDir,
     &RStandardPaths::GetDefaultScriptReposDir},
    {&Ui_FormOptions::EditTemplateReposDir, &RConfig::GetTemplateReposDir, &RConfig::SetTemplateReposDir,
     &RStandardPaths::GetDefaultTemplateReposDir},
    {&Ui_FormOptions::EditSyntaxDir, &RConfig::GetSyntaxDir, &RConfig::SetSyntaxDir,
     &RStandardPaths::GetDefaultSyntaxDir},
    {&Ui_FormOptions::EditSyntaxDLLDir, &RConfig::GetSyntaxDLLDir, &RConfig::SetSyntaxDLLDir,
     &RStandardPaths::GetDefaultSyntaxDLLDir},
};

constexpr int kSwapOrder = 21;
constexpr int kTempOrder = 22;

ROptionsCheck RequiredCheck(int order, QLineEdit* edit, const char* message)
{
    return {order, kPage, edit, [edit] { return !edit->text().isEmpty(); }, QString::fromLatin1(message), {}, 0, {}};
}

QString WithoutSlash(QString dir)
{
    R_EnsureSlash(dir, false);
    return dir;
}

} // namespace

void ROptionsDirectoriesPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    d.EditSwapDirectory->setText(config.GetSwapDirectory(0));
    d.EditTempDirectory->setText(config.GetTempDirectory(0));
    for (const RFolderRow& row : kFolderRows)
        (d.*row.edit)->setText((config.*row.get)(0));
    d.EditRecoveryDir->setText(config.GetRecoveryDir(0));
}

void ROptionsDirectoriesPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    checks.push_back(RequiredCheck(kSwapOrder, fForm.EditSwapDirectory, "A swap directory is required."));
    checks.push_back(RequiredCheck(kTempOrder, fForm.EditTempDirectory, "A temp directory is required."));
}

void ROptionsDirectoriesPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    const QString grammars = config.GetSyntaxDLLDir(1);
    for (const RFolderRow& row : kFolderRows)
        (config.*row.set)((d.*row.edit)->text());
    // A grammar folder named here is the user's choice: its libraries load without the question a configuration
    // from elsewhere gets.
    if (config.GetSyntaxDLLDir(1) != grammars)
        RGrammarTrust::RememberFolder(config.GetSyntaxDLLDir(1));

    const QString swap = d.EditSwapDirectory->text();
    const bool swapChanged = WithoutSlash(swap) != config.GetSwapDirectory(0);
    // The default stays the default, so that its folder in the shared temporary place is still made ours alone.
    config.swapDir = WithoutSlash(swap) == WithoutSlash(RStandardPaths::GetDefaultTempDir(0, 0)) ? QString() : swap;
    if (swapChanged && gCache && !gCache->GetSwapFileName().isEmpty())
        R_ShowWarning(QStringLiteral("Change to swap directory will not take effect until Zyq Editor is restarted."));

    config.fTempDir = d.EditTempDirectory->text();
    config.SetRecoveryDir(d.EditRecoveryDir->text());
}

void ROptionsDirectoriesPage::Reset()
{
    Ui_FormOptions& d = fForm;
    d.EditSwapDirectory->setText(RStandardPaths::GetDefaultTempDir(1, 0));
    d.EditTempDirectory->setText(RStandardPaths::GetDefaultTempDir(1, 0));
    for (const RFolderRow& row : kFolderRows)
        (d.*row.edit)->setText(row.standard());
    d.EditRecoveryDir->setText(RStandardPaths::GetDefaultRecoveryDir(1, 0));
}
