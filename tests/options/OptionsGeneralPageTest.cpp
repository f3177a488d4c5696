#include "OptionsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

using OptionsGeneralPage = OptionsFixture;

// One row of the General page: how the configuration holds it and how the page shows it. value and other are two
// stored values; shown() reads the page's widget as the text the value gives.
struct GeneralRowCase
{
    const char* name;
    std::function<void(RConfig&, int)> store;
    std::function<int(const RConfig&)> stored;
    std::function<QString(TFormOptions&)> shown;
    int value;
    const char* valueShown;
    int other;
    const char* otherShown;
};

QString Checked(const QAbstractButton* box)
{
    return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
}

#define ZYQ_CHECK_ROW(NAME, FIELD, BOX)                                                                                \
    GeneralRowCase                                                                                                     \
    {                                                                                                                  \
        NAME, [](RConfig& c, int v) { c.FIELD = v; }, [](const RConfig& c) { return int(c.FIELD); },                   \
            [](TFormOptions& d) { return Checked(d.BOX); }, 1, "on", 0, "off"                                          \
    }
#define ZYQ_NUMBER_ROW(NAME, FIELD, EDIT, A, B)                                                                        \
    GeneralRowCase                                                                                                     \
    {                                                                                                                  \
        NAME, [](RConfig& c, int v) { c.FIELD = v; }, [](const RConfig& c) { return int(c.FIELD); },                   \
            [](TFormOptions& d) { return d.EDIT->text(); }, A, #A, B, #B                                               \
    }

const GeneralRowCase kGeneralRows[] = {
    ZYQ_CHECK_ROW("only one instance", fCheckOnlyOne, CheckOnlyOne),
    ZYQ_CHECK_ROW("hide splash", fHideSplash, CheckHideSplash),
    ZYQ_CHECK_ROW("leave large blocks", clipboardLeaveLargeOnExit, CheckClipboard),
    ZYQ_CHECK_ROW("copy hex as text", fCopyAsHexText, CheckAutoCopyAsHexText),
    ZYQ_CHECK_ROW("auto-hide bars", fAutoHideBars, CheckAutoHide),
    ZYQ_CHECK_ROW("check updates", fCheckUpdates, CheckUpdates),
    ZYQ_CHECK_ROW("new version popup", fShowNewVersion, CheckShowNewVersion),
    ZYQ_CHECK_ROW("limit clipboard", clipboardLimitOn, CheckLimitClipboard),
    ZYQ_CHECK_ROW("paste on middle click", fPasteMiddleClick, CheckPasteMiddleClick),
    ZYQ_CHECK_ROW("custom scaling", fCustomScaling, CheckScaling),
    ZYQ_NUMBER_ROW("history size", fRecentListSize, EditHistorySize, 7, 64),
    ZYQ_NUMBER_ROW("auto-hide seconds", fAutoHideDelay, EditAutoHide, 1, 2147483647),
    ZYQ_NUMBER_ROW("update days", fUpdateDays, EditUpdateDays, 365, 12),
    {"bars above", [](RConfig& c, int v) { c.fBarsAbove = v; }, [](const RConfig& c) { return c.fBarsAbove; },
     [](TFormOptions& d) { return Checked(d.RadioBarsAbove) + QLatin1Char('/') + Checked(d.RadioBarsBelow); }, 1,
     "on/off", 0, "off/on"},
    {"start-up action", [](RConfig& c, int v) { c.fStartupAction = v; },
     [](const RConfig& c) { return c.fStartupAction; },
     [](TFormOptions& d) { return QString::number(d.ComboStartupAction->currentIndex()); }, 0, "1", 4, "0"},
};

} // namespace

TEST_F(OptionsGeneralPage, EveryRowShowsItsSettingAndOkWritesItBack)
{
    fDialog->fOptions.fWidth = 0;
    BoxCloser closer(Press(QStringLiteral("&Restart Later")));
    for (const GeneralRowCase& row : kGeneralRows) {
        SCOPED_TRACE(row.name);
        for (const bool first : {true, false}) {
            const int value = first ? row.value : row.other;
            row.store(*fConfig, value);
            fDialog->Setup();
            EXPECT_EQ(row.shown(*fDialog), QLatin1String(first ? row.valueShown : row.otherShown));
            // Stored back from the widget, not left standing.
            row.store(*fConfig, first ? row.other : row.value);
            fDialog->ApplyOptions(0);
            EXPECT_EQ(row.stored(*fConfig), value);
        }
    }
}

TEST_F(OptionsGeneralPage, StartupCodesAndComboIndexesMapBothWays)
{
    const int indexOfCode[] = {1, 3, 4, 2, 0};
    for (int code = 0; code < 5; ++code) {
        fConfig->fStartupAction = code;
        fDialog->Setup();
        EXPECT_EQ(fDialog->ComboStartupAction->currentIndex(), indexOfCode[code]) << code;
    }
    const int codeOfIndex[] = {4, 0, 3, 1, 2};
    for (int index = 0; index < 5; ++index) {
        fDialog->ComboStartupAction->setCurrentIndex(index);
        fDialog->ApplyOptions(0);
        EXPECT_EQ(fConfig->fStartupAction, codeOfIndex[index]) << index;
    }
}

