#include "OptionsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

using OptionsReset = OptionsFixture;

// Everything on the General page away from its default.
void MoveGeneralAway(TFormOptions& d)
{
    d.ComboStartupAction->setCurrentIndex(0);
    for (QCheckBox* box : {d.CheckOnlyOne, d.CheckAutoHide, d.CheckUpdates, d.CheckShowNewVersion,
                           d.CheckLimitClipboard, d.CheckPasteMiddleClick})
        box->setChecked(false);
    for (QCheckBox* box : {d.CheckHideSplash, d.CheckClipboard, d.CheckAutoCopyAsHexText, d.CheckScaling})
        box->setChecked(true);
    d.EditHistorySize->setText(QStringLiteral("3"));
    d.EditAutoHide->setText(QStringLiteral("4"));
    d.EditUpdateDays->setText(QStringLiteral("9"));
    d.EditLimitClipboard->setText(QStringLiteral("12"));
    d.RadioBarsAbove->setChecked(true);
    for (QComboBox* combo : {d.ComboScaling1, d.ComboScaling2, d.ComboScaling3, d.ComboScaling4})
        combo->setCurrentIndex(6);
}

void ExpectGeneralDefaults(TFormOptions& d)
{
    EXPECT_EQ(d.ComboStartupAction->currentIndex(), 2);
    for (QCheckBox* box : {d.CheckOnlyOne, d.CheckAutoHide, d.CheckUpdates, d.CheckShowNewVersion,
                           d.CheckLimitClipboard, d.CheckPasteMiddleClick})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox* box : {d.CheckHideSplash, d.CheckClipboard, d.CheckAutoCopyAsHexText, d.CheckScaling})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(d.EditHistorySize->text(), QStringLiteral("16"));
    EXPECT_EQ(d.EditAutoHide->text(), QStringLiteral("30"));
    EXPECT_EQ(d.EditUpdateDays->text(), QStringLiteral("5"));
    EXPECT_EQ(d.EditLimitClipboard->text(), QStringLiteral("1000000"));
    EXPECT_TRUE(d.RadioBarsBelow->isChecked());
    EXPECT_FALSE(d.RadioBarsAbove->isChecked());
    const QComboBox* combos[] = {d.ComboScaling1, d.ComboScaling2, d.ComboScaling3, d.ComboScaling4};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(combos[n]->currentIndex(), n);
    // The dependent states follow the reset boxes.
    EXPECT_FALSE(d.ComboScaling1->isEnabled());
    EXPECT_TRUE(d.EditUpdateDays->isEnabled());
}

} // namespace

TEST_F(OptionsReset, TheGeneralPageGoesBackToItsDefaultsFromItsMenu)
{
    fDialog->Setup();
    MoveGeneralAway(*fDialog);
    fDialog->CheckUpdateEnabledStates();
    BoxCloser closer(Press(QStringLiteral("&Reset")));
    fDialog->ActionResetGeneral->trigger();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Are you sure you want to reset all options for 'General'?"));
    EXPECT_EQ(closer.seen[0].buttons, QStringList({QStringLiteral("&Reset"), QStringLiteral("&Cancel")}));
    EXPECT_EQ(closer.seen[0].icon, QMessageBox::Warning);
    ExpectGeneralDefaults(*fDialog);
}

TEST_F(OptionsReset, CancelAtTheQuestionLeavesThePage)
{
    fDialog->Setup();
    MoveGeneralAway(*fDialog);
    BoxCloser closer(Press(QStringLiteral("&Cancel")));
    fDialog->ActionResetGeneral->trigger();
    fDialog->ActionResetAll->trigger();
    EXPECT_EQ(closer.seen.size(), 2u);
    EXPECT_EQ(fDialog->EditHistorySize->text(), QStringLiteral("3"));
    EXPECT_EQ(fDialog->ComboStartupAction->currentIndex(), 0);
}

TEST_F(OptionsReset, OtherPagesAskWithTheirOwnNameFromTheButton)
{
    fDialog->Setup();
    fDialog->ShowGroup(3);
    MoveGeneralAway(*fDialog);
    BoxCloser closer(Press(QStringLiteral("&Reset")));
    fDialog->ButtonReset->click();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Are you sure you want to reset all options for 'Hex Editor'?"));
    // Only that page: the General page keeps its edits.
    EXPECT_EQ(fDialog->EditHistorySize->text(), QStringLiteral("3"));
}

TEST_F(OptionsReset, ResetAllThenCancelLeavesTheConfigurationFileUnchanged)
{
    fConfig->fRecentListSize = 40;
    fConfig->fHideSplash = 1;
    fDialog->Setup();
    const QByteArray before = Written();
    {
        BoxCloser closer(Press(QStringLiteral("&Reset All")));
        fDialog->ActionResetAll->trigger();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Are you sure you want to reset all options?"));
    }
    ExpectGeneralDefaults(*fDialog);
    fDialog->ButtonCancel->click();
    EXPECT_EQ(Written(), before);

    // Reset All then OK writes the defaults.
    fDialog->Setup();
    {
        BoxCloser closer(Press(QStringLiteral("&Reset All")));
        fDialog->ActionResetAll->trigger();
    }
    PressOK();
    EXPECT_EQ(fConfig->fRecentListSize, 16);
    EXPECT_EQ(fConfig->fHideSplash, 0);
    EXPECT_EQ(fConfig->fStartupAction, 3);
}

TEST_F(OptionsReset, ResetApplicationAsksForTheResetRestartAndClosesAsCancelled)
{
    fDialog->Setup();
    fDialog->EditHistorySize->setText(QStringLiteral("7"));
    fDialog->show();
    const QByteArray before = Written();
    BoxCloser closer(Press(QStringLiteral("&Reset Application")));
    fDialog->ActionResetApplication->trigger();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Are you sure you want to reset the entire application? (this "
                                                  "requires restarting the application)"));
    EXPECT_EQ(fDialog->fRestartRequest, TFormOptions::kRestartResetAll);
    EXPECT_EQ(fDialog->result(), QDialog::Rejected);
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(Written(), before);
}

TEST_F(OptionsReset, ResetOfAPageOutsideTheListChangesNothing)
{
    fDialog->Setup();
    MoveGeneralAway(*fDialog);
    fDialog->ResetOptions(-1);
    fDialog->ResetOptions(TFormOptions::kNumPages);
    EXPECT_EQ(fDialog->EditHistorySize->text(), QStringLiteral("3"));
}
