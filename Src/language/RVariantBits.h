#pragma once

// Byte-level helpers shared by the RVariant sources; not part of the value's interface.

#include "RTypeNames.h"
#include "RVariant.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "payload bytes are stored little-endian");

namespace rvariant {

// 1073741822 two-byte, 536870911 four-byte or 268435455 eight-byte elements at most.
inline constexpr Rint64 kMaxStorageBytes = 2147483644;

inline bool IsIntegerCode(int t)
{
    return t >= 0 && t < kIntegerTypeCount;
}

inline bool IsNumberCode(int t)
{
    return t >= 0 && t <= kTypeTime64T;
}

inline int ScalarWidth(int t)
{
    return t >= 0 && t < kTypeCount ? gTypeSizes[t] : 0;
}

inline int ArrayElementSize(int arrayType)
{
    return arrayType >= 100 && arrayType < 100 + kTypeCount ? gTypeSizes[arrayType - 100] : 0;
}

// Zero-extended bits of the scalar's width.
inline Ruint64 LoadBits(const RVariant& v)
{
    Ruint64 bits = 0;
    std::memcpy(&bits, v.data.bytes, ScalarWidth(v.type));
    return bits;
}

// Writes only the bytes of the scalar's width.
inline void StoreBits(RVariant& v, Ruint64 bits)
{
    std::memcpy(v.data.bytes, &bits, ScalarWidth(v.type));
}

inline Rint64 SignExtend(Ruint64 bits, int width)
{
    switch (width) {
    case 1:
        return static_cast<signed char>(bits);
    case 2:
        return static_cast<short>(bits);
    case 4:
        return static_cast<int>(bits);
    default:
        return static_cast<Rint64>(bits);
    }
}

inline Rint64 LoadSigned(const RVariant& v)
{
    return SignExtend(LoadBits(v), ScalarWidth(v.type));
}

// The payload of a number code as a double; false for codes that hold no number.
bool LoadDouble(const RVariant& v, double* value);

// Zeroed storage; throws std::bad_alloc beyond kMaxStorageBytes or when memory runs out. Freed with std::free.
void* AllocateElements(Rint64 count, int elementSize);

// x86 conversions made explicit: NaN or a value outside the integer's range gives its minimum.
qint16 DoubleToInt16(double d);
qint32 DoubleToInt32(double d);
Rint64 DoubleToInt64(double d);
Ruint64 DoubleToUInt64(double d);
// Rounds to float; beyond the float range gives an infinity instead of undefined behaviour.
float DoubleToFloat(double d);

void ReverseBytes(unsigned char* bytes, int count);

} // namespace rvariant
