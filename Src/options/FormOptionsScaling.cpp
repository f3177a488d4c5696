#include "FormOptions.h"
#include "RConfig.h"
#include "RMessages.h"
#include "ROptionsHost.h"

#include <QComboBox>
#include <algorithm>
#include <climits>

namespace {

constexpr int kScaleFactors[] = {100, 125, 150, 200, 250, 300, 400};
constexpr int kScaleCombos = 4;

QString PercentText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

} // namespace

void TFormOptions::InitScaleFactors(QComboBox* combo)
{
    for (const int percent : kScaleFactors)
        combo->addItem(PercentText(percent));
}

void TFormOptions::SetScaleFactor(QComboBox* combo, int percent)
{
    const int index = combo->findText(PercentText(percent), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

int TFormOptions::GetScaleFactor(QComboBox* combo) const
{
    QString text = combo->currentText();
    text.chop(1);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value > 0 && value <= INT_MAX ? int(value) : 100;
}

void TFormOptions::UpdateScaleFactorStates()
{
    const bool on = CheckScaling->isChecked();
    QComboBox* const combos[kScaleCombos] = {ComboScaling1, ComboScaling2, ComboScaling3, ComboScaling4};
    for (int n = 0; n < kScaleCombos; ++n) {
        combos[n]->setEnabled(on);
        combos[n]->setVisible(fScreenCount >= n + 1);
    }
}

void TFormOptions::on_CheckScaling_clicked()
{
    UpdateScaleFactorStates();
}

void TFormOptions::CheckScalingChanged()
{
    const bool on = CheckScaling->isChecked();
    bool changed = on != (gConfig->fCustomScaling != 0);
    if (!changed && on && fScreenCount >= 1) {
        QComboBox* combos[kScaleCombos] = {ComboScaling1, ComboScaling2, ComboScaling3, ComboScaling4};
        for (int n = 0; n < std::min(fScreenCount, kScaleCombos); ++n)
            changed = changed || GetScaleFactor(combos[n]) != gConfig->fScaleFactors[n];
    }
    if (!changed)
        return;
    const int role = R_MessageBox(QMessageBox::Warning,
                                  QStringLiteral("Changing the application scale factor requires a restart of Zyq "
                                                 "Editor. Would you like to restart now?"),
                                  QStringLiteral("&Restart Now"), QMessageBox::AcceptRole,
                                  QStringLiteral("&Restart Later"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return;
    fRestartRequest = kRestartNeeded;
    if (!on && fHost)
        fHost->ClearCustomScaleFactors();
}

void TFormOptions::CheckUpdateEnabledStates()
{
    const bool updates = CheckUpdates->isChecked();
    EditUpdateDays->setEnabled(updates);
    LabelUpdateDays->setEnabled(updates);
    CheckShowNewVersion->setEnabled(updates);
    const bool autoHide = CheckAutoHide->isChecked();
    EditAutoHide->setEnabled(autoHide);
    LabelAutoHideSeconds->setEnabled(autoHide);
    const bool limit = CheckLimitClipboard->isChecked();
    EditLimitClipboard->setEnabled(limit);
    LabelLimitClipboard->setEnabled(limit);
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
