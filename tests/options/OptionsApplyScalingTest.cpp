#include "OptionsFixture.h"
#include "ROptionsHost.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class RecordingHost : public ROptionsHost
{
public:
    void ClearCustomScaleFactors() override
    {
        ++cleared;
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
    void CheckValidInterface(TFormEdit*) override {}
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}
    void ShowManageRecoveryDialog(int) override {}
    QString GetListFileFilter(int) override { return QString(); }
    void ApplyHotkeys() override {}
    void ApplyToolbars(int) override {}
    void ApplyCustomMenus(int) override {}
    int cleared = 0;
};

class OptionsApplyScaling : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        TFormOptions::SetHost(&fHost);
    }
    void TearDown() override
    {
        TFormOptions::SetHost(nullptr);
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        OptionsFixture::TearDown();
    }
    QComboBox* Combo(int n) const
    {
        QComboBox* const combos[] = {fDialog->ComboScaling1, fDialog->ComboScaling2, fDialog->ComboScaling3,
                                     fDialog->ComboScaling4};
        return combos[n];
    }

    RecordingHost fHost;
};

} // namespace

TEST_F(OptionsApplyScaling, CombosOfferTheSevenFactorsAndAnUnknownOneSelectsTheFirst)
{
    QStringList items;
    for (int i = 0; i < fDialog->ComboScaling3->count(); ++i)
        items << fDialog->ComboScaling3->itemText(i);
    EXPECT_EQ(items, QStringList({"100%", "125%", "150%", "200%", "250%", "300%", "400%"}));
    fConfig->fScaleFactors[0] = 250;
    fConfig->fScaleFactors[1] = 175;
    fDialog->Setup();
    EXPECT_EQ(fDialog->ComboScaling1->currentText(), QStringLiteral("250%"));
    EXPECT_EQ(fDialog->ComboScaling2->currentIndex(), 0);
    EXPECT_EQ(fDialog->GetScaleFactor(fDialog->ComboScaling1), 250);
    fDialog->ComboScaling1->setEditable(true);
    fDialog->ComboScaling1->setEditText(QStringLiteral("abc%"));
    EXPECT_EQ(fDialog->GetScaleFactor(fDialog->ComboScaling1), 100);
}

TEST_F(OptionsApplyScaling, OneComboPerScreenUpToFourEnabledWhileTheBoxIsChecked)
{
    fDialog->Setup();
    for (const int screens : {1, 2, 5}) {
        fDialog->fScreenCount = screens;
        for (const bool on : {false, true}) {
            fDialog->CheckScaling->setChecked(on);
            fDialog->UpdateScaleFactorStates();
            for (int n = 0; n < 4; ++n) {
                SCOPED_TRACE(testing::Message() << screens << " screens, combo " << n + 1);
                EXPECT_EQ(!Combo(n)->isHidden(), n < screens);
                EXPECT_EQ(Combo(n)->isEnabled(), on);
            }
        }
    }
    // The offscreen platform has one screen.
    fDialog->Setup();
    EXPECT_EQ(fDialog->fScreenCount, 1);
    EXPECT_TRUE(fDialog->ComboScaling2->isHidden());
}

namespace {

struct ScalingCase
{
    const char* name;
    int storedOn;
    int checkOn;
    int screens;
    // The factor combo 1 shows and the one combo 4 shows: the fourth counts only with four screens or more.
    int factor1;
    int factor4;
    bool asks;
};

const ScalingCase kScalingCases[] = {
    {"unchanged and off", 0, 0, 1, 100, 100, false},
    {"unchanged and on", 1, 1, 1, 125, 100, false},
    {"unchecked with the same factors", 1, 0, 1, 125, 100, true},
    {"checked with the same factors", 0, 1, 1, 125, 100, true},
    {"a factor of a shown combo", 1, 1, 1, 150, 100, true},
    {"a factor of a hidden combo", 1, 1, 3, 125, 300, false},
    {"the fourth of five screens", 1, 1, 5, 125, 300, true},
};

} // namespace

TEST_F(OptionsApplyScaling, OkAsksToRestartExactlyWhenTheScalingChanged)
{
    for (const ScalingCase& c : kScalingCases) {
        SCOPED_TRACE(c.name);
        fConfig->fCustomScaling = c.storedOn;
        for (int& factor : fConfig->fScaleFactors)
            factor = 100;
        fConfig->fScaleFactors[0] = 125;
        fDialog->Setup();
        fDialog->fScreenCount = c.screens;
        fDialog->CheckScaling->setChecked(c.checkOn);
        fDialog->SetScaleFactor(fDialog->ComboScaling1, c.factor1);
        fDialog->SetScaleFactor(fDialog->ComboScaling4, c.factor4);
        BoxCloser closer(Press(QStringLiteral("&Restart Later")));
        fDialog->ApplyOptions(0);
        ASSERT_EQ(closer.seen.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(closer.seen[0].text, QStringLiteral("Changing the application scale factor requires a restart "
                                                          "of Zyq Editor. Would you like to restart now?"));
            EXPECT_EQ(closer.seen[0].buttons.size(), 2);
        }
        // Stored whatever the answer.
        EXPECT_EQ(fConfig->fCustomScaling, c.checkOn);
        EXPECT_EQ(fConfig->fScaleFactors[0], c.factor1);
        EXPECT_EQ(fConfig->fScaleFactors[3], c.factor4);
        EXPECT_EQ(fConfig->fScreensScaled, c.screens);
        EXPECT_EQ(fDialog->fRestartRequest, 0);
    }
}

TEST_F(OptionsApplyScaling, RestartNowAsksForARestartAndDropsTheFactorsWhenScalingWentOff)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        qputenv("QT_SCREEN_SCALE_FACTORS", "1.25");
        fHost.cleared = 0;
        fConfig->fCustomScaling = on ? 0 : 1;
        fDialog->Setup();
        fDialog->CheckScaling->setChecked(on);
        BoxCloser closer(Press(QStringLiteral("&Restart Now")));
        fDialog->ApplyOptions(0);
        EXPECT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(fDialog->fRestartRequest, TFormOptions::kRestartNeeded);
        EXPECT_EQ(fHost.cleared, on ? 0 : 1);
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"), on);
        EXPECT_EQ(fConfig->fCustomScaling, on ? 1 : 0);
    }
    // The next opening starts without the request.
    fDialog->Setup();
    EXPECT_EQ(fDialog->fRestartRequest, 0);
}
