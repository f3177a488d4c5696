#pragma once

#include "RTypes.h"

// The basic data types that values are shown, edited and stored as everywhere: the inspector, template results,
// find, bookmarks, the calculator and the template language. A type code is an index into these tables.
inline constexpr int kTypeSignedByte = 0;
inline constexpr int kTypeUnsignedByte = 1;
inline constexpr int kTypeSignedShort = 2;
inline constexpr int kTypeUnsignedShort = 3;
inline constexpr int kTypeSignedInt = 4;
inline constexpr int kTypeUnsignedInt = 5;
inline constexpr int kTypeSignedInt64 = 6;
inline constexpr int kTypeUnsignedInt64 = 7;
inline constexpr int kTypeFloat = 8;
inline constexpr int kTypeDouble = 9;
inline constexpr int kTypeDosDate = 10;
inline constexpr int kTypeDosTime = 11;
inline constexpr int kTypeFileTime = 12;
inline constexpr int kTypeOleTime = 13;
inline constexpr int kTypeTimeT = 14;
inline constexpr int kTypeHalfFloat = 15;
inline constexpr int kTypeTime64T = 16;
inline constexpr int kTypeOpcode = 17;
inline constexpr int kTypeCount = 18;
inline constexpr int kIntegerTypeCount = 8; // codes 0 to 7

extern const char* const gTypeNames[kTypeCount];
extern const int gTypeSizes[kTypeCount];
// Smallest and largest value of each integer type. The maxima are unsigned so that Unsigned Int64 keeps all bits set.
extern const Rint64 gTypeMin[kIntegerTypeCount];
extern const Ruint64 gTypeMax[kIntegerTypeCount];
