#pragma once

#include "RTypeNames.h"
#include "RVariant.h"

#include <bit>
#include <cstring>
#include <string>

// Small builders for values in tests.
namespace vt {

// The whole 64-bit payload; a scalar reads the bytes of its width.
inline RVariant Int(int type, Rint64 value)
{
    return RVariant(type, value);
}

inline RVariant Dbl(double value)
{
    RVariant v(kTypeDouble);
    v.data.d = value;
    return v;
}

inline RVariant Flt(float value)
{
    RVariant v(kTypeFloat);
    v.data.f = value;
    return v;
}

inline RVariant Half(double value)
{
    RVariant v(kTypeHalfFloat);
    v.CastDouble(value);
    return v;
}

// A char string with its text and a zero in storage of the given element count (at least the text's length).
inline RVariant Str(const char* text, int storage = -1, int type = RVariant::kString)
{
    const int n = int(std::strlen(text));
    RVariant v;
    v.InitArray(type, storage < 0 ? n + 1 : storage);
    std::memcpy(v.data.p, text, n);
    return v;
}

inline RVariant WStr(const QString& text)
{
    RVariant v;
    v.SetString(text);
    return v;
}

// The low bytes of a scalar's width, zero-extended.
inline Ruint64 Bits(const RVariant& v)
{
    Ruint64 bits = 0;
    if (v.IsSimpleType())
        std::memcpy(&bits, v.data.bytes, gTypeSizes[v.type]);
    return bits;
}

inline Ruint64 DblBits(double d)
{
    return std::bit_cast<Ruint64>(d);
}

inline Ruint64 FltBits(float f)
{
    return std::bit_cast<quint32>(f);
}

// The storage of a char string, all length bytes.
inline std::string Storage(const RVariant& v)
{
    return v.length > 0 ? std::string(static_cast<const char*>(v.data.p), v.length) : std::string();
}

inline std::u16string WStorage(const RVariant& v)
{
    return v.length > 0 ? std::u16string(static_cast<const char16_t*>(v.data.p), v.length) : std::u16string();
}

} // namespace vt
