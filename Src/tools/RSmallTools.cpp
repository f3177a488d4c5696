#include "RSmallTools.h"

#include "FormColorPicker.h"
#include "RCalculator.h"

void R_InstallSmallTools()
{
    RCalculator::InstallFactory();
    TFormColorPicker::InstallFactory();
}
