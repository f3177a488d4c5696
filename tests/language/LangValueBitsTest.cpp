#include "VariantTestValues.h"

#include <gtest/gtest.h>
#include <vector>

using namespace vt;

namespace {

enum ShiftOp
{
    kLeft,
    kRight,
    kBlockLeft,
    kBlockRight,
    kRotLeft,
    kRotRight
};

struct ShiftCase
{
    const char* name;
    RVariant value;
    ShiftOp op;
    int count;
    RVariant fill;
    int result;
    Ruint64 bits;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

const ShiftCase kShifts[] = {
    {"UIntLeftByWidthIsZero", Int(5, 1), kLeft, 32, {}, 0, 0},
    {"UIntLeftBeyondWidth", Int(5, 1), kLeft, 33, {}, -99, 1},
    {"UIntLeftNegative", Int(5, 1), kLeft, -1, {}, -99, 1},
    {"Int64LeftBy64", Int(6, 1), kLeft, 64, {}, 0, 0},
    {"ByteLeftKeepsWidth", Int(1, 0x81), kLeft, 1, {}, 0, 0x02},
    {"FloatLeftIncompatible", Flt(1.0f), kLeft, 1, {}, -1, FltBits(1.0f)},
    {"FloatLeftOutOfRange", Flt(1.0f), kLeft, 33, {}, -99, FltBits(1.0f)},
    {"UIntRightWrapsCount", Int(5, 0x80000000), kRight, 33, {}, 0, 0x40000000},
    {"SignedByteRightIsArithmetic", Int(0, -128), kRight, 8, {}, 0, 0xFF},
    {"UnsignedByteRightBy8", Int(1, 0x80), kRight, 8, {}, 0, 0},
    {"ShortRightBy31", Int(2, -2), kRight, 31, {}, 0, 0xFFFF},
    {"Int64RightWrapsAt64", Int(6, -4), kRight, 65, {}, 0, Ruint64(-2)},
    {"UInt64RightLogical", Int(7, -1), kRight, 63, {}, 0, 1},
    {"DoubleRightIncompatible", Dbl(2.0), kRight, 1, {}, -1, DblBits(2.0)},
    {"RotateLeftByte", Int(1, 0x81), kRotLeft, 1, {}, 0, 0x03},
    {"RotateRightByte", Int(1, 0x81), kRotRight, 1, {}, 0, 0xC0},
    {"RotateByWidthUnchanged", Int(1, 0x81), kRotLeft, 8, {}, 0, 0x81},
    {"RotateSignedShort", Int(2, -32768), kRotLeft, 1, {}, 0, 0x0001},
    {"RotateUInt64", Int(7, 0x8000000000000001), kRotRight, 4, {}, 0, 0x1800000000000000},
    {"RotateUInt64ByWidth", Int(7, 0x8000000000000001), kRotLeft, 64, {}, 0, 0x8000000000000001},
    {"RotateByZero", Int(1, 0x81), kRotLeft, 0, {}, -99, 0x81},
    {"BlockLeftTakesFillTop", Int(1, 0x81), kBlockLeft, 4, Int(1, 0xF0), 0, 0x1F},
    {"BlockRightTakesFillBottom", Int(1, 0x81), kBlockRight, 4, Int(1, 0x0F), 0, 0xF8},
    {"BlockRightIsLogical", Int(0, -128), kBlockRight, 1, Int(0, 0), 0, 0x40},
    {"BlockLeftByWidthIsFill", Int(1, 0x81), kBlockLeft, 8, Int(1, 0x5A), 0, 0x5A},
    {"BlockFillConvertedToCode", Int(1, 0x00), kBlockLeft, 4, Int(4, 0x1F0), 0, 0x0F},
    {"BlockBeyondWidth", Int(1, 0x81), kBlockLeft, 9, Int(1, 0), -99, 0x81},
    {"BlockOnDouble", Dbl(1.0), kBlockLeft, 4, Dbl(0.0), -1, DblBits(1.0)},
};

class LangValueShift : public testing::TestWithParam<ShiftCase>
{
};

TEST_P(LangValueShift, Shifts)
{
    const ShiftCase& c = GetParam();
    RVariant value(c.value);
    const RVariant count = Int(4, c.count);
    int result = 0;
    switch (c.op) {
    case kLeft:
        result = value.ShiftLeft(&count);
        break;
    case kRight:
        result = value.ShiftRight(&count);
        break;
    case kBlockLeft:
        result = value.ShiftBlockLeft(&count, &c.fill);
        break;
    case kBlockRight:
        result = value.ShiftBlockRight(&count, &c.fill);
        break;
    case kRotLeft:
        result = value.RotateLeft(&count);
        break;
    case kRotRight:
        result = value.RotateRight(&count);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(value.type, c.value.type);
    EXPECT_EQ(Bits(value), c.bits);
}

INSTANTIATE_TEST_SUITE_P(, LangValueShift, testing::ValuesIn(kShifts),
                         [](const testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST(LangValueShiftCount, CountMustBeANumber)
{
    RVariant value = Int(4, 1);
    const RVariant text = Str("1");
    EXPECT_EQ(value.ShiftLeft(&text), -1);
    EXPECT_EQ(value.ShiftRight(&text), -1);
    EXPECT_EQ(value.RotateLeft(&text), -1);
    const RVariant fraction = Dbl(3.9);
    EXPECT_EQ(value.ShiftLeft(&fraction), 0);
    EXPECT_EQ(value.data.i, 8);
    RVariant array;
    array.InitArray(104, 2);
    const RVariant one = Int(4, 1);
    EXPECT_EQ(array.ShiftLeft(&one), -1);
    EXPECT_EQ(array.RotateLeft(&one), -1);
}

struct FieldCase
{
    const char* name;
    std::vector<unsigned char> window;
    int bigEndian;
    int bits;
    int position;
    Ruint64 field;                         // the value read, and the value written
    std::vector<unsigned char> afterWrite; // the window after writing field into a copy of it
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

// Bit positions count from the least significant bit of the window in the file's byte order.
const FieldCase kFields[] = {
    {"ThreeBitsOfByte", {0xE0}, 0, 3, 5, 7, {0xE0}},
    {"AcrossTwoBytes", {0x40, 0x01}, 0, 3, 6, 5, {0x40, 0x01}},
    {"BigEndianBitZeroInLastByte", {0x01, 0x40}, 1, 3, 6, 5, {0x01, 0x40}},
    {"WholeQuad", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 64, 0, 0x0807060504030201ull, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"UpperHalfOfWideWindow",
     {0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0, 0, 0, 0, 0, 0, 0},
     0,
     8,
     64,
     0xAB,
     {0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0, 0, 0, 0, 0, 0, 0}},
};

class LangValueBitfield : public testing::TestWithParam<FieldCase>
{
};

TEST_P(LangValueBitfield, ReadsAndWrites)
{
    const FieldCase& c = GetParam();
    RVariant value(kTypeSignedByte, 0x7777777777777777);
    ASSERT_EQ(value.ReadBitfieldFromArray(c.window.data(), int(c.window.size()), c.bigEndian, c.bits, c.position), 0);
    EXPECT_EQ(value.data.uq, c.field); // the whole payload, never sign-extended
    EXPECT_EQ(value.type, kTypeSignedByte);

    std::vector<unsigned char> zeros(c.window.size(), 0);
    ASSERT_EQ(value.WriteBitfieldToArray(zeros.data(), int(zeros.size()), c.bigEndian, c.bits, c.position), 0);
    EXPECT_EQ(zeros, c.afterWrite);
}

INSTANTIATE_TEST_SUITE_P(, LangValueBitfield, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(LangValueBitfieldWrite, KeepsOtherBitsAndCrossesTheMiddle)
{
    // Field of 8 bits at position 60 spans both 64-bit halves of a 16-byte window.
    std::vector<unsigned char> window(16, 0xFF);
    const RVariant value(kTypeUnsignedInt, 0x5A);
    ASSERT_EQ(value.WriteBitfieldToArray(window.data(), 16, 0, 8, 60), 0);
    std::vector<unsigned char> expected(16, 0xFF);
    expected[7] = 0xAF;
    expected[8] = 0xF5;
    EXPECT_EQ(window, expected);
    RVariant back(kTypeUnsignedInt);
    ASSERT_EQ(back.ReadBitfieldFromArray(window.data(), 16, 0, 8, 60), 0);
    EXPECT_EQ(back.data.uq, 0x5Au);

    // Only the low bits of the payload land in the field.
    std::vector<unsigned char> two = {0x00, 0x00};
    const RVariant wide(kTypeSignedInt, -1);
    ASSERT_EQ(wide.WriteBitfieldToArray(two.data(), 2, 1, 4, 2), 0);
    EXPECT_EQ(two, (std::vector<unsigned char>{0x00, 0x3C}));
}

TEST(LangValueBitfieldWrite, RefusesFieldsOutsideAWindow)
{
    unsigned char bytes[17] = {};
    RVariant value(kTypeUnsignedInt);
    EXPECT_EQ(value.ReadBitfieldFromArray(bytes, 17, 0, 3, 0), -1);
    EXPECT_EQ(value.ReadBitfieldFromArray(bytes, 2, 0, 65, 0), -1);
    EXPECT_EQ(value.ReadBitfieldFromArray(bytes, 2, 0, 0, 0), -1);
    EXPECT_EQ(value.WriteBitfieldToArray(bytes, 16, 0, 3, 128), -1);
    EXPECT_EQ(value.WriteBitfieldToArray(bytes, 0, 0, 3, 0), -1);
    RVariant array = Str("ab");
    EXPECT_EQ(array.ReadBitfieldFromArray(bytes, 2, 0, 3, 0), -1);
    EXPECT_EQ(array.Strlen(), 2);
}

} // namespace
