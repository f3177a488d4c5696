#include "VariantTestValues.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace vt;

namespace {

struct CastCase
{
    const char* name;
    RVariant source;
    int target;
    int result;
    int type; // the code afterwards
    Ruint64 bits;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const CastCase& c, std::ostream* os)
{
    *os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Doubles outside a target's range take the intermediate integer's minimum, whatever the compiler would do.
const CastCase kCasts[] = {
    {"HugeDoubleToIntIsIntMin", Dbl(1e10), 4, 0, 4, 0x80000000u},
    {"DoubleToUByteThroughShort", Dbl(300.7), 1, 0, 1, 44},
    {"NegativeDoubleTruncatesTowardZero", Dbl(-1.5), 4, 0, 4, 0xFFFFFFFFu},
    {"NaNToIntIsIntMin", Dbl(kNaN), 4, 0, 4, 0x80000000u},
    {"NaNToByteIsLowByteOfShortMin", Dbl(kNaN), 0, 0, 0, 0x00},
    {"HugeDoubleToShortIsShortMin", Dbl(1e10), 2, 0, 2, 0x8000},
    {"DoubleToUShortThroughInt", Dbl(70000.0), 3, 0, 3, 70000 & 0xFFFF},
    {"DoubleToDosTimeThroughInt", Dbl(-1.0), 11, 0, 11, 0xFFFF},
    {"DoubleToUIntThroughInt64", Dbl(5e9), 5, 0, 5, 5000000000ull & 0xFFFFFFFF},
    {"HugeDoubleToInt64IsInt64Min", Dbl(1e300), 6, 0, 6, 0x8000000000000000ull},
    {"LargeDoubleToUInt64Exact", Dbl(1e19), 7, 0, 7, 10000000000000000000ull},
    {"NegativeDoubleToUInt64", Dbl(-1.0), 7, 0, 7, ~Ruint64(0)},
    {"DoubleBeyondUInt64IsZero", Dbl(1e20), 7, 0, 7, 0},
    {"InfinityToTimeT", Dbl(INFINITY), 14, 0, 14, 0x80000000u},
    {"HugeDoubleToFloatIsInfinity", Dbl(1e300), 8, 0, 8, FltBits(INFINITY)},
    {"FloatMaxStaysFinite", Dbl(std::numeric_limits<float>::max()), 8, 0, 8,
     FltBits(std::numeric_limits<float>::max())},
    {"DoubleToHalf", Dbl(65504.0), 15, 0, 15, 0x7BFF},
    {"HalfToInt", Half(-2.0), 4, 0, 4, 0xFFFFFFFEu},
    {"SignedByteSignExtends", Int(0, -1), 5, 0, 5, 0xFFFFFFFFu},
    {"UnsignedByteZeroExtends", Int(1, 0xFF), 6, 0, 6, 0xFF},
    {"IntToUInt64SignExtends", Int(4, -1), 7, 0, 7, ~Ruint64(0)},
    {"UInt64ToDoubleByUnsignedValue", Int(7, -1), 9, 0, 9, DblBits(18446744073709551616.0)},
    {"UInt64ToFloatByUnsignedValue", Int(7, -1), 8, 0, 8, FltBits(18446744073709551616.0f)},
    {"Int64ToDoubleKeepsSign", Int(6, -3), 9, 0, 9, DblBits(-3.0)},
    {"DosDateIsUnsigned", Int(10, 0xFFFF), 4, 0, 4, 0xFFFF},
    {"TimeTIsSigned", Int(14, -5), 6, 0, 6, Ruint64(-5)},
    {"IntToOleTime", Int(4, 2), 13, 0, 13, DblBits(2.0)},
    {"SameCodeCopies", Int(17, 9), 17, 0, 17, 9},
    {"OpcodeIsNoNumber", Int(17, 9), 4, -1, 0, 0},
    {"NothingBecomesAnOpcode", Int(4, 9), 17, -1, 17, 0},
    {"IntIsNoString", Int(4, 65), 100, -1, 0, 0},
    {"IntIsNoUnsignedString", Int(4, 65), 101, -1, 0, 0},
    {"IntIsNoWideString", Int(4, 65), 103, -1, 103, 0},
    {"IntIsNoArray", Int(4, 65), 104, -1, 104, 0},
    {"NumberIsNoReference", Int(6, 0x1000), 256, -1, 0, 0},
    {"StringIsNoNumber", Str("12"), 4, -1, 0, 0},
};

class LangValueCast : public testing::TestWithParam<CastCase>
{
};

TEST_P(LangValueCast, Converts)
{
    const CastCase& c = GetParam();
    RVariant value;
    EXPECT_EQ(value.Cast(&c.source, c.target), c.result);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.length, 0);
    if (value.IsSimpleType()) {
        EXPECT_EQ(Bits(value), c.bits);
    } else {
        EXPECT_EQ(value.data.p, nullptr); // never a stray pointer
    }
}

INSTANTIATE_TEST_SUITE_P(, LangValueCast, testing::ValuesIn(kCasts),
                         [](const testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

TEST(LangValueCastDetails, OnlyTheTargetWidthIsWritten)
{
    RVariant value(kTypeSignedInt64, 0x1122334455667788);
    const RVariant small = Int(1, 0xAB);
    ASSERT_EQ(value.Cast(&small, kTypeUnsignedShort), 0);
    EXPECT_EQ(value.data.uq, 0x11223344556600ABull);
}

TEST(LangValueCastDetails, CastOntoItselfAndIntoStrings)
{
    RVariant value = Dbl(-2.75);
    ASSERT_EQ(value.Cast(&value, kTypeSignedInt), 0);
    EXPECT_EQ(value.data.i, -2);

    RVariant text = Str("abc", 6);
    ASSERT_EQ(text.Cast(&text, RVariant::kUString), 0);
    EXPECT_EQ(text.type, RVariant::kUString);
    EXPECT_EQ(Storage(text), std::string("abc\0\0\0", 6));

    // A string that becomes a number frees its storage (ASan reports a leak otherwise).
    RVariant owned = Str("xyz");
    const RVariant number = Int(4, 3);
    ASSERT_EQ(owned.Cast(&number, kTypeSignedInt), 0);
    EXPECT_EQ(owned.length, 0);
    EXPECT_EQ(owned.data.i, 3);
}

TEST(LangValueCastDetails, CharacterBecomesAString)
{
    RVariant value;
    const RVariant a = Int(0, 'A');
    ASSERT_EQ(value.Cast(&a, RVariant::kString), 0);
    EXPECT_EQ(value.type, RVariant::kString);
    EXPECT_EQ(Storage(value), std::string("A\0", 2));

    const RVariant negative = Int(0, -23); // 0xE9
    ASSERT_EQ(value.Cast(&negative, RVariant::kWString), 0);
    EXPECT_EQ(WStorage(value), std::u16string(u"\xFFE9\0", 2));

    const RVariant unit = Int(3, 0x20AC);
    ASSERT_EQ(value.Cast(&unit, RVariant::kWString), 0);
    EXPECT_EQ(WStorage(value), std::u16string(u"\x20AC\0", 2));
}

TEST(LangValueCastDetails, WideToCharKeepsTheWholeEncodedText)
{
    // Three UTF-16 units that take 8 bytes in UTF-8: no character may be cut.
    const RVariant wide = WStr(QString::fromUtf8("h\xC3\xA9\xE2\x82\xAC!"));
    RVariant value;
    ASSERT_EQ(value.Cast(&wide, RVariant::kString), 0);
    EXPECT_EQ(value.type, RVariant::kString);
    EXPECT_EQ(Storage(value), std::string("h\xC3\xA9\xE2\x82\xAC!\0", 8));
    EXPECT_EQ(value.ToQStringFromUTF8(), QString::fromUtf8("h\xC3\xA9\xE2\x82\xAC!"));
}

TEST(LangValueCastDetails, CharToWideDecodes)
{
    const RVariant utf8 = Str("a\xC3\xA9", 6);
    RVariant value;
    ASSERT_EQ(value.Cast(&utf8, RVariant::kWString, 1), 0);
    EXPECT_EQ(value.length, 7);
    EXPECT_EQ(WStorage(value), std::u16string(u"a\u00E9\0\0\0\0\0", 7));

    // Without utf8 every byte is one character of the 8-bit set.
    ASSERT_EQ(value.Cast(&utf8, RVariant::kWString, 0), 0);
    EXPECT_EQ(value.WStrlen(), 3);
    EXPECT_EQ(static_cast<const char16_t*>(value.data.p)[0], u'a');
}

TEST(LangValueCastDetails, UnsignedStringOnlyFromString)
{
    RVariant value;
    const RVariant text = Str("hi");
    ASSERT_EQ(value.Cast(&text, RVariant::kUString), 0);
    EXPECT_EQ(value.type, RVariant::kUString);
    RVariant back;
    ASSERT_EQ(back.Cast(&value, RVariant::kString), 0);
    EXPECT_EQ(Storage(back), std::string("hi\0", 3));
    const RVariant wide = WStr("hi");
    EXPECT_EQ(back.Cast(&wide, RVariant::kUString), -1);
}

} // namespace
