#pragma once

#include "RTypes.h"

// Bits of the 64-bit flags word that variables and type records share. Every mask is a 64-bit mask: bits 32 and up
// are the high word. Attributes and type specifiers set the named bits; the interpreter sets the others.

inline constexpr Ruint64 kHighWord = Ruint64(1) << 32;

inline constexpr Ruint64 FLAG_DISASM_FUNC = 0x1;
inline constexpr Ruint64 FLAG_BGCOLOR_FUNC = 0x2;
inline constexpr Ruint64 FLAG_FGCOLOR_FUNC = 0x4;
inline constexpr Ruint64 FLAG_NOT_OPENABLE = 0x8; // the row never opens
inline constexpr Ruint64 FLAG_LOADED = 0x10;      // an on-demand structure has been filled
inline constexpr Ruint64 FLAG_SIZE_FUNC = 0x20;
inline constexpr Ruint64 FLAG_WIDE = 0x40; // wide character or wide string
inline constexpr Ruint64 FLAG_SHOWN = 0x80;
inline constexpr Ruint64 FLAG_HIDDEN = 0x100;
inline constexpr Ruint64 FLAG_OPEN_SUPPRESS = 0x200;
inline constexpr Ruint64 FLAG_CLOSED = 0x400;
inline constexpr Ruint64 FLAG_OPEN = 0x800;
inline constexpr Ruint64 FLAG_MOVE_WITH_CURSOR = 0x1000; // a bookmark that follows the cursor, not the bytes
inline constexpr Ruint64 FLAG_FORMAT = 0x2000;
inline constexpr Ruint64 FLAG_NOT_OPTIMIZED = 0x4000;
inline constexpr Ruint64 FLAG_OPTIMIZED = 0x8000;
inline constexpr Ruint64 FLAG_WRITE_FUNC = 0x10000;
inline constexpr Ruint64 FLAG_READ_FUNC = 0x20000;
inline constexpr Ruint64 FLAG_UNION = 0x40000;
// Shares children (and a value wrapper's value) with another variable; freeing it frees neither.
inline constexpr Ruint64 FLAG_REFERENCE = 0x80000;
// Display format minus 1 for formats 1 to 4.
inline constexpr Ruint64 FLAG_FORMAT_MASK = 0x300000;
inline constexpr int kFlagFormatShift = 20;
// String of open length: "[]", string, wstring.
inline constexpr Ruint64 FLAG_OPEN_STRING = 0x400000;
inline constexpr Ruint64 FLAG_ENUM = 0x800000;
// A temporary standing for one element of a local array; writes go back into the array.
inline constexpr Ruint64 FLAG_ARRAY_ELEMENT = 0x1000000;
// In no list: whoever asked for it frees it.
inline constexpr Ruint64 FLAG_TEMPORARY = 0x2000000;
inline constexpr Ruint64 FLAG_UNSIGNED = 0x4000000;
inline constexpr Ruint64 FLAG_SIGNED = 0x8000000;
inline constexpr Ruint64 FLAG_CONST = 0x10000000;
inline constexpr Ruint64 FLAG_LOCAL = 0x20000000;
inline constexpr Ruint64 FLAG_STRUCT = 0x40000000;
inline constexpr Ruint64 FLAG_BIG_ENDIAN = 0x80000000;

// High word.
inline constexpr Ruint64 FLAG_COLLAPSIBLE = 0x1 * kHighWord; // parent row of an element-by-element array
inline constexpr Ruint64 FLAG_DECIMALHEX = 0x2 * kHighWord;
inline constexpr Ruint64 FLAG_NO_WARN = 0x4 * kHighWord;
inline constexpr Ruint64 FLAG_WARN = 0x8 * kHighWord;
inline constexpr Ruint64 FLAG_EDITOR_MASK = 0x70 * kHighWord; // editor kind: 1 none, 2 check, 3 flags, 4 color
inline constexpr int kFlagEditorShift = 36;
inline constexpr Ruint64 FLAG_POS_FUNC = 0x100 * kHighWord;
inline constexpr Ruint64 FLAG_LOCALPOS_FUNC = 0x200 * kHighWord;
inline constexpr Ruint64 FLAG_HIDDEN_FUNC = 0x400 * kHighWord;
// A single structure whose body runs now; its count reads 1 meanwhile, which does not make it an array.
inline constexpr Ruint64 FLAG_BODY_RUNNING = 0x800 * kHighWord;

// The bits that only say an attribute function was given; type sets that differ in them still match.
inline constexpr Ruint64 kAttributeFunctionFlags =
    FLAG_BGCOLOR_FUNC | FLAG_FGCOLOR_FUNC | FLAG_SIZE_FUNC | FLAG_WRITE_FUNC | FLAG_READ_FUNC | FLAG_HIDDEN_FUNC;
