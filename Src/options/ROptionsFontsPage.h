#pragma once

#include "ROptionsFormPage.h"

class QFont;
class QPushButton;

// The Fonts page: the nine fonts and the line spacings of the two editors, kept in the working copies until OK.
class ROptionsFontsPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The button of a font (ROptionsCopies::Font); null for other numbers.
    static QPushButton* FontButton(const Ui_FormOptions& form, int font);
    // The family, a blank and the point size.
    static void ShowFont(const QFont& font, QPushButton* button);
    static void ShowLineSpacing(int spacing, QPushButton* button);
    // Every font and spacing of the copies on its button.
    static void ShowFonts(Ui_FormOptions& form, const ROptionsCopies& copies);
    // With old set only the hex, text and output panel fonts take the older fonts; both spacings become 2.
    static void ResetFonts(Ui_FormOptions& form, ROptionsCopies& copies, int old);
};
