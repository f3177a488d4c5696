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

// The most elements a string or wide string may have, its terminator included; the read built-ins refuse longer
// ones before anything is allocated.
inline constexpr Rint64 kMaxStringLength = 0x40000000;
// What Add and the concatenations return, besides the codes of RVariant, for a string that would grow past
// kMaxStringLength.
inline constexpr int kStringTooLarge = -16;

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
    // A switch instead of a memcpy of variable length, which would be a library call on every operation.
    switch (ScalarWidth(v.type)) {
    case 1:
        return v.data.uc;
    case 2:
        return v.data.us;
    case 4:
        return v.data.ui;
    case 8:
        return v.data.uq;
    default:
        return 0;
    }
}

// Writes only the bytes of the scalar's width.
inline void StoreBits(RVariant& v, Ruint64 bits)
{
    switch (ScalarWidth(v.type)) {
    case 1:
        v.data.uc = static_cast<unsigned char>(bits);
        break;
    case 2:
        v.data.us = static_cast<unsigned short>(bits);
        break;
    case 4:
        v.data.ui = static_cast<unsigned int>(bits);
        break;
    case 8:
        v.data.uq = bits;
        break;
    default:
        break;
    }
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

// An integer value (codes 0-7) in the integer code t exactly as Cast leaves it: extended by the source's sign,
// cut to t's width. The operations use it to skip a converted copy when both sides are integers.
inline Ruint64 ConvertIntegerBits(const RVariant& v, int t)
{
    const Ruint64 bits = RVariant::IsTypeSigned(v.type) ? static_cast<Ruint64>(LoadSigned(v)) : LoadBits(v);
    const int width = gTypeSizes[t];
    return width >= 8 ? bits : bits & ((Ruint64(1) << (8 * width)) - 1);
}

inline bool BothIntegers(const RVariant& a, const RVariant* b)
{
    return b && IsIntegerCode(a.type) && IsIntegerCode(b->type);
}

// The payload of a number code as a double; false for codes that hold no number.
bool LoadDouble(const RVariant& v, double* value);

// Zeroed storage; throws std::bad_alloc beyond kMaxStorageBytes or when memory runs out, ERunMemoryExceeded past
// the run's limit. Freed with FreeElements.
void* AllocateElements(Rint64 count, int elementSize);
// The same without zeroing (calloc bypasses the allocator's per-thread cache), for callers that fill every byte.
void* AllocateUnfilledElements(Rint64 count, int elementSize);
// Grows or shrinks such storage to count elements, keeping its bytes (the block may move); charges the growth only.
void* ReallocateElements(void* storage, Rint64 count, int elementSize);
// Frees what the three above gave; all count against the running template's memory (RRunMemory).
void FreeElements(void* storage);

// Appending needs the text's end, and finding it reads the whole text. A string that an append leaves with room
// to spare keeps its text length in the last bytes of its block, past its elements where nothing else reads or
// writes, so that the next append starts there. A note is trusted only with the tag of its block and length and a
// zero element where it says the text ends; writes into the elements that could end the text earlier forget it
// (RVariant::ForgetTextEnd). Every new block starts without one.
struct TextEndNote
{
    quint32 length;
    quint32 tag;
};
// Clears the note's place when it lies past the size bytes asked for; usable is the block's usable size.
void ClearTextEndNote(void* storage, size_t size, size_t usable);

inline bool IsZeroElement(const unsigned char* bytes, int size)
{
    for (int i = 0; i < size; ++i)
        if (bytes[i])
            return false;
    return true;
}

// x86 conversions made explicit: NaN or a value outside the integer's range gives its minimum.
qint16 DoubleToInt16(double d);
qint32 DoubleToInt32(double d);
Rint64 DoubleToInt64(double d);
Ruint64 DoubleToUInt64(double d);
// Rounds to float; beyond the float range gives an infinity instead of undefined behaviour.
float DoubleToFloat(double d);

void ReverseBytes(unsigned char* bytes, int count);

} // namespace rvariant
