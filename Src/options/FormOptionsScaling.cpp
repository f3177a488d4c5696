#include "FormOptions.h"
#include "ROptionsGeneralPage.h"

void TFormOptions::SetScaleFactor(QComboBox* combo, int percent)
{
    ROptionsGeneralPage::SetScaleFactor(combo, percent);
}

int TFormOptions::GetScaleFactor(const QComboBox* combo)
{
    return ROptionsGeneralPage::GetScaleFactor(combo);
}

void TFormOptions::UpdateScaleFactorStates()
{
    ROptionsGeneralPage::UpdateScaleFactorStates(*this, fScreenCount);
}

void TFormOptions::CheckUpdateEnabledStates()
{
    ROptionsGeneralPage::CheckUpdateEnabledStates(*this);
}

void TFormOptions::on_CheckScaling_clicked()
{
    UpdateScaleFactorStates();
}

void TFormOptions::on_CheckUpdates_clicked()
{
    CheckUpdateEnabledStates();
}

void TFormOptions::on_CheckLimitClipboard_clicked()
{
    CheckUpdateEnabledStates();
}

void TFormOptions::on_CheckAutoHide_clicked()
{
    CheckUpdateEnabledStates();
}
