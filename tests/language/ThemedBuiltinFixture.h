#pragma once

// Built-in runs against a theme of their own, light whatever the desktop's palette, with the style lookups the
// theme installs for the language.

#include "BuiltinTestSupport.h"
#include "RTheme.h"
#include "RThemeInstall.h"

#include <memory>

class ThemedBuiltinFixture : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        R_InstallThemeLookups();
        fTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    }

    void TearDown() override
    {
        gTheme = fSavedTheme;
        fTheme.reset();
    }

    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};
