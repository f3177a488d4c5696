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

// The attribute values a type hands to the variables declared with it, and back.
inline RExtraVarData R_ExtraOfType(const RTypedef* type)
{
    RExtraVarData extra;
    extra.comment = type->commentRef;
    extra.name = type->nameRef;
    extra.fgColor = type->fgColor;
    extra.bgColor = type->bgColor;
    extra.readFunc = type->readFunc;
    extra.writeFunc = type->writeFunc;
    extra.sizeFunc = type->sizeFunc;
    extra.posFunc = type->posFunc;
    extra.hiddenFunc = type->hiddenFunc;
    extra.disasm = static_cast<unsigned short>(type->disasm);
    return extra;
}

inline void R_SetTypeExtra(RTypedef* type, const RExtraVarData& extra)
{
    type->commentRef = extra.comment;
    type->nameRef = extra.name;
    type->fgColor = extra.fgColor;
    type->bgColor = extra.bgColor;
    type->readFunc = extra.readFunc;
    type->writeFunc = extra.writeFunc;
    type->sizeFunc = extra.sizeFunc;
    type->posFunc = extra.posFunc;
    type->hiddenFunc = extra.hiddenFunc;
    type->disasm = extra.disasm;
}
