#include "ROptionsFontsPage.h"

#include "RConfig.h"
#include "RFontDialog.h"
#include "ROptionsCopies.h"
#include "ui_FormOptions.h"

namespace {

// By ROptionsCopies::Font; the application font is stored through SetApplicationFont instead.
QFont RConfig::*const kFontSettings[ROptionsCopies::kNumFonts] = {
    &RConfig::fApplicationFont, &RConfig::fHexFont,    &RConfig::fTextFont,        &RConfig::fWorkspaceFont,
    &RConfig::fInspectorFont,   &RConfig::fOutputFont, &RConfig::fOutputPanelFont, &RConfig::fTemplateResultsFont,
    &RConfig::fDockHeaderFont,
};

constexpr int kDefaultLineSpacing = 2;

} // namespace

QPushButton* ROptionsFontsPage::FontButton(const Ui_FormOptions& form, int font)
{
    QPushButton* const buttons[ROptionsCopies::kNumFonts] = {
        form.ButtonFontApplication, form.ButtonFontDefaultHex,      form.ButtonFontDefaultText,
        form.ButtonFontWorkspace,   form.ButtonFontInspector,       form.ButtonFontOutput,
        form.ButtonFontOutputPanel, form.ButtonFontTemplateResults, form.ButtonFontDockHeader,
    };
    return font >= 0 && font < ROptionsCopies::kNumFonts ? buttons[font] : nullptr;
}

void ROptionsFontsPage::ShowFont(const QFont& font, QPushButton* button)
{
    // The family the font is drawn with: a configured one this machine lacks is not what the user sees.
    button->setText(RFontDialog::Installed(font).family() + QLatin1Char(' ') + QString::number(font.pointSize()));
}

void ROptionsFontsPage::ShowLineSpacing(int spacing, QPushButton* button)
{
    button->setText(QStringLiteral("Line Spacing: ") + QString::number(spacing));
}

void ROptionsFontsPage::ShowFonts(Ui_FormOptions& form, const ROptionsCopies& copies)
{
    for (int font = 0; font < ROptionsCopies::kNumFonts; ++font)
        ShowFont(copies.fFonts[size_t(font)], FontButton(form, font));
    ShowLineSpacing(copies.fLineSpacingText, form.ButtonLineSpacingText);
    ShowLineSpacing(copies.fLineSpacingHex, form.ButtonLineSpacingHex);
}

void ROptionsFontsPage::ResetFonts(Ui_FormOptions& form, ROptionsCopies& copies, int old)
{
    const RConfig& config = *gConfig;
    if (old) {
        copies.fFonts[ROptionsCopies::kFontDefaultHex] = config.GetBaseHexFont(1);
        copies.fFonts[ROptionsCopies::kFontDefaultText] = config.GetBaseTextFont(1);
        copies.fFonts[ROptionsCopies::kFontOutputPanel] = config.GetBaseOutputFont(1);
    } else {
        const QFont interfaceFont = config.GetBaseInterfaceFont(0);
        copies.fFonts[ROptionsCopies::kFontApplication] = config.GetBaseApplicationFont(0);
        copies.fFonts[ROptionsCopies::kFontDefaultHex] = config.GetBaseHexFont(0);
        copies.fFonts[ROptionsCopies::kFontDefaultText] = config.GetBaseTextFont(0);
        copies.fFonts[ROptionsCopies::kFontWorkspace] = interfaceFont;
        copies.fFonts[ROptionsCopies::kFontInspector] = interfaceFont;
        copies.fFonts[ROptionsCopies::kFontOutput] = interfaceFont;
        copies.fFonts[ROptionsCopies::kFontOutputPanel] = config.GetBaseOutputFont(0);
        copies.fFonts[ROptionsCopies::kFontTemplateResults] = interfaceFont;
        copies.fFonts[ROptionsCopies::kFontDockHeader] = config.GetBaseDockHeaderFont(0);
    }
    copies.fLineSpacingText = kDefaultLineSpacing;
    copies.fLineSpacingHex = kDefaultLineSpacing;
    ShowFonts(form, copies);
}

void ROptionsFontsPage::Load(const RConfig& config)
{
    for (int font = 0; font < ROptionsCopies::kNumFonts; ++font)
        fCopies.fFonts[size_t(font)] = config.*kFontSettings[font];
    fCopies.fLineSpacingText = config.fLineSpacingText;
    fCopies.fLineSpacingHex = config.fLineSpacingHex;
    ShowFonts(fForm, fCopies);
}

void ROptionsFontsPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsFontsPage::Store(RConfig& config)
{
    config.SetApplicationFont(fCopies.fFonts[ROptionsCopies::kFontApplication]);
    for (int font = ROptionsCopies::kFontApplication + 1; font < ROptionsCopies::kNumFonts; ++font)
        config.*kFontSettings[font] = fCopies.fFonts[size_t(font)];
    config.fLineSpacingText = fCopies.fLineSpacingText;
    config.fLineSpacingHex = fCopies.fLineSpacingHex;
}

void ROptionsFontsPage::Reset()
{
    ResetFonts(fForm, fCopies, 0);
}
