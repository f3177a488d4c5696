#pragma once

#include "MessagesTestSupport.h"
#include "RApplication.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThemeSlotNames.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <memory>

// The application palette's selection colours, which every theme copies into slots 14 and 15.
constexpr RColor kPaletteHighlight = 0x996633;       // QColor(0x33, 0x66, 0x99)
constexpr RColor kPaletteHighlightedText = 0xF0E0D0; // QColor(0xD0, 0xE0, 0xF0)

inline QPalette FixedPalette()
{
    QPalette palette(QColor(0xC0, 0xC0, 0xC0), QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::All, QPalette::Highlight, R_MakeQColor(kPaletteHighlight));
    palette.setColor(QPalette::All, QPalette::HighlightedText, R_MakeQColor(kPaletteHighlightedText));
    palette.setColor(QPalette::All, QPalette::Link, QColor(0x11, 0x22, 0x33));
    return palette;
}

// A fixed application palette and a fresh gTheme with the lower layers' look-ups pointing at it.
class ThemeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedPalette = QApplication::palette();
        QApplication::setPalette(FixedPalette());
        RApplication::SetStartupPalette(FixedPalette());
        fSavedSuppress = gSuppressErrors;
        // A test that expects a message lifts this around a BoxCloser.
        gSuppressErrors = true;
        fTheme = std::make_unique<RTheme>();
        fSavedTheme = gTheme;
        gTheme = fTheme.get();
        R_InstallThemeLookups();
    }

    void TearDown() override
    {
        gTheme = fSavedTheme;
        fTheme.reset();
        gSuppressErrors = fSavedSuppress;
        QApplication::setPalette(fSavedPalette);
    }

    RTheme& theme() { return *fTheme; }
    RColor raw(int slot) const { return fTheme->fColors[slot].load(); }

    std::unique_ptr<RTheme> fTheme;

private:
    RTheme* fSavedTheme = nullptr;
    QPalette fSavedPalette;
    bool fSavedSuppress = false;
};
