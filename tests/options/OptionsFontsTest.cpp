#include "FormInput.h"
#include "OptionsFixture.h"
#include "RFontDialog.h"

#include <QFontDatabase>
#include <QTimer>

namespace {

class OptionsFonts : public OptionsFixture
{
protected:
    void TearDown() override
    {
        delete FormInput;
        OptionsFixture::TearDown();
    }

    QString Shown(int font) { return fDialog->FontButton(font)->text(); }
    // The font the page holds for OK, which its button names by the family that draws it.
    QString Held(int font)
    {
        const QFont& held = fDialog->fFonts[size_t(font)];
        return held.family() + QLatin1Char(' ') + QString::number(held.pointSize());
    }
};

const char kOldFontsQuestion[] =
    "This will reset all editor fonts to the fonts used in older versions of Zyq Editor. Are you sure you want to "
    "reset?";

} // namespace

TEST_F(OptionsFonts, ButtonsShowFamilyBlankAndSizeOfTheStoredFonts)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    fConfig->fHexFont = QFont(installed.last(), 14);
    // A family this machine lacks is named by the one that draws it, which the font dialog then preselects.
    fConfig->fDockHeaderFont = QFont(QStringLiteral("No Such Family"), 7);
    fConfig->fLineSpacingText = 0;
    fConfig->fLineSpacingHex = 9;
    fDialog->Setup();
    EXPECT_EQ(fDialog->ButtonFontDefaultHex->text(), installed.last() + QStringLiteral(" 14"));
    const QString dock = fDialog->ButtonFontDockHeader->text();
    EXPECT_TRUE(dock.endsWith(QStringLiteral(" 7"))) << dock.toStdString();
    EXPECT_TRUE(installed.contains(dock.chopped(2))) << dock.toStdString();
    // What is stored stays the user's choice.
    EXPECT_EQ(fDialog->fFonts[TFormOptions::kFontDockHeader].family(), QStringLiteral("No Such Family"));
    EXPECT_EQ(fDialog->ButtonLineSpacingText->text(), QStringLiteral("Line Spacing: 0"));
    EXPECT_EQ(fDialog->ButtonLineSpacingHex->text(), QStringLiteral("Line Spacing: 9"));
}

TEST_F(OptionsFonts, ResetGivesTheDefaultsAndOkStoresEveryFontAndBothSpacings)
{
    fDialog->Setup();
    fDialog->ResetOptions(TFormOptions::kPageFonts);
    EXPECT_EQ(Held(TFormOptions::kFontDefaultHex), QStringLiteral("Droid Sans Mono 10"));
    EXPECT_EQ(Held(TFormOptions::kFontDefaultText), QStringLiteral("Droid Sans Mono 10"));
    EXPECT_EQ(Held(TFormOptions::kFontOutputPanel), QStringLiteral("Droid Sans Mono 8"));
    // Where the default family is not installed the button names the one that stands in.
    EXPECT_EQ(Shown(TFormOptions::kFontDefaultHex),
              RFontDialog::Installed(QFont(QStringLiteral("Droid Sans Mono"), 10)).family() + QStringLiteral(" 10"));
    EXPECT_EQ(fDialog->ButtonLineSpacingHex->text(), QStringLiteral("Line Spacing: 2"));

    for (int font = 0; font < TFormOptions::kNumFonts; ++font)
        fDialog->fFonts[size_t(font)] = QFont(QStringLiteral("Family %1").arg(font), 6 + font);
    fDialog->fLineSpacingText = 4;
    fDialog->fLineSpacingHex = 5;
    fDialog->ApplyOptions(0);
    const QFont stored[] = {
        fConfig->fApplicationFont, fConfig->fHexFont,    fConfig->fTextFont,        fConfig->fWorkspaceFont,
        fConfig->fInspectorFont,   fConfig->fOutputFont, fConfig->fOutputPanelFont, fConfig->fTemplateResultsFont,
        fConfig->fDockHeaderFont};
    for (int font = 0; font < TFormOptions::kNumFonts; ++font)
        EXPECT_EQ(stored[font].family(), QStringLiteral("Family %1").arg(font)) << font;
    // The application font went through its setter, which notes that it is the user's own.
    EXPECT_EQ(fConfig->fApplicationFontIsDefault, 0);
    EXPECT_EQ(fConfig->fLineSpacingText, 4);
    EXPECT_EQ(fConfig->fLineSpacingHex, 5);
}

TEST_F(OptionsFonts, OldEditorFontsAskAndChangeOnlyTheEditorAndOutputPanelFonts)
{
    fConfig->fApplicationFont = QFont(QStringLiteral("App Family"), 11);
    fConfig->fWorkspaceFont = QFont(QStringLiteral("Workspace Family"), 12);
    fConfig->fLineSpacingHex = 7;
    fDialog->Setup();
    fDialog->ShowGroup(TFormOptions::kPageFonts);
    EXPECT_EQ(fDialog->ButtonMisc->text(), QStringLiteral(" Set Old Editor Fonts... "));
    {
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        fDialog->ButtonMisc->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QLatin1String(kOldFontsQuestion));
    }
    EXPECT_EQ(fDialog->ButtonLineSpacingHex->text(), QStringLiteral("Line Spacing: 7"));
    {
        BoxCloser closer(Press(QStringLiteral("&Reset")));
        fDialog->ButtonMisc->click();
        EXPECT_EQ(closer.seen.size(), 1u);
    }
    EXPECT_EQ(Held(TFormOptions::kFontDefaultHex), QStringLiteral("Courier New 10"));
    EXPECT_EQ(Held(TFormOptions::kFontDefaultText), QStringLiteral("Courier New 10"));
    EXPECT_EQ(Held(TFormOptions::kFontOutputPanel), QStringLiteral("Courier New 8"));
    EXPECT_EQ(Held(TFormOptions::kFontApplication), QStringLiteral("App Family 11"));
    EXPECT_EQ(Held(TFormOptions::kFontWorkspace), QStringLiteral("Workspace Family 12"));
    EXPECT_EQ(fDialog->ButtonLineSpacingHex->text(), QStringLiteral("Line Spacing: 2"));
}

TEST_F(OptionsFonts, TheSpacingInputRefusesValuesOutsideZeroToHundred)
{
    fDialog->Setup();
    BoxCloser closer(Press(QStringLiteral("&OK")));
    QString title;
    QTimer::singleShot(0, fDialog.get(), [&title] {
        ASSERT_NE(FormInput, nullptr);
        title = FormInput->windowTitle();
        FormInput->EditValue->setText(QStringLiteral("101"));
        FormInput->GetOkButton()->click();
        // Refused: still open.
        EXPECT_TRUE(FormInput->isVisible());
        FormInput->EditValue->setText(QStringLiteral("100"));
        FormInput->GetOkButton()->click();
    });
    fDialog->ButtonLineSpacingText->click();
    EXPECT_EQ(title, QStringLiteral("Default Text Editor Line Spacing"));
    EXPECT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(fDialog->fLineSpacingText, 100);
    EXPECT_EQ(fDialog->ButtonLineSpacingText->text(), QStringLiteral("Line Spacing: 100"));

    // Cancel keeps the spacing.
    QTimer::singleShot(0, fDialog.get(), [] { FormInput->reject(); });
    fDialog->ButtonLineSpacingHex->click();
    EXPECT_EQ(fDialog->fLineSpacingHex, 2);
}
