#include "RSettings.h"
#include "RTypeNames.h"
#include "RUtilTyped.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <typename T> Bytes Of(T value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Hex settings back to their defaults for each test, and restored afterwards.
class TypedValues : public testing::Test
{
protected:
    void SetUp() override
    {
        fHexDisplayFormat = gSettings->hexDisplayFormat;
        fLowercaseHex = gSettings->lowercaseHex;
        gSettings->hexDisplayFormat = 0;
        gSettings->lowercaseHex = 0;
    }
    void TearDown() override
    {
        gSettings->hexDisplayFormat = fHexDisplayFormat;
        gSettings->lowercaseHex = fLowercaseHex;
    }

    static std::string Show(int type, const Bytes& bytes, int kind = 1, int marker = 0, int hexFormat = 0, int swap = 0)
    {
        char text[kTypeTextSize];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(R_TypeToStringC(type, bytes.data(), int(bytes.size()), text, nullptr, swap, kind, marker, hexFormat),
                  0);
        return text;
    }

private:
    int fHexDisplayFormat = 0;
    int fLowercaseHex = 0;
};

TEST_F(TypedValues, TablesMatchTheStoredForms)
{
    EXPECT_STREQ(gTypeNames[kTypeSignedByte], "Signed Byte");
    EXPECT_STREQ(gTypeNames[kTypeHalfFloat], "Half Float");
    EXPECT_STREQ(gTypeNames[kTypeTime64T], "time64_t");
    EXPECT_STREQ(gTypeNames[kTypeOpcode], "Opcode");
    const int sizes[kTypeCount] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8, 2, 2, 8, 8, 4, 2, 8, 4};
    for (int type = 0; type < kTypeCount; ++type)
        EXPECT_EQ(gTypeSizes[type], sizes[type]) << gTypeNames[type];

    // Each integer type's limits are the values of its own C type.
    EXPECT_EQ(gTypeMin[kTypeSignedShort], std::numeric_limits<int16_t>::min());
    EXPECT_EQ(gTypeMax[kTypeUnsignedInt], std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(gTypeMin[kTypeSignedInt64], std::numeric_limits<int64_t>::min());
    EXPECT_EQ(gTypeMax[kTypeUnsignedInt64], std::numeric_limits<uint64_t>::max());
}

TEST_F(TypedValues, IntegersInEveryDisplayKind)
{
    struct Case
    {
        int type;
        Bytes bytes;
        int kind;
        int marker;
        int hexFormat;
        const char* text;
    };
    const Case cases[] = {
        {kTypeSignedByte, {0xFF}, 1, 0, 0, "-1"},
        {kTypeSignedByte, {0xFF}, 2, 0, 0, "FF"},
        {kTypeSignedByte, {0xFF}, 2, 1, 0, "FFh"},
        {kTypeSignedByte, {0xFF}, 2, 1, 1, "0xFF"},
        {kTypeSignedByte, {0xFF}, 2, 1, 2, "FF"},
        {kTypeSignedByte, {0xFF}, 3, 0, 0, "377"},
        {kTypeSignedByte, {0xFF}, 3, 1, 0, "377,o"},
        {kTypeSignedByte, {0xFF}, 4, 0, 0, "11111111"},
        {kTypeSignedByte, {0xFF}, 4, 1, 0, "11111111,b"},
        {kTypeSignedByte, {0xFF}, 6, 0, 0, "-1 [FF]"},
        {kTypeSignedByte, {0xFF}, 6, 1, 0, "-1 [FFh]"},
        {kTypeSignedByte, {0xFF}, 6, 1, 1, "-1 [0xFF]"},
        {kTypeSignedByte, {0xFF}, 0, 1, 0, "-1"}, // kinds 0 and 5 show decimal, without a marker
        {kTypeSignedByte, {0xFF}, 5, 1, 0, "-1"},
        {kTypeUnsignedByte, {0x01}, 4, 0, 0, "00000001"},
        {kTypeUnsignedShort, Of<uint16_t>(0xF00F), 4, 0, 0, "11110000 00001111"},
        {kTypeUnsignedShort, Of<uint16_t>(0x000F), 4, 0, 0, "00000000 00001111"},
        {kTypeUnsignedShort, Of<uint16_t>(0xF00F), 1, 0, 0, "61455"},
        {kTypeSignedShort, Of<int16_t>(-32768), 1, 0, 0, "-32768"},
        {kTypeSignedShort, Of<int16_t>(-1), 2, 0, 0, "FFFF"},
        {kTypeSignedInt, Of<int32_t>(INT32_MIN), 1, 0, 0, "-2147483648"},
        {kTypeSignedInt, Of<int32_t>(-1), 6, 0, 0, "-1 [FFFFFFFF]"},
        {kTypeUnsignedInt, Of<uint32_t>(0xFFFFFFFF), 1, 0, 0, "4294967295"},
        {kTypeSignedInt64, Of<int64_t>(INT64_MIN), 1, 0, 0, "-9223372036854775808"},
        {kTypeSignedInt64, Of<int64_t>(1), 4, 0, 0,
         "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000001"},
        {kTypeUnsignedInt64, Of<uint64_t>(UINT64_MAX), 1, 0, 0, "18446744073709551615"},
        {kTypeUnsignedInt64, Of<uint64_t>(UINT64_MAX), 3, 1, 0, "1777777777777777777777,o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gTypeNames[c.type]) + " kind " + std::to_string(c.kind) + " marker " +
                     std::to_string(c.marker) + " format " + std::to_string(c.hexFormat));
        EXPECT_EQ(Show(c.type, c.bytes, c.kind, c.marker, c.hexFormat), c.text);
    }

    gSettings->lowercaseHex = 1;
    EXPECT_EQ(Show(kTypeSignedInt, Of<int32_t>(-16), 6, 1, 0), "-16 [fffffff0h]");
}

