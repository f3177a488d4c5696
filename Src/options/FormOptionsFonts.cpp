// The Fonts page: nine fonts shown on their buttons and chosen in the font dialog, the two line spacings, and the
// page's Misc button that puts back the fonts of older versions.

#include "FormInput.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RFontDialog.h"
#include "RMessages.h"
#include "ROptionsFontsPage.h"

namespace {

// By font: the name the font dialog's title gives it.
const char* const kFontNames[TFormOptions::kNumFonts] = {
    "Application Font", "Default Hex Editor Font", "Default Text Editor Font", "Workspace Font",   "Inspector Font",
    "Output Font",      "Output Panel Font",       "Template Results Font",    "Dock Header Font",
};

constexpr int kMaxLineSpacing = 100;

} // namespace

QPushButton* TFormOptions::FontButton(int font) const
{
    return ROptionsFontsPage::FontButton(*this, font);
}

void TFormOptions::SetupFontPage()
{
    for (int font = 0; font < kNumFonts; ++font) {
        connect(FontButton(font), &QPushButton::clicked, this, [this, font] {
            ChooseFont(fFonts[size_t(font)], FontButton(font), QString::fromLatin1(kFontNames[font]));
        });
    }
    connect(ButtonLineSpacingText, &QPushButton::clicked, this, &TFormOptions::on_ButtonLineSpacingText_clicked);
    connect(ButtonLineSpacingHex, &QPushButton::clicked, this, &TFormOptions::on_ButtonLineSpacingHex_clicked);
}

void TFormOptions::ChooseFont(QFont& font, QPushButton* button, const QString& name)
{
    bool ok = false;
    const QFont chosen = RFontDialog::getFont(&ok, font, this, QStringLiteral("Select ") + name);
    if (!ok)
        return;
    font = chosen;
    ROptionsFontsPage::ShowFont(font, button);
}

void TFormOptions::ChooseLineSpacing(int& spacing, QPushButton* button, const QString& title)
{
    if (!FormInput)
        FormInput = new TFormInput(parentWidget() ? parentWidget() : this);
    FormInput->Setup(title, QStringLiteral("Enter the extra spacing between each row of the editor in pixels:"),
                     QString::number(spacing), 0, kMaxLineSpacing);
    if (FormInput->exec() != QDialog::Accepted)
        return;
    int error = 0;
    const Rint64 value = FormInput->GetIntValue(&error, 0);
    if (error != 0 || value < 0 || value > kMaxLineSpacing)
        return;
    spacing = int(value);
    ROptionsFontsPage::ShowLineSpacing(spacing, button);
}

void TFormOptions::on_ButtonLineSpacingText_clicked()
{
    ChooseLineSpacing(fLineSpacingText, ButtonLineSpacingText, QStringLiteral("Default Text Editor Line Spacing"));
}

void TFormOptions::on_ButtonLineSpacingHex_clicked()
{
    ChooseLineSpacing(fLineSpacingHex, ButtonLineSpacingHex, QStringLiteral("Default Hex Editor Line Spacing"));
}

void TFormOptions::AskResetOldFonts()
{
    const int role = R_MessageBox(QMessageBox::Warning,
                                  QStringLiteral("This will reset all editor fonts to the fonts used in older versions "
                                                 "of Zyq Editor. Are you sure you want to reset?"),
                                  QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                  QMessageBox::RejectRole);
    if (role == QMessageBox::AcceptRole)
        ROptionsFontsPage::ResetFonts(*this, *this, 1);
}
