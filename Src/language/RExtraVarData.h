#pragma once

#include "RTypedef.h"

// The attribute values of one variable or type that are not flag bits. Function fields hold attached-function
// numbers (0 none); comment and name use the coding of RAttributeData.
struct RExtraVarData
{
    int comment = 0;
    int name = 0;
    RColor fgColor = kColorUnset;
    RColor bgColor = kColorUnset;
    unsigned short readFunc = 0;
    unsigned short writeFunc = 0;
    unsigned short sizeFunc = 0;
    unsigned short posFunc = 0;
    unsigned short hiddenFunc = 0;
    unsigned short disasm = 0;
};
