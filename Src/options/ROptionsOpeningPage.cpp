#include "ROptionsOpeningPage.h"

#include "RConfig.h"
#include "RInterface.h"
#include "RMessages.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsProfileChoice.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckForceReadOnly, &RConfig::fForceReadOnly, 0},
    {&Ui_FormOptions::CheckOpenRememberInterface, &RConfig::fRememberInterface, 1},
    {&Ui_FormOptions::CheckOpenRememberCursorPos, &RConfig::fRememberCursor, 1},
    {&Ui_FormOptions::CheckRememberSelection, &RConfig::fRememberSelection, 1},
    {&Ui_FormOptions::CheckRememberLastProject, &RConfig::fRememberLastProject, 1},
    {&Ui_FormOptions::CheckRememberLastScript, &RConfig::fRememberLastScript, 1},
    {&Ui_FormOptions::CheckRememberLastTemplate, &RConfig::fRememberLastTemplate, 1},
    {&Ui_FormOptions::CheckRememberLastSyntax, &RConfig::fRememberLastSyntax, 1},
    {&Ui_FormOptions::CheckTabTitleBar, &RConfig::tabTitleBar, 1},
    {&Ui_FormOptions::CheckTabTearOff, &RConfig::tabTearOff, 1},
    {&Ui_FormOptions::CheckTabShowFileName, &RConfig::fTabShowFileName, 1},
    {&Ui_FormOptions::ComboOpenDuplicate, &RConfig::fOpenDuplicate, 0},
    {&Ui_FormOptions::ComboCreateFile, &RConfig::fCreateFile, 0},
    {&Ui_FormOptions::ComboLNK, &RConfig::fLinkFiles, 0},
    {&Ui_FormOptions::ComboTabGroupMain, &RConfig::fTabGroupMain, 0},
    {&Ui_FormOptions::ComboTabGroupScripTemplate, &RConfig::fTabGroupScriptTemplate, 1},
    {&Ui_FormOptions::ComboTabGroupSyntax, &RConfig::fTabGroupSyntax, 1},
    {&Ui_FormOptions::ComboTabLocation, &RConfig::fTabLocation, 0},
};

// Stored after the restart question, which compares the combo with the stored style.
const ROptionsRow kStyleRows[] = {
    {&Ui_FormOptions::ComboTabGroupStyle, &RConfig::floatingTabGroupStyle, 0},
};

} // namespace

void ROptionsOpeningPage::CheckTabGroupStyleChanged()
{
    const bool subWindow = fForm.ComboTabGroupStyle->currentIndex() == 0;
    if (subWindow == (gConfig->floatingTabGroupStyle == 0))
        return;
    const int role = R_MessageBox(QMessageBox::Warning,
                                  QStringLiteral("Changing the Floating Tab Group Style requires a restart of Zyq "
                                                 "Editor. Would you like to restart now?"),
                                  QStringLiteral("&Restart Now"), QMessageBox::AcceptRole,
                                  QStringLiteral("&Restart Later"), QMessageBox::RejectRole);
    if (role == QMessageBox::AcceptRole)
        fCopies.fRestartRequest = ROptionsCopies::kRestartNeeded;
}

void ROptionsOpeningPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    d.RadioOpenInterfaceAuto->setChecked(config.fAutoInterface != 0);
    d.RadioOpenInterfaceCustom->setChecked(config.fAutoInterface == 0);
    R_LoadRows(d, config, kRows);
    R_LoadRows(d, config, kStyleRows);
    ROptionsProfileChoice::UpdateOpeningEnabled(d);
}

void ROptionsOpeningPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    config.fAutoInterface = d.RadioOpenInterfaceAuto->isChecked() ? 1 : 0;
    config.fOpeningInterface = fCopies.fOpeningInterfaceID;
    R_StoreRows(d, config, kRows);
    CheckTabGroupStyleChanged();
    R_StoreRows(d, config, kStyleRows);
}

void ROptionsOpeningPage::Reset()
{
    Ui_FormOptions& d = fForm;
    d.RadioOpenInterfaceAuto->setChecked(true);
    d.RadioOpenInterfaceCustom->setChecked(false);
    R_ResetRows(d, kRows);
    R_ResetRows(d, kStyleRows);
    if (fCopies.fInterfaces.GetCount() > 0)
        fCopies.fOpeningInterfaceID = static_cast<const RInterface*>(fCopies.fInterfaces.Get(0))->fID;
    ROptionsProfileChoice::Fill(d, fCopies);
    ROptionsProfileChoice::UpdateOpeningEnabled(d);
}