TEST_F(TypedValues, FloatingTypesHaveOneTextForm)
{
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const float infF = std::numeric_limits<float>::infinity();
    struct Case
    {
        int type;
        Bytes bytes;
        const char* text;
    };
    const Case cases[] = {
        {kTypeFloat, Of(3.4028235e38f), "3.402823e+38"},
        {kTypeFloat, Of(1234567.0f), "1234567"},
        {kTypeFloat, Of(12345678.0f), "1.234568e+07"},
        {kTypeFloat, Of(-0.5f), "-0.5"},
        {kTypeFloat, Of(nanF), ""},
        {kTypeFloat, Of(infF), ""},
        {kTypeFloat, Of(-infF), ""},
        {kTypeDouble, Of(1.0 / 3), "0.333333333333333"},
        {kTypeDouble, Of(1e300), "1e+300"},
        {kTypeDouble, Of(std::numeric_limits<double>::quiet_NaN()), ""},
        {kTypeDouble, Of(-std::numeric_limits<double>::infinity()), ""},
        {kTypeHalfFloat, Of<uint16_t>(0x3C00), "1"},
        {kTypeHalfFloat, Of<uint16_t>(0xC100), "-2.5"},
        {kTypeHalfFloat, Of<uint16_t>(0x7BFF), "65504"},
        {kTypeHalfFloat, Of<uint16_t>(0x7C00), ""},
        {kTypeHalfFloat, Of<uint16_t>(0xFE00), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gTypeNames[c.type]) + " -> " + c.text);
        EXPECT_EQ(Show(c.type, c.bytes), c.text);
        // Integer display kinds do not apply to these types.
        EXPECT_EQ(Show(c.type, c.bytes, 2, 1), c.text);
        EXPECT_EQ(Show(c.type, c.bytes, 6, 1), c.text);
    }
}

TEST_F(TypedValues, DateTypesUseTheirDefaultMasks)
{
    EXPECT_EQ(Show(kTypeDosDate, Of<uint16_t>(0x5821)), "01/01/2024");
    EXPECT_EQ(Show(kTypeDosDate, Of<uint16_t>(0)), "");
    EXPECT_EQ(Show(kTypeDosTime, Of<uint16_t>(0xBF7D)), "23:59:58");
    EXPECT_EQ(Show(kTypeFileTime, Of<int64_t>(0)), "01/01/1601 00:00:00");
    EXPECT_EQ(Show(kTypeOleTime, Of(1.5)), "12/31/1899 12:00:00");
    EXPECT_EQ(Show(kTypeTimeT, Of<uint32_t>(0)), "01/01/1970 00:00:00");
    EXPECT_EQ(Show(kTypeTime64T, Of<int64_t>(-1)), "12/31/1969 23:59:59");
    EXPECT_EQ(Show(kTypeTimeT, Of<uint32_t>(0), 4, 1), "01/01/1970 00:00:00");
}

