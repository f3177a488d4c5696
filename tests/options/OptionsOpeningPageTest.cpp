#include "MessagesTestSupport.h"
#include "OptionsEditAsSupport.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

struct CheckCase
{
    QCheckBox* Ui_FormOptions::*box;
    int RConfig::*setting;
};

const CheckCase kChecks[] = {
    {&Ui_FormOptions::CheckForceReadOnly, &RConfig::fForceReadOnly},
    {&Ui_FormOptions::CheckOpenRememberInterface, &RConfig::fRememberInterface},
    {&Ui_FormOptions::CheckOpenRememberCursorPos, &RConfig::fRememberCursor},
    {&Ui_FormOptions::CheckRememberSelection, &RConfig::fRememberSelection},
    {&Ui_FormOptions::CheckRememberLastProject, &RConfig::fRememberLastProject},
    {&Ui_FormOptions::CheckRememberLastScript, &RConfig::fRememberLastScript},
    {&Ui_FormOptions::CheckRememberLastTemplate, &RConfig::fRememberLastTemplate},
    {&Ui_FormOptions::CheckRememberLastSyntax, &RConfig::fRememberLastSyntax},
    {&Ui_FormOptions::CheckTabTitleBar, &RConfig::tabTitleBar},
    {&Ui_FormOptions::CheckTabTearOff, &RConfig::tabTearOff},
    {&Ui_FormOptions::CheckTabShowFileName, &RConfig::fTabShowFileName},
    {&Ui_FormOptions::CheckAnimatedScrolling, &RConfig::fAnimatedScrolling},
    {&Ui_FormOptions::CheckShadowCursor, &RConfig::fShadowCursor},
    {&Ui_FormOptions::CheckAutoHideFloatingTab, &RConfig::fHideEmptyFloatingGroups},
};

struct IndexCase
{
    QComboBox* Ui_FormOptions::*combo;
    int RConfig::*setting;
    int value;
};

const IndexCase kIndexes[] = {
    {&Ui_FormOptions::ComboOpenDuplicate, &RConfig::fOpenDuplicate, 2},
    {&Ui_FormOptions::ComboCreateFile, &RConfig::fCreateFile, 1},
    {&Ui_FormOptions::ComboLNK, &RConfig::fLinkFiles, 2},
    {&Ui_FormOptions::ComboTabGroupMain, &RConfig::fTabGroupMain, 2},
    {&Ui_FormOptions::ComboTabGroupScripTemplate, &RConfig::fTabGroupScriptTemplate, 0},
    {&Ui_FormOptions::ComboTabGroupSyntax, &RConfig::fTabGroupSyntax, 2},
    {&Ui_FormOptions::ComboTabLocation, &RConfig::fTabLocation, 3},
    {&Ui_FormOptions::ComboCaretInsert, &RConfig::fCaretInsert, 5},
    {&Ui_FormOptions::ComboKeepForLater, &RConfig::fKeepForLater, 1},
};

class OptionsOpeningPage : public OptionsEditAsFixture
{
protected:
    void SetUp() override
    {
        OptionsEditAsFixture::SetUp();
        fConfig->CreateDefaults();
    }
};

} // namespace

