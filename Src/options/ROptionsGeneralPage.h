#pragma once

#include "ROptionsFormPage.h"

class QComboBox;

// The General page: start-up, single instance, splash, clipboard, updates, the find and go-to bars, the history
// size and the screen scaling.
class ROptionsGeneralPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The scale factor combos: 100 % to 400 %.
    static void InitScaleFactors(QComboBox* combo);
    // An unknown factor selects 100 %.
    static void SetScaleFactor(QComboBox* combo, int percent);
    // 100 when the text is no positive percentage.
    static int GetScaleFactor(const QComboBox* combo);
    // A combo per screen, enabled while custom scaling is on.
    static void UpdateScaleFactorStates(Ui_FormOptions& form, int screenCount);
    // The update, auto-hide and clipboard limit fields follow their check boxes.
    static void CheckUpdateEnabledStates(Ui_FormOptions& form);

private:
    // Asks to restart when the scaling differs from the stored one.
    void CheckScalingChanged();
};