TEST_F(OptionsGeneralPage, TheClipboardLimitKeepsAllSixtyFourBits)
{
    fConfig->clipboardLimit = 5000000000;
    fDialog->Setup();
    EXPECT_EQ(fDialog->EditLimitClipboard->text(), QStringLiteral("5000000000"));
    fConfig->clipboardLimit = 1;
    fDialog->ApplyOptions(0);
    EXPECT_EQ(fConfig->clipboardLimit, 5000000000);

    // And through the file.
    Written();
    auto next = MakeConfig();
    TFormOptions::RegisterOptions(*next);
    BoxCloser closer;
    ASSERT_TRUE(next->ReadBack());
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(next->clipboardLimit, 5000000000);
}

TEST_F(OptionsGeneralPage, CancelLeavesTheConfigurationBitForBit)
{
    fDialog->Setup();
    const QByteArray before = Written();
    fDialog->EditHistorySize->setText(QStringLiteral("3"));
    fDialog->CheckOnlyOne->setChecked(!fDialog->CheckOnlyOne->isChecked());
    fDialog->ComboStartupAction->setCurrentIndex(4);
    fDialog->EditLimitClipboard->setText(QStringLiteral("77"));
    fDialog->RadioBarsAbove->setChecked(true);
    fDialog->ComboScaling2->setCurrentIndex(5);
    fDialog->ButtonCancel->click();
    EXPECT_EQ(fDialog->result(), QDialog::Rejected);
    EXPECT_EQ(Written(), before);
}

TEST_F(OptionsGeneralPage, ASecondOkChangesNothing)
{
    fDialog->Setup();
    fDialog->EditHistorySize->setText(QStringLiteral("9"));
    fDialog->CheckHideSplash->setChecked(true);
    PressOK();
    EXPECT_EQ(fDialog->result(), QDialog::Accepted);
    const QByteArray once = Written();
    EXPECT_EQ(fConfig->fRecentListSize, 9);
    fDialog->Setup();
    PressOK();
    EXPECT_EQ(Written(), once);
}

TEST_F(OptionsGeneralPage, DependentFieldsFollowTheirCheckBoxes)
{
    fDialog->Setup();
    fDialog->show();
    struct
    {
        QCheckBox* box;
        std::vector<QWidget*> followers;
    } rows[] = {
        {fDialog->CheckUpdates, {fDialog->EditUpdateDays, fDialog->LabelUpdateDays, fDialog->CheckShowNewVersion}},
        {fDialog->CheckAutoHide, {fDialog->EditAutoHide, fDialog->LabelAutoHideSeconds}},
        {fDialog->CheckLimitClipboard, {fDialog->EditLimitClipboard, fDialog->LabelLimitClipboard}},
    };
    for (auto& row : rows) {
        for (const bool on : {false, true}) {
            if (row.box->isChecked() != on)
                row.box->click();
            for (const QWidget* follower : row.followers)
                EXPECT_EQ(follower->isEnabled(), on) << follower->objectName().toStdString();
        }
    }
    // Unchecking one leaves the others' fields enabled.
    fDialog->CheckUpdates->click();
    EXPECT_TRUE(fDialog->EditAutoHide->isEnabled());
    EXPECT_TRUE(fDialog->EditLimitClipboard->isEnabled());
    fDialog->hide();
}

TEST_F(OptionsGeneralPage, AHandEditedConfigurationOpensAndOkThenWritesValidValues)
{
    fConfig->fRecentListSize = -3;
    fConfig->fStartupAction = 9;
    fConfig->fScaleFactors[0] = 0;
    fConfig->fScaleFactors[1] = 100000;
    fDialog->Setup();
    EXPECT_EQ(fDialog->ComboStartupAction->currentIndex(), 0);
    EXPECT_EQ(fDialog->ComboScaling1->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(fDialog->ComboScaling2->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(fDialog->EditHistorySize->text(), QStringLiteral("-3"));

    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(
            closer.seen[0].text.endsWith(QStringLiteral("History list size must be an integer between 1 and 64.")));
    }
    EXPECT_EQ(fConfig->fRecentListSize, -3);
    fDialog->EditHistorySize->setText(QStringLiteral("20"));
    PressOK();
    EXPECT_EQ(fConfig->fRecentListSize, 20);
    EXPECT_EQ(fConfig->fStartupAction, 4);
    EXPECT_EQ(fConfig->fScaleFactors[0], 100);
    EXPECT_EQ(fConfig->fScaleFactors[1], 100);
}
