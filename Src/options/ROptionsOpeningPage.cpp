#include "ROptionsOpeningPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RInterface.h"
#include "ROptionsRows.h"

namespace {

const ROptionsRow kRows[] = {
    R_CheckRow(&Ui_FormOptions::CheckForceReadOnly, &RConfig::fForceReadOnly, 0),
    R_CheckRow(&Ui_FormOptions::CheckOpenRememberInterface, &RConfig::fRememberInterface, 1),
    R_CheckRow(&Ui_FormOptions::CheckOpenRememberCursorPos, &RConfig::fRememberCursor, 1),
    R_CheckRow(&Ui_FormOptions::CheckRememberSelection, &RConfig::fRememberSelection, 1),
    R_CheckRow(&Ui_FormOptions::CheckRememberLastProject, &RConfig::fRememberLastProject, 1),
    R_CheckRow(&Ui_FormOptions::CheckRememberLastScript, &RConfig::fRememberLastScript, 1),
    R_CheckRow(&Ui_FormOptions::CheckRememberLastTemplate, &RConfig::fRememberLastTemplate, 1),
    R_CheckRow(&Ui_FormOptions::CheckRememberLastSyntax, &RConfig::fRememberLastSyntax, 1),
    R_CheckRow(&Ui_FormOptions::CheckTabTitleBar, &RConfig::tabTitleBar, 1),
    R_CheckRow(&Ui_FormOptions::CheckTabTearOff, &RConfig::tabTearOff, 1),
    R_CheckRow(&Ui_FormOptions::CheckTabShowFileName, &RConfig::fTabShowFileName, 1),
    R_IndexRow(&Ui_FormOptions::ComboOpenDuplicate, &RConfig::fOpenDuplicate, 0),
    R_IndexRow(&Ui_FormOptions::ComboCreateFile, &RConfig::fCreateFile, 0),
    R_IndexRow(&Ui_FormOptions::ComboLNK, &RConfig::fLinkFiles, 0),
    R_IndexRow(&Ui_FormOptions::ComboTabGroupMain, &RConfig::fTabGroupMain, 0),
    R_IndexRow(&Ui_FormOptions::ComboTabGroupScripTemplate, &RConfig::fTabGroupScriptTemplate, 1),
    R_IndexRow(&Ui_FormOptions::ComboTabGroupSyntax, &RConfig::fTabGroupSyntax, 1),
    R_IndexRow(&Ui_FormOptions::ComboTabLocation, &RConfig::fTabLocation, 0),
};

} // namespace

void ROptionsOpeningPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    d.RadioOpenInterfaceAuto->setChecked(config.fAutoInterface != 0);
    d.RadioOpenInterfaceCustom->setChecked(config.fAutoInterface == 0);
    R_LoadRows(d, config, kRows);
    d.ComboTabGroupStyle->setCurrentIndex(config.floatingTabGroupStyle);
    d.CheckEditorInterfaceEnabledStates();
}

void ROptionsOpeningPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    config.fAutoInterface = d.RadioOpenInterfaceAuto->isChecked() ? 1 : 0;
    config.fOpeningInterface = d.fOpeningInterfaceID;
    R_StoreRows(d, config, kRows);
    // The question compares with the stored style, so it comes first.
    d.CheckTabGroupStyleChanged();
    config.floatingTabGroupStyle = d.ComboTabGroupStyle->currentIndex();
}

void ROptionsOpeningPage::Reset()
{
    TFormOptions& d = fDialog;
    d.RadioOpenInterfaceAuto->setChecked(true);
    d.RadioOpenInterfaceCustom->setChecked(false);
    R_ResetRows(d, kRows);
    d.ComboTabGroupStyle->setCurrentIndex(0);
    if (d.fInterfaces.GetCount() > 0)
        d.fOpeningInterfaceID = static_cast<const RInterface*>(d.fInterfaces.Get(0))->fID;
    d.FillInterfaceCombos();
    d.CheckEditorInterfaceEnabledStates();
}
