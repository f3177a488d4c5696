#include "ROptionsGeneralPage.h"

#include "FormOptions.h"
#include "RConfig.h"

#include <QGuiApplication>
#include <climits>

namespace {

constexpr int kPage = TFormOptions::kPageGeneral;

// A check box shown checked while its setting is non-zero.
struct RCheckRow
{
    QCheckBox* Ui_FormOptions::*box;
    int RConfig::*setting;
    int reset;
};

const RCheckRow kCheckRows[] = {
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
};

// A line edit holding the decimal text of its setting, and the check OK runs on it.
struct RNumberRow
{
    QLineEdit* Ui_FormOptions::*edit;
    int RConfig::*setting;
    int reset;
    int order;
    Rint64 low;
    Rint64 high;
    const char* message;
};

const RNumberRow kNumberRows[] = {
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
    for (const RCheckRow& row : kCheckRows)
        (d.*row.box)->setChecked(config.*row.setting != 0);
    for (const RNumberRow& row : kNumberRows)
        (d.*row.edit)->setText(QString::number(config.*row.setting));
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
    for (const RNumberRow& row : kNumberRows)
        checks.push_back(
            R_NumberCheck(row.order, kPage, d.*row.edit, row.low, row.high, QString::fromLatin1(row.message)));
    checks.push_back(R_NumberCheck(kClipboardLimitOrder, kPage, d.EditLimitClipboard, 1, INT64_MAX,
                                   QStringLiteral("Invalid clipboard limit.")));
}

void ROptionsGeneralPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    config.fStartupAction = RConfig::IndexToStartupAction(d.ComboStartupAction->currentIndex());
    // The question compares with the stored scaling, so it comes before the new values are stored.
    d.CheckScalingChanged();
    for (const RCheckRow& row : kCheckRows)
        config.*row.setting = (d.*row.box)->isChecked() ? 1 : 0;
    for (const RNumberRow& row : kNumberRows)
        config.*row.setting = int(R_ReadNumberField(d.*row.edit));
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
    for (const RCheckRow& row : kCheckRows)
        (d.*row.box)->setChecked(row.reset != 0);
    for (const RNumberRow& row : kNumberRows)
        (d.*row.edit)->setText(QString::number(row.reset));
    d.EditLimitClipboard->setText(QString::number(kClipboardLimitReset));
    d.RadioBarsBelow->setChecked(true);
    d.RadioBarsAbove->setChecked(false);
    for (int n = 0; n < 4; ++n)
        ScaleCombo(d, n)->setCurrentIndex(n);
    d.UpdateScaleFactorStates();
    d.CheckUpdateEnabledStates();
}