TEST_F(TypedValues, UnknownTypesAndShortDataGiveAnEmptyText)
{
    const Bytes bytes(16, 0x41);
    struct Case
    {
        int type;
        int available;
        int kind;
    };
    const Case cases[] = {
        {-1, 16, 1},         {kTypeOpcode, 16, 1},     {kTypeCount, 16, 1},
        {1000, 16, 1},       {kTypeSignedShort, 1, 1}, {kTypeUnsignedInt64, 7, 6},
        {kTypeDouble, 7, 1}, {kTypeTimeT, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " with " + std::to_string(c.available) + " bytes");
        char text[kTypeTextSize] = "junk";
        EXPECT_EQ(R_TypeToStringC(c.type, bytes.data(), c.available, text, nullptr, 0, c.kind, 1, 0), -1);
        EXPECT_STREQ(text, "");
    }
    char text[kTypeTextSize] = "junk";
    EXPECT_EQ(R_TypeToStringC(kTypeSignedByte, nullptr, 1, text), -1);
    EXPECT_STREQ(text, "");
}

TEST_F(TypedValues, SwappedBytesAreReadBigEndian)
{
    EXPECT_EQ(Show(kTypeSignedShort, {0x00, 0x01}, 1, 0, 0, 1), "1");
    EXPECT_EQ(Show(kTypeSignedShort, {0x00, 0x01}), "256");
    EXPECT_EQ(Show(kTypeUnsignedInt, {0x12, 0x34, 0x56, 0x78}, 6, 1, 1, 1), "305419896 [0x12345678]");
    EXPECT_EQ(Show(kTypeFloat, {0x3F, 0x80, 0x00, 0x00}, 1, 0, 0, 1), "1");
    EXPECT_EQ(Show(kTypeDosDate, {0x58, 0x21}, 1, 0, 0, 1), "01/01/2024");

    // The whole given range is reversed, so extra bytes move into the value: callers pass the type's size.
    EXPECT_EQ(Show(kTypeSignedByte, {0x01, 0x02}, 1, 0, 0, 1), "2");
    // A range longer than the swap buffer reverses just the value's own bytes.
    Bytes large(20, 0);
    large[0] = 0x01;
    large[1] = 0x02;
    EXPECT_EQ(Show(kTypeUnsignedShort, large, 2, 0, 0, 1), "102");
}

TEST_F(TypedValues, QStringAndVariantForms)
{
    const Bytes bytes = {0xFF};
    EXPECT_EQ(R_TypeToString(kTypeSignedByte, bytes.data(), 1, nullptr, 0, 6, 1, 1), QStringLiteral("-1 [0xFF]"));
    const QVariant variant = R_TypeToVariant(kTypeUnsignedByte, bytes.data(), 1);
    EXPECT_EQ(variant.typeId(), QMetaType::QString);
    EXPECT_EQ(variant.toString(), QStringLiteral("255"));
    EXPECT_TRUE(R_TypeToString(kTypeOpcode, bytes.data(), 1).isEmpty());
}

struct ParseCase
{
    const char* text;
    int type;
    int defaultFormat;
    int result;
    Bytes bytes; // what is stored on success
};

