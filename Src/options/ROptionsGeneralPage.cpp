#include "ROptionsGeneralPage.h"

#include "RConfig.h"
#include "RMessages.h"
#include "ROptionsCopies.h"
#include "ROptionsHost.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

#include <QGuiApplication>
#include <algorithm>
#include <climits>

namespace {

constexpr int kPage = ROptionsPageIndex::kPageGeneral;

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckOnlyOne, &RConfig::fCheckOnlyOne, 1},
    {&Ui_FormOptions::CheckHideSplash, &RConfig::fHideSplash, 0},
    {&Ui_FormOptions::CheckClipboard, &RConfig::clipboardLeaveLargeOnExit, 0},
    {&Ui_FormOptions::CheckAutoCopyAsHexText, &RConfig::fCopyAsHexText, 0},
    {&Ui_FormOptions::CheckAutoHide, &RConfig::fAutoHideBars, 1},
    {&Ui_FormOptions::CheckUpdates, &RConfig::fCheckUpdates, 1},
    {&Ui_FormOptions::CheckShowNewVersion, &RConfig::fShowNewVersion, 1},
    {&Ui_FormOptions::CheckLimitClipboard, &RConfig::clipboardLimitOn, 1},
    {&Ui_FormOptions::CheckPasteMiddleClick, &RConfig::fPasteMiddleClick, 1},
    {&Ui_FormOptions::CheckScaling, &RConfig::fCustomScaling, 0},
    {&Ui_FormOptions::EditHistorySize, &RConfig::fRecentListSize, 16, 1, 1, 64,
     "History list size must be an integer between 1 and 64."},
    {&Ui_FormOptions::EditAutoHide, &RConfig::fAutoHideDelay, 30, 2, 1, INT_MAX,
     "Auto-Hide time must be an integer greater than zero and less than 2147483647."},
    {&Ui_FormOptions::EditUpdateDays, &RConfig::fUpdateDays, 5, 3, 1, 365,
     "Number of days between updates must be an integer between 1 and 365."},
};

// The clipboard limit keeps all 64 bits.
constexpr int kClipboardLimitOrder = 4;
constexpr Rint64 kClipboardLimitReset = 1000000;
constexpr int kStartupActionReset = 3;

constexpr int kScaleFactors[] = {100, 125, 150, 200, 250, 300, 400};
constexpr int kScaleCombos = 4;

QString PercentText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

QComboBox* ScaleCombo(Ui_FormOptions& form, int n)
{
    QComboBox* const combos[kScaleCombos] = {form.ComboScaling1, form.ComboScaling2, form.ComboScaling3,
                                             form.ComboScaling4};
    return combos[n];
}

} // namespace

void ROptionsGeneralPage::InitScaleFactors(QComboBox* combo)
{
    for (const int percent : kScaleFactors)
        combo->addItem(PercentText(percent));
}

