#include "RColor.h"
#include "RCompile.h"
#include "RVariable.h"

RColor RCompile::ExtractForeColor(const RVariable* variable) const
{
    const RColor color = variable->color.fore;
    if (R_IsStyledColor(color))
        return R_LookupStyleForeColor(R_ExtractStyle(color), nullptr);
    return color;
}

RColor RCompile::ExtractBackColor(const RVariable* variable) const
{
    const RColor color = variable->color.back;
    if (color == gColorNone)
        return color;
    if (R_IsStyledColor(color))
        return R_LookupStyleBackColor(R_ExtractStyle(color), nullptr);
    // Palette roles are no colour values to scale.
    if (color >= 0 && colorScale != 1.0f && R_IsDarkTheme())
        return R_ScaleColor(color, colorScale);
    return color;
}