TEST_F(TypedValues, ParseIntegersWithinTheirRange)
{
    const ParseCase cases[] = {
        {"127", kTypeSignedByte, 1, 0, {0x7F}},
        {"-128", kTypeSignedByte, 1, 0, {0x80}},
        {"+5", kTypeSignedByte, 1, 0, {0x05}},
        {"128", kTypeSignedByte, 1, -2, {}},
        {"-129", kTypeSignedByte, 1, -2, {}},
        {"FFh", kTypeSignedByte, 1, -2, {}}, // hexadecimal text is a value, not a bit pattern
        {"-1", kTypeUnsignedByte, 1, -1, {}},
        {"+1", kTypeUnsignedByte, 1, -1, {}},
        {"FFh", kTypeUnsignedByte, 1, 0, {0xFF}},
        {"377,o", kTypeUnsignedByte, 1, 0, {0xFF}},
        {"1111 1111,b", kTypeUnsignedByte, 1, 0, {0xFF}},
        {"FF", kTypeUnsignedByte, 2, 0, {0xFF}},
        {"FF", kTypeUnsignedByte, 1, -1, {}},
        {"256", kTypeUnsignedByte, 1, -2, {}},
        {"-32768", kTypeSignedShort, 1, 0, Of<int16_t>(-32768)},
        {"32768", kTypeSignedShort, 1, -2, {}},
        {"65535", kTypeUnsignedShort, 1, 0, Of<uint16_t>(65535)},
        {"65536", kTypeUnsignedShort, 1, -2, {}},
        {"-2147483648", kTypeSignedInt, 1, 0, Of<int32_t>(INT32_MIN)},
        {"2147483648", kTypeSignedInt, 1, -2, {}},
        {"0xFFFFFFFF", kTypeUnsignedInt, 1, 0, Of<uint32_t>(0xFFFFFFFF)},
        {"0x1FFFFFFFF", kTypeUnsignedInt, 1, -2, {}},
        {"0xFFFFFFFFFFFFFFFF", kTypeUnsignedInt, 1, -2, {}},
        {"-9223372036854775808", kTypeSignedInt64, 1, 0, Of<int64_t>(INT64_MIN)},
        {"0xFFFFFFFFFFFFFFFF", kTypeSignedInt64, 1, 0, Of<int64_t>(-1)},
        {"18446744073709551615", kTypeUnsignedInt64, 1, 0, Of<uint64_t>(UINT64_MAX)},
        {"0x1FFFFFFFFFFFFFFFF", kTypeUnsignedInt64, 1, -2, {}}, // too many digits
        {"123456789012345678901", kTypeSignedInt64, 1, -2, {}},
        {"12z", kTypeSignedInt, 1, -1, {}},
        {"", kTypeSignedInt, 1, -1, {}},
        {"-", kTypeSignedInt, 1, -1, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + gTypeNames[c.type]);
        unsigned char target[8];
        std::memset(target, 0xAA, sizeof target);
        int size = -1;
        EXPECT_EQ(R_StringCToType(c.text, c.type, target, &size, 0, c.defaultFormat), c.result);
        EXPECT_EQ(size, gTypeSizes[c.type]);
        const Bytes stored(target, target + gTypeSizes[c.type]);
        EXPECT_EQ(stored, c.result == 0 ? c.bytes : Bytes(gTypeSizes[c.type], 0xAA));
    }
}

TEST_F(TypedValues, ParseFloatingTypes)
{
    const ParseCase cases[] = {
        {"", kTypeFloat, 1, 0, Of(0.0f)},
        {"1.5", kTypeFloat, 1, 0, Of(1.5f)},
        {"-3.4028235e38", kTypeFloat, 1, 0, Of(-3.4028235e38f)},
        {"1e300", kTypeDouble, 1, 0, Of(1e300)},
        {"0.1", kTypeDouble, 1, 0, Of(0.1)},
        {"1", kTypeHalfFloat, 1, 0, Of<uint16_t>(0x3C00)},
        {"0.1", kTypeHalfFloat, 1, 0, Of<uint16_t>(0x2E66)},
        {"65520", kTypeHalfFloat, 1, 0, Of<uint16_t>(0x7C00)},
        // Text that is no number stores 0 and fails.
        {"abc", kTypeFloat, 1, -1, Of(0.0f)},
        {"1,5", kTypeDouble, 1, -1, Of(0.0)},
        {"FFh", kTypeHalfFloat, 1, -1, Of<uint16_t>(0)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + gTypeNames[c.type]);
        unsigned char target[8];
        std::memset(target, 0xAA, sizeof target);
        int size = -1;
        EXPECT_EQ(R_StringCToType(c.text, c.type, target, &size, 1, c.defaultFormat), c.result);
        EXPECT_EQ(size, gTypeSizes[c.type]);
        Bytes stored(target, target + gTypeSizes[c.type]);
        if (c.result == 0)
            std::reverse(stored.begin(), stored.end()); // parsed with swap 1
        EXPECT_EQ(stored, c.bytes);
    }
}

TEST_F(TypedValues, ParseDateTypes)
{
    const ParseCase cases[] = {
        {"12/31/2107", kTypeDosDate, 1, 0, Of<uint16_t>(0xFF9F)},
        {"01/01/2108", kTypeDosDate, 1, -1, {}},
        {"12/31/1979", kTypeDosDate, 1, -1, {}},
        {"23:59:59", kTypeDosTime, 1, 0, Of<uint16_t>(0xBF7D)},
        {"01/01/1601 00:00:00", kTypeFileTime, 1, 0, Of<int64_t>(0)},
        {"01/01/1601", kTypeFileTime, 1, -1, {}},
        {"12/31/1899 12:00:00", kTypeOleTime, 1, 0, Of(1.5)},
        {"02/07/2106 06:28:14", kTypeTimeT, 1, 0, Of<uint32_t>(0xFFFFFFFE)},
        {"02/07/2106 06:28:15", kTypeTimeT, 1, -1, {}},
        {"12/31/1969 23:59:59", kTypeTime64T, 1, 0, Of<int64_t>(-1)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + gTypeNames[c.type]);
        unsigned char target[8];
        std::memset(target, 0xAA, sizeof target);
        EXPECT_EQ(R_StringCToType(c.text, c.type, target), c.result);
        const Bytes stored(target, target + gTypeSizes[c.type]);
        EXPECT_EQ(stored, c.result == 0 ? c.bytes : Bytes(gTypeSizes[c.type], 0xAA));
    }
}