void ROptionsGeneralPage::SetScaleFactor(QComboBox* combo, int percent)
{
    const int index = combo->findText(PercentText(percent), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

int ROptionsGeneralPage::GetScaleFactor(const QComboBox* combo)
{
    QString text = combo->currentText();
    text.chop(1);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value > 0 && value <= INT_MAX ? int(value) : 100;
}

void ROptionsGeneralPage::UpdateScaleFactorStates(Ui_FormOptions& form, int screenCount)
{
    const bool on = form.CheckScaling->isChecked();
    for (int n = 0; n < kScaleCombos; ++n) {
        ScaleCombo(form, n)->setEnabled(on);
        ScaleCombo(form, n)->setVisible(screenCount >= n + 1);
    }
}

void ROptionsGeneralPage::CheckUpdateEnabledStates(Ui_FormOptions& form)
{
    const bool updates = form.CheckUpdates->isChecked();
    form.EditUpdateDays->setEnabled(updates);
    form.LabelUpdateDays->setEnabled(updates);
    form.CheckShowNewVersion->setEnabled(updates);
    const bool autoHide = form.CheckAutoHide->isChecked();
    form.EditAutoHide->setEnabled(autoHide);
    form.LabelAutoHideSeconds->setEnabled(autoHide);
    const bool limit = form.CheckLimitClipboard->isChecked();
    form.EditLimitClipboard->setEnabled(limit);
    form.LabelLimitClipboard->setEnabled(limit);
}

void ROptionsGeneralPage::CheckScalingChanged()
{
    const int screens = fCopies.fScreenCount;
    const bool on = fForm.CheckScaling->isChecked();
    bool changed = on != (gConfig->fCustomScaling != 0);
    if (!changed && on && screens >= 1) {
        for (int n = 0; n < std::min(screens, kScaleCombos); ++n)
            changed = changed || GetScaleFactor(ScaleCombo(fForm, n)) != gConfig->fScaleFactors[n];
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
    fCopies.fRestartRequest = ROptionsCopies::kRestartNeeded;
    if (!on && ROptionsHost::Installed())
        ROptionsHost::Installed()->ClearCustomScaleFactors();
}

void ROptionsGeneralPage::Load(const RConfig& config)
{
    Ui_FormOptions& d = fForm;
    // A code the list does not offer shows its first entry.
    d.ComboStartupAction->setCurrentIndex(std::max(RConfig::StartupActionToIndex(config.fStartupAction), 0));
    R_LoadRows(d, config, kRows);
    d.EditLimitClipboard->setText(QString::number(config.clipboardLimit));
    d.RadioBarsBelow->setChecked(config.fBarsAbove == 0);
    d.RadioBarsAbove->setChecked(config.fBarsAbove == 1);
    d.FrameLimitClipboard->setVisible(true);
    d.CheckPasteMiddleClick->setVisible(true);
    CheckUpdateEnabledStates(d);

    fCopies.fScreenCount = int(QGuiApplication::screens().size());
    for (int n = 0; n < kScaleCombos; ++n)
        SetScaleFactor(ScaleCombo(d, n), config.fScaleFactors[n]);
    UpdateScaleFactorStates(d, fCopies.fScreenCount);
}

void ROptionsGeneralPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    Ui_FormOptions& d = fForm;
    R_AddRowChecks(d, kPage, checks, kRows);
    checks.push_back(R_NumberCheck(kClipboardLimitOrder, kPage, d.EditLimitClipboard, 1, INT64_MAX,
                                   QStringLiteral("Invalid clipboard limit.")));
}

void ROptionsGeneralPage::Store(RConfig& config)
{
    Ui_FormOptions& d = fForm;
    config.fStartupAction = RConfig::IndexToStartupAction(d.ComboStartupAction->currentIndex());
    // The question compares with the stored scaling, so it comes before the new values are stored.
    CheckScalingChanged();
    R_StoreRows(d, config, kRows);
    config.clipboardLimit = R_ReadNumberField(d.EditLimitClipboard);
    config.fBarsAbove = d.RadioBarsAbove->isChecked() ? 1 : 0;
    config.fScreensScaled = fCopies.fScreenCount;
    for (int n = 0; n < kScaleCombos; ++n)
        config.fScaleFactors[n] = GetScaleFactor(ScaleCombo(d, n));
}

void ROptionsGeneralPage::Reset()
{
    Ui_FormOptions& d = fForm;
    d.ComboStartupAction->setCurrentIndex(RConfig::StartupActionToIndex(kStartupActionReset));
    R_ResetRows(d, kRows);
    d.EditLimitClipboard->setText(QString::number(kClipboardLimitReset));
    d.RadioBarsBelow->setChecked(true);
    d.RadioBarsAbove->setChecked(false);
    for (int n = 0; n < kScaleCombos; ++n)
        ScaleCombo(d, n)->setCurrentIndex(n);
    UpdateScaleFactorStates(d, fCopies.fScreenCount);
    CheckUpdateEnabledStates(d);
}