TEST_F(OptionsOpeningPage, RowsShowAndStoreTheirSettings)
{
    for (const int on : {0, 1}) {
        for (const CheckCase& c : kChecks)
            (*fConfig).*c.setting = on;
        for (const IndexCase& c : kIndexes)
            (*fConfig).*c.setting = on ? c.value : 0;
        fConfig->fAutoInterface = on;
        D().Setup();
        for (const CheckCase& c : kChecks)
            EXPECT_EQ((D().*c.box)->isChecked(), on != 0) << (D().*c.box)->objectName().toStdString();
        for (const IndexCase& c : kIndexes)
            EXPECT_EQ((D().*c.combo)->currentIndex(), on ? c.value : 0) << (D().*c.combo)->objectName().toStdString();
        EXPECT_EQ(D().RadioOpenInterfaceAuto->isChecked(), on != 0);
        EXPECT_EQ(D().ComboOpeningFilesInterface->isEnabled(), on == 0);

        // Flip everything and store it.
        for (const CheckCase& c : kChecks)
            (D().*c.box)->setChecked(on == 0);
        for (const IndexCase& c : kIndexes)
            (D().*c.combo)->setCurrentIndex(on ? 0 : c.value);
        (on ? D().RadioOpenInterfaceCustom : D().RadioOpenInterfaceAuto)->setChecked(true);
        PressOKAnswering();
        for (const CheckCase& c : kChecks)
            EXPECT_EQ((*fConfig).*c.setting, on ? 0 : 1) << (D().*c.box)->objectName().toStdString();
        for (const IndexCase& c : kIndexes)
            EXPECT_EQ((*fConfig).*c.setting, on ? 0 : c.value) << (D().*c.combo)->objectName().toStdString();
        EXPECT_EQ(fConfig->fAutoInterface, on ? 0 : 1);
    }
}

TEST_F(OptionsOpeningPage, TabGroupStyleAsksToRestartOnlyAcrossTheSubWindow)
{
    const struct
    {
        int stored;
        int chosen;
        const char* answer;
        bool asked;
        int restart;
    } cases[] = {
        {0, 1, "&Restart Now", true, TFormOptions::kRestartNeeded},
        {2, 0, "&Restart Later", true, TFormOptions::kRestartNone},
        {1, 2, "&Restart Now", false, TFormOptions::kRestartNone},
        {0, 0, "&Restart Now", false, TFormOptions::kRestartNone},
    };
    for (const auto& c : cases) {
        fConfig->floatingTabGroupStyle = c.stored;
        D().Setup();
        D().ComboTabGroupStyle->setCurrentIndex(c.chosen);
        const std::vector<SeenBox> seen = PressOKAnswering(QLatin1String(c.answer));
        ASSERT_EQ(seen.size(), c.asked ? 1u : 0u) << c.stored << ">" << c.chosen;
        if (c.asked) {
            EXPECT_EQ(seen[0].text, QStringLiteral("Changing the Floating Tab Group Style requires a restart of Zyq "
                                                   "Editor. Would you like to restart now?"));
        }
        EXPECT_EQ(D().fRestartRequest, c.restart) << c.stored << ">" << c.chosen;
        EXPECT_EQ(fConfig->floatingTabGroupStyle, c.chosen);
    }
}

TEST_F(OptionsOpeningPage, ResetRestoresTheDefaults)
{
    for (const CheckCase& c : kChecks)
        (*fConfig).*c.setting = c.setting == &RConfig::fForceReadOnly ? 1 : 0;
    fConfig->fAutoInterface = 0;
    fConfig->fTabGroupScriptTemplate = 2;
    D().Setup();
    D().ResetOptions(TFormOptions::kPageOpeningFiles);
    EXPECT_FALSE(D().CheckForceReadOnly->isChecked());
    EXPECT_TRUE(D().CheckTabTearOff->isChecked());
    EXPECT_TRUE(D().RadioOpenInterfaceAuto->isChecked());
    EXPECT_EQ(D().ComboTabGroupScripTemplate->currentIndex(), 1);
    EXPECT_EQ(D().fOpeningInterfaceID, Working(0)->fID);
    D().ResetOptions(TFormOptions::kPageEditor);
    EXPECT_TRUE(D().CheckAnimatedScrolling->isChecked());
    EXPECT_EQ(D().EditMouseWheelLines->text(), QStringLiteral("3"));
    EXPECT_EQ(D().ComboCaretOverwrite->currentIndex(), 4);
    EXPECT_EQ(D().fNewFileOptions.GetCount(), 8);
}

TEST_F(OptionsOpeningPage, MouseWheelSpeedMustBePositive)
{
    D().Setup();
    D().EditMouseWheelLines->setText(QStringLiteral("0"));
    const std::vector<SeenBox> seen = PressOKAnswering();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Error: Mouse wheel scroll speed must be an integer greater than 0."));
    EXPECT_EQ(D().fCurrentPage, TFormOptions::kPageEditor);
}