TEST_F(TypedValues, ParseRefusesUnknownTypesAndLongTextBeforeGivingTheSize)
{
    unsigned char target[8] = {};
    int size = -1;
    EXPECT_EQ(R_StringCToType("1", kTypeOpcode, target, &size), -1);
    EXPECT_EQ(R_StringCToType("1", -1, target, &size), -1);
    EXPECT_EQ(R_StringCToType(nullptr, kTypeSignedInt, target, &size), -1);
    const std::string tooLong(256, '1');
    EXPECT_EQ(R_StringCToType(tooLong.c_str(), kTypeSignedInt, target, &size), -1);
    EXPECT_EQ(size, -1);

    // 255 characters are accepted as text; as digits they are too many.
    const std::string longest(255, '1');
    EXPECT_EQ(R_StringCToType(longest.c_str(), kTypeSignedInt, target, &size), -2);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(R_StringToType(QString(300, QLatin1Char('1')), kTypeSignedInt, target, &size), -1);
    EXPECT_EQ(R_StringToType(QStringLiteral("-7"), kTypeSignedInt, target, nullptr), 0);
    EXPECT_EQ(Bytes(target, target + 4), Of<int32_t>(-7));
}

TEST_F(TypedValues, SwapOnParseOnlyForFlagOne)
{
    unsigned char target[8] = {};
    ASSERT_EQ(R_StringCToType("1", kTypeSignedShort, target, nullptr, 1), 0);
    EXPECT_EQ(Bytes(target, target + 2), (Bytes{0x00, 0x01}));
    EXPECT_EQ(Show(kTypeSignedShort, Bytes(target, target + 2)), "256");
    EXPECT_EQ(Show(kTypeSignedShort, Bytes(target, target + 2), 1, 0, 0, 1), "1");

    ASSERT_EQ(R_StringCToType("1", kTypeSignedShort, target, nullptr, 2), 0);
    EXPECT_EQ(Bytes(target, target + 2), (Bytes{0x01, 0x00}));

    ASSERT_EQ(R_StringCToType("01/01/2024", kTypeDosDate, target, nullptr, 1), 0);
    EXPECT_EQ(Bytes(target, target + 2), (Bytes{0x58, 0x21}));
}

// What an integer type shows in a marked form it reads back, whatever the default format.
TEST_F(TypedValues, MarkedTextsReadBack)
{
    const uint64_t patterns[] = {0,         1,      0x7F,       0x80,       0xFF,       0x7FFF,
                                 0x8000,    0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x123456789ABCDEF0ULL,
                                 UINT64_MAX};
    struct Form
    {
        int kind;
        int hexFormat;
    };
    const Form forms[] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}};
    for (int type = 0; type < kIntegerTypeCount; ++type) {
        const int size = gTypeSizes[type];
        for (uint64_t pattern : patterns) {
            if (size < 8 && (pattern >> (8 * size)) != 0)
                continue;
            Bytes bytes(size);
            std::memcpy(bytes.data(), &pattern, size);
            // Hexadecimal, octal and binary show the bits, which a signed type reads as a value only when positive.
            const bool negative = type % 2 == 0 && ((pattern >> (8 * size - 1)) & 1);
            for (const Form& form : forms) {
                if (form.kind != 1 && negative && type != kTypeSignedInt64)
                    continue;
                const std::string text = Show(type, bytes, form.kind, 1, form.hexFormat);
                SCOPED_TRACE(std::string(gTypeNames[type]) + " " + text);
                for (int defaultFormat : {1, 2, 3, 4}) {
                    if (form.kind == 1 && defaultFormat != 1)
                        continue;
                    unsigned char target[8] = {};
                    ASSERT_EQ(R_StringCToType(text.c_str(), type, target, nullptr, 0, defaultFormat), 0);
                    EXPECT_EQ(Bytes(target, target + size), bytes);
                }
            }
        }
    }
}

} // namespace
