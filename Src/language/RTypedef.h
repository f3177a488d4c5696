#pragma once

#include "RColor.h"
#include "RVariableFlags.h"
#include "RVariant.h"

#include <string>

struct _node;

// Colour attribute fields hold this until a colour is given.
inline constexpr RColor kColorUnset = RColor(0xFEFFFFFFu);

// One constant of a declared enum. The interpreter's enumConstants list owns every constant; next only chains the
// constants of one enum in declaration order.
struct REnumConstant
{
    std::string name;
    RVariant value; // already converted to the enum's integer type
    int typeId = 0; // the enum's type id
    REnumConstant* next = nullptr;
};

// One named type: a built-in of gBaseTypedefs, or a typedef, structure, union or enum that a source declared.
struct RTypedef
{
    std::string name; // anonymous structures, unions and enums are named "__internal%d__" / "__internal%de"
    // RVariant code (0-17) of a scalar, of an enum's integer type or of a string's characters; 200 for a structure
    // or union.
    int baseType = 0;
    Ruint64 flags = 0;
    int arrayLength = -1;                   // -1 no array, 0 open length (string, wstring), n fixed
    _node* body = nullptr;                  // structure or union body; never copied to another interpreter
    REnumConstant* enumConstants = nullptr; // first constant of an enum; borrowed from the interpreter's list
    // Attribute function numbers; 0 none.
    unsigned short readFunc = 0;
    unsigned short writeFunc = 0;
    unsigned short sizeFunc = 0;
    unsigned short posFunc = 0;
    unsigned short hiddenFunc = 0;
    int commentRef = 0; // comment attribute, coded as RVariable::commentRef
    int nameRef = 0;    // display-name attribute, likewise
    // Element size of a structure: -1 unknown, -3 while the first instance is measured, -2 depends on the data.
    Rint64 cachedSize = -1;
    // Members of the structure's last instance: room a new instance's member list makes at once.
    int memberHint = 0;
    RColor fgColor = kColorUnset;
    RColor bgColor = kColorUnset;
    int disasm = 0;
    _node* definition = nullptr; // the declaring node; never copied to another interpreter
};

// Type ids: 0-68 index gBaseTypedefs, kOwnTypeBase + n the n-th type of an interpreter's own list.
inline constexpr int kBaseTypeCount = 69;
inline constexpr int kOwnTypeBase = 256;
// Own ids must fit the 16-bit typeId of a variable.
inline constexpr int kMaxOwnTypes = 65535 - kOwnTypeBase;
inline constexpr int kStructBaseType = 200;

// The built-in types. Process-wide; written only by the first compilation (R_BuildHashTables).
extern RTypedef gBaseTypedefs[kBaseTypeCount];

// One built-in named constant: an int (valueType 4) or a double (9).
struct RBaseConstant
{
    const char* name;
    int valueType;
    int intValue;
    double doubleValue;
};

inline constexpr int kBaseConstantCount = 239;
extern const RBaseConstant gBaseConstants[kBaseConstantCount];

// The built-in constant of that exact name, or null. The name table (32 buckets) is built on first use, thread-safe.
const RBaseConstant* R_FindBaseConstant(const char* name);
