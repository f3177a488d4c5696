#include "ROptionsGeneralPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "ROptionsRows.h"

#include <QGuiApplication>
#include <climits>

namespace {

constexpr int kPage = TFormOptions::kPageGeneral;

const ROptionsRow kRows[] = {
    R_CheckRow(&Ui_FormOptions::CheckOnlyOne, &RConfig::fCheckOnlyOne, 1),
    R_CheckRow(&Ui_FormOptions::CheckHideSplash, &RConfig::fHideSplash, 0),
    R_CheckRow(&Ui_FormOptions::CheckClipboard, &RConfig::clipboardLeaveLargeOnExit, 0),
    R_CheckRow(&Ui_FormOptions::CheckAutoCopyAsHexText, &RConfig::fCopyAsHexText, 0),
    R_CheckRow(&Ui_FormOptions::CheckAutoHide, &RConfig::fAutoHideBars, 1),
    R_CheckRow(&Ui_FormOptions::CheckUpdates, &RConfig::fCheckUpdates, 1),
    R_CheckRow(&Ui_FormOptions::CheckShowNewVersion, &RConfig::fShowNewVersion, 1),
    R_CheckRow(&Ui_FormOptions::CheckLimitClipboard, &RConfig::clipboardLimitOn, 1),
    R_CheckRow(&Ui_FormOptions::CheckPasteMiddleClick, &RConfig::fPasteMiddleClick, 1),
    R_CheckRow(&Ui_FormOptions::CheckScaling, &RConfig::fCustomScaling, 0),
    R_NumberRow(&Ui_FormOptions::EditHistorySize, &RConfig::fRecentListSize, 16, 1, 1, 64,
                "History list size must be an integer between 1 and 64."),
    R_NumberRow(&Ui_FormOptions::EditAutoHide, &RConfig::fAutoHideDelay, 30, 2, 1, INT_MAX,
                "Auto-Hide time must be an integer greater than zero and less than 2147483647."),
    R_NumberRow(&Ui_FormOptions::EditUpdateDays, &RConfig::fUpdateDays, 5, 3, 1, 365,
                "Number of days between updates must be an integer between 1 and 365."),
};

// The clipboard limit keeps all 64 bits.
constexpr int kClipboardLimitOrder = 4;
constexpr Rint64 kClipboardLimitReset = 1000000;
constexpr int kStartupActionReset = 3;

QComboBox* ScaleCombo(TFormOptions& dialog, int n)
{
    QComboBox* const combos[] = {dialog.ComboScaling1, dialog.ComboScaling2, dialog.ComboScaling3,
                                 dialog.ComboScaling4};
    return combos[n];
}

} // namespace

void ROptionsGeneralPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    // A code the list does not offer shows its first entry.
    d.ComboStartupAction->setCurrentIndex(std::max(RConfig::StartupActionToIndex(config.fStartupAction), 0));
    R_LoadRows(d, config, kRows);
    d.EditLimitClipboard->setText(QString::number(config.clipboardLimit));
    d.RadioBarsBelow->setChecked(config.fBarsAbove == 0);
    d.RadioBarsAbove->setChecked(config.fBarsAbove == 1);
    d.FrameLimitClipboard->setVisible(true);
    d.CheckPasteMiddleClick->setVisible(true);
    d.CheckUpdateEnabledStates();

    d.fScreenCount = int(QGuiApplication::screens().size());
    for (int n = 0; n < 4; ++n)
        d.SetScaleFactor(ScaleCombo(d, n), config.fScaleFactors[n]);
    d.UpdateScaleFactorStates();
}

void ROptionsGeneralPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    TFormOptions& d = fDialog;
    R_AddRowChecks(d, kPage, checks, kRows);
    checks.push_back(R_NumberCheck(kClipboardLimitOrder, kPage, d.EditLimitClipboard, 1, INT64_MAX,
                                   QStringLiteral("Invalid clipboard limit.")));
}

void ROptionsGeneralPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    config.fStartupAction = RConfig::IndexToStartupAction(d.ComboStartupAction->currentIndex());
    // The question compares with the stored scaling, so it comes before the new values are stored.
    d.CheckScalingChanged();
    R_StoreRows(d, config, kRows);
    config.clipboardLimit = R_ReadNumberField(d.EditLimitClipboard);
    config.fBarsAbove = d.RadioBarsAbove->isChecked() ? 1 : 0;
    config.fScreensScaled = d.fScreenCount;
    for (int n = 0; n < 4; ++n)
        config.fScaleFactors[n] = d.GetScaleFactor(ScaleCombo(d, n));
}

void ROptionsGeneralPage::Reset()
{
    TFormOptions& d = fDialog;
    d.ComboStartupAction->setCurrentIndex(RConfig::StartupActionToIndex(kStartupActionReset));
    R_ResetRows(d, kRows);
    d.EditLimitClipboard->setText(QString::number(kClipboardLimitReset));
    d.RadioBarsBelow->setChecked(true);
    d.RadioBarsAbove->setChecked(false);
    for (int n = 0; n < 4; ++n)
        ScaleCombo(d, n)->setCurrentIndex(n);
    d.UpdateScaleFactorStates();
    d.CheckUpdateEnabledStates();
}
