#pragma once

// Small helpers that the text built-ins share: the text of an argument and results built from text. A text is the
// elements up to the first zero element, or all of them when none is zero.

#include "RVariant.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace rbuiltin {

inline constexpr int kChar = 0;
inline constexpr int kUChar = 1;
inline constexpr int kShort = 2;
inline constexpr int kUShort = 3;
inline constexpr int kInt = 4;
inline constexpr int kUInt = 5;
inline constexpr int kInt64 = 6;
inline constexpr int kUInt64 = 7;
inline constexpr int kFloat = 8;
inline constexpr int kDouble = 9;
inline constexpr int kWChar = 3;

inline const char* TextData(const RVariant& value)
{
    return value.length > 0 ? static_cast<const char*>(value.data.p) : "";
}

inline int TextLength(const RVariant& value)
{
    return std::max(value.Strlen(), 0);
}

inline QByteArray TextBytes(const RVariant& value)
{
    return QByteArray(TextData(value), TextLength(value));
}

inline const char16_t* UnitData(const RVariant& value)
{
    return value.length > 0 ? static_cast<const char16_t*>(value.data.p) : u"";
}

inline int UnitLength(const RVariant& value)
{
    return std::max(value.WStrlen(), 0);
}

inline QString WideText(const RVariant& value)
{
    return QString::fromUtf16(UnitData(value), UnitLength(value));
}

// A new 8-bit string of the bytes and a terminating zero.
inline RVariant MakeString(const char* bytes, qsizetype length)
{
    RVariant result;
    result.SetByteArray(reinterpret_cast<const unsigned char*>(bytes), int(std::max<qsizetype>(length, 0)), 1);
    return result;
}

inline RVariant MakeString(const QByteArray& bytes)
{
    return MakeString(bytes.constData(), bytes.size());
}

inline RVariant MakeWString(QStringView text)
{
    RVariant result;
    result.InitArray(RVariant::kWString, int(text.size()) + 1);
    std::copy(text.utf16(), text.utf16() + text.size(), static_cast<char16_t*>(result.data.p));
    return result;
}

} // namespace rbuiltin
