#include "ROptionsFontsPage.h"

#include "FormOptions.h"
#include "RConfig.h"

namespace {

// By TFormOptions::Font; the application font is stored through SetApplicationFont instead.
QFont RConfig::*const kFontSettings[TFormOptions::kNumFonts] = {
    &RConfig::fApplicationFont, &RConfig::fHexFont,    &RConfig::fTextFont,        &RConfig::fWorkspaceFont,
    &RConfig::fInspectorFont,   &RConfig::fOutputFont, &RConfig::fOutputPanelFont, &RConfig::fTemplateResultsFont,
    &RConfig::fDockHeaderFont,
};

} // namespace

void ROptionsFontsPage::Load(const RConfig& config)
{
    TFormOptions& d = fDialog;
    for (int font = 0; font < TFormOptions::kNumFonts; ++font)
        d.fFonts[size_t(font)] = config.*kFontSettings[font];
    d.fLineSpacingText = config.fLineSpacingText;
    d.fLineSpacingHex = config.fLineSpacingHex;
    d.ShowFonts();
}

void ROptionsFontsPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsFontsPage::Store(RConfig& config)
{
    TFormOptions& d = fDialog;
    config.SetApplicationFont(d.fFonts[TFormOptions::kFontApplication]);
    for (int font = TFormOptions::kFontApplication + 1; font < TFormOptions::kNumFonts; ++font)
        config.*kFontSettings[font] = d.fFonts[size_t(font)];
    config.fLineSpacingText = d.fLineSpacingText;
    config.fLineSpacingHex = d.fLineSpacingHex;
}

void ROptionsFontsPage::Reset()
{
    fDialog.ResetFonts(0);
}
