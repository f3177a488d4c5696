#include "ROptionsColorsPage.h"

#include "FormOptions.h"

void ROptionsColorsPage::Load(const RConfig&)
{
    fDialog.ApplyTheme();
    fDialog.LoadColorsPage();
}

void ROptionsColorsPage::Reset()
{
    fDialog.ResetColorsPage();
}
