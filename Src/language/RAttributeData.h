#pragma once

#include "RNode.h"
#include "RTypedef.h"

#include <cstddef>
#include <cstring>

// What one attribute between "<" and ">" was reduced to when it was parsed. Fields it does not set keep the
// neutral values below.
struct RAttributeData
{
    Ruint64 attrFlags = 0; // flag bits to set (see RVariableFlags.h)
    // Attached-function numbers; 0xFFFF removes the function (a NULL value).
    unsigned short readFunc = 0;
    unsigned short writeFunc = 0;
    unsigned short sizeFunc = 0;
    unsigned short posFunc = 0; // pos or localpos
    unsigned short hiddenFunc = 0;
    // A colour, or an attached-function number when attrFlags has FLAG_FGCOLOR_FUNC (FLAG_BGCOLOR_FUNC).
    RColor fgColor = kColorUnset;
    RColor bgColor = kColorUnset;
    // 0 not given, -1 removed, kCommentPoolBit + n a text of the pool, else an attached-function number.
    int comment = 0;
    int name = 0;
    // A disassembler selection, or an attached-function number when attrFlags has FLAG_DISASM_FUNC.
    unsigned int disasm = 0;
};

inline constexpr unsigned short kNoAttributeFunction = 0xFFFF;
inline constexpr int kCommentPoolBit = 0x40000000;

// A NODE_ATTRIBUTE keeps its RAttributeData in place of value and aux1-aux4; left holds the value expression. The
// bytes are copied in and out so that no pointer field is ever read as something else.
static_assert(sizeof(RAttributeData) <= offsetof(_node, next) - offsetof(_node, value),
              "attribute data must fit the node's value slots");

inline RAttributeData R_GetAttributeData(const _node* attribute)
{
    RAttributeData data;
    std::memcpy(static_cast<void*>(&data), reinterpret_cast<const char*>(attribute) + offsetof(_node, value),
                sizeof data);
    return data;
}

inline void R_SetAttributeData(_node* attribute, const RAttributeData& data)
{
    std::memcpy(reinterpret_cast<char*>(attribute) + offsetof(_node, value), static_cast<const void*>(&data),
                sizeof data);
}
