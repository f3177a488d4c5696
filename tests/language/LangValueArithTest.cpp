#include "VariantTestValues.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace vt;

namespace {

// The evaluator's way of doing a binary operation: pick the code, convert the left operand to it, then call the
// operation, which converts the right operand to the left's code.
enum Op
{
    kAdd,
    kSub,
    kMul,
    kDiv,
    kMod,
    kNeg,
    kCmp,
    kMin,
    kMax
};

struct ArithCase
{
    const char* name;
    RVariant left;
    RVariant right;
    Op op;
    int widen;
    int result;   // the operation's code, or Compare's answer
    int type;     // the left value's code afterwards (not checked for comparisons)
    Ruint64 bits; // its payload bits
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ArithCase& c, std::ostream* os)
{
    *os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const ArithCase kArith[] = {
    {"SignedPlusUnsignedByteIsUnsignedByte", Int(0, 5), Int(1, 250), kAdd, 0, 0, 1, 255},
    {"SignedPlusUnsignedByteWraps", Int(0, -1), Int(1, 1), kAdd, 0, 0, 1, 0},
    {"IntSmallerThanUInt", Int(4, -1), Int(5, 1), kCmp, 0, -1, 0, 0},
    {"IntDividedByUIntIsSigned", Int(4, -7), Int(5, 2), kDiv, 0, 0, 4, quint32(-3)},
    {"UByteTimesUByteWidened", Int(1, 200), Int(1, 200), kMul, 1, 0, 3, 40000},
    {"UByteTimesUByteWraps", Int(1, 200), Int(1, 200), kMul, 0, 0, 1, 64},
    {"IntWidenedToInt64", Int(4, 0x10000), Int(4, 0x10000), kMul, 1, 0, 6, 0x100000000ull},
    {"Int64NotWidened", Int(7, 3), Int(7, 5), kMul, 1, 0, 7, 15},
    {"IntDivideByZero", Int(4, 7), Int(4, 0), kDiv, 0, -8, 4, 7},
    {"IntModulusByZero", Int(4, 7), Int(4, 0), kMod, 0, -8, 4, 7},
    {"DoubleDivideByZero", Dbl(7.0), Dbl(0.0), kDiv, 0, -8, 9, DblBits(7.0)},
    {"DoubleDivideByNegativeZero", Dbl(7.0), Dbl(-0.0), kDiv, 0, -8, 9, DblBits(7.0)},
    {"IntMinDividedByMinusOne", Int(4, INT32_MIN), Int(4, -1), kDiv, 0, 0, 4, 0x80000000u},
    {"IntMinModulusMinusOne", Int(4, INT32_MIN), Int(4, -1), kMod, 0, 0, 4, 0},
    {"Int64MinDividedByMinusOne", Int(6, INT64_MIN), Int(6, -1), kDiv, 0, 0, 6, 0x8000000000000000ull},
    {"Int64MinModulusMinusOne", Int(6, INT64_MIN), Int(6, -1), kMod, 0, 0, 6, 0},
    {"ShortMinDividedByMinusOne", Int(2, -32768), Int(2, -1), kDiv, 0, 0, 2, 0x8000},
    {"RemainderTakesDividendSign", Int(4, -7), Int(4, 2), kMod, 0, 0, 4, quint32(-1)},
    {"UnsignedDivision", Int(5, 0xFFFFFFFE), Int(5, 2), kDiv, 0, 0, 5, 0x7FFFFFFF},
    {"NegateUIntGivesInt", Int(5, 5), RVariant(), kNeg, 0, 0, 4, quint32(-5)},
    {"NegateIntMinWraps", Int(4, INT32_MIN), RVariant(), kNeg, 0, 0, 4, 0x80000000u},
    {"NegateDouble", Dbl(2.5), RVariant(), kNeg, 0, 0, 9, DblBits(-2.5)},
    {"DoublesWithNaNCompareEqual", Dbl(1.0), Dbl(kNaN), kCmp, 0, 0, 0, 0},
    {"NaNWithDoubleComparesEqual", Dbl(kNaN), Dbl(-5.0), kCmp, 0, 0, 0, 0},
    {"UByteAgainstSignedByteComparesSigned", Int(1, 255), Int(0, -1), kCmp, 0, 0, 0, 0},
    {"UInt64ComparesUnsigned", Int(7, -1), Int(7, 1), kCmp, 0, 1, 0, 0},
    {"HalfComparesThroughFloat", Half(1.5), Half(2.0), kCmp, 0, -1, 0, 0},
    {"IntWithStringNotComparable", Int(4, 1), Str("a"), kCmp, 0, -2, 0, 0},
    {"TimesNotComparable", Int(14, 1), Int(14, 2), kCmp, 0, -2, 0, 0},
    {"StringsCompare", Str("abc"), Str("abd"), kCmp, 0, -1, 0, 0},
    {"IntPlusDoubleIsDouble", Int(4, 2), Dbl(0.5), kAdd, 0, 0, 9, DblBits(2.5)},
    {"IntPlusFloatIsFloat", Int(4, 2), Flt(1.5f), kAdd, 0, 0, 8, FltBits(3.5f)},
    {"HalfPlusDoubleIsHalf", Half(1.5), Dbl(2.25), kAdd, 0, 0, 15, 0x4380},
    {"FloatOverflowIsInfinity", Flt(3e38f), Flt(3e38f), kMul, 0, 0, 8, FltBits(INFINITY)},
    {"DoubleRemainder", Dbl(7.5), Dbl(2.0), kMod, 0, 0, 9, DblBits(1.5)},
    {"UInt64Wraps", Int(7, -1), Int(7, 1), kAdd, 0, 0, 7, 0},
    {"ShortWrapsDown", Int(2, -32768), Int(2, 1), kSub, 0, 0, 2, 0x7FFF},
    {"DosDatePlusIntIncompatible", Int(10, 1), Int(4, 1), kAdd, 0, -1, 10, 1},
    {"OpcodeIncompatible", Int(17, 1), Int(4, 1), kSub, 0, -1, 17, 1},
    {"MinimumRaisesToLimit", Int(4, 3), Int(4, 10), kMin, 0, 0, 4, 10},
    {"MinimumKeepsLarger", Int(4, 30), Int(4, 10), kMin, 0, 0, 4, 30},
    {"MaximumLowersToLimit", Int(4, 30), Dbl(10.9), kMax, 0, 0, 4, 10},
    {"MaximumOfStringIncompatible", Int(4, 30), Str("1"), kMax, 0, -1, 4, 30},
};

class LangValueArith : public testing::TestWithParam<ArithCase>
{
};

TEST_P(LangValueArith, Computes)
{
    const ArithCase& c = GetParam();
    if (c.op == kCmp) {
        EXPECT_EQ(c.left.Compare(&c.right), c.result);
        return;
    }
    int type = c.left.type;
    if (c.op == kMul)
        type = RVariant::ChooseMultiplyType(c.left.type, c.right.type, c.widen);
    else if (c.op == kDiv || c.op == kMod)
        type = RVariant::ChooseDivType(c.left.type, c.right.type);
    else if (c.op == kAdd || c.op == kSub)
        type = RVariant::ChooseType(c.left.type, c.right.type);
    RVariant value;
    ASSERT_EQ(value.Cast(&c.left, type), 0);
    int result = 0;
    switch (c.op) {
    case kAdd:
        result = value.Add(&c.right);
        break;
    case kSub:
        result = value.Subtract(&c.right);
        break;
    case kMul:
        result = value.Multiply(&c.right);
        break;
    case kDiv:
        result = value.Divide(&c.right);
        break;
    case kMod:
        result = value.Modulus(&c.right);
        break;
    case kNeg:
        result = value.Negate();
        break;
    case kMin:
        result = value.Minimum(&c.right);
        break;
    case kMax:
        result = value.Maximum(&c.right);
        break;
    case kCmp:
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(Bits(value), c.bits);
}

INSTANTIATE_TEST_SUITE_P(, LangValueArith, testing::ValuesIn(kArith),
                         [](const testing::TestParamInfo<ArithCase>& info) { return std::string(info.param.name); });

struct ChoiceCase
{
    int a;
    int b;
    int add;
    int multiplyWidened;
    int divide;
    int compare;
};

const ChoiceCase kChoices[] = {
    {0, 1, 1, 3, 0, 0},      {4, 5, 5, 7, 4, 4},      {5, 5, 5, 7, 5, 5},      {6, 7, 7, 7, 6, 6},
    {4, 8, 8, 8, 8, 8},      {0, 9, 9, 9, 9, 9},      {7, 15, 15, 15, 15, 15}, {15, 9, 15, 15, 9, 15},
    {4, 10, 10, 10, -1, 10}, {1, 14, 14, 14, 14, 14}, {2, 16, 16, 16, -1, 16}, {8, 9, 9, 9, 9, 9},
};

TEST(LangValueTypeChoice, PicksTheOperationCode)
{
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        EXPECT_EQ(RVariant::ChooseType(c.a, c.b), c.add);
        EXPECT_EQ(RVariant::ChooseType(c.b, c.a), c.add);
        EXPECT_EQ(RVariant::ChooseMultiplyType(c.a, c.b, 1), c.multiplyWidened);
        EXPECT_EQ(RVariant::ChooseMultiplyType(c.a, c.b, 0), c.add);
        EXPECT_EQ(RVariant::ChooseDivType(c.a, c.b), c.divide);
        EXPECT_EQ(RVariant::ChooseCompareType(c.a, c.b), c.compare);
    }
    EXPECT_EQ(RVariant::TypeToSigned(7), 6);
    EXPECT_EQ(RVariant::TypeToSigned(8), -1);
    EXPECT_EQ(RVariant::TypeToUnsigned(2), 3);
    EXPECT_EQ(RVariant::TypeToUnsigned(-1), -1);
    EXPECT_EQ(RVariant::MakeMask(0), 0u);
    EXPECT_EQ(RVariant::MakeMask(12), 0xFFFu);
    EXPECT_EQ(RVariant::MakeMask(64), ~Ruint64(0));
}

// Without the evaluator's type choice the divisor is converted to the left code, where 0.5 becomes 0.
TEST(LangValueArithDirect, DivisorThatTruncatesToZeroIsAZeroDivisor)
{
    RVariant value = Int(4, 7);
    const RVariant half = Dbl(0.5);
    EXPECT_EQ(value.Divide(&half), -8);
    EXPECT_EQ(value.Modulus(&half), -8);
    EXPECT_EQ(value.data.i, 7);
    RVariant f = Flt(1.0f);
    const RVariant tiny = Dbl(1e-300); // not zero as a double, zero as a float
    EXPECT_EQ(f.Divide(&tiny), -8);
    // A divisor that is no number counts as zero.
    const RVariant text = Str("2");
    EXPECT_EQ(value.Divide(&text), -8);
}

TEST(LangValueArithDirect, BitwiseWorkOnIntegerWidths)
{
    RVariant value = Int(1, 0xF0);
    const RVariant right = Int(4, 0x13C);
    EXPECT_EQ(value.Or(&right), 0);
    EXPECT_EQ(Bits(value), 0xFCu);
    EXPECT_EQ(value.And(&right), 0);
    EXPECT_EQ(Bits(value), 0x3Cu);
    EXPECT_EQ(value.Xor(&right), 0);
    EXPECT_EQ(Bits(value), 0x00u);
    EXPECT_EQ(value.Invert(), 0);
    EXPECT_EQ(Bits(value), 0xFFu);
    EXPECT_EQ(value.CompareAnd(&right), 1);
    const RVariant none = Int(1, 0);
    EXPECT_EQ(value.CompareAnd(&none), 0);
    RVariant d = Dbl(1.0);
    EXPECT_EQ(d.And(&right), -1);
    EXPECT_EQ(d.Invert(), -1);
    EXPECT_EQ(d.CompareAnd(&right), 0);
    const RVariant text = Str("x");
    EXPECT_EQ(value.CompareAnd(&text), -1);
}

TEST(LangValueArithDirect, IsZeroReadsEveryNumber)
{
    EXPECT_EQ(Dbl(-0.0).IsZero(), 1);
    EXPECT_EQ(Half(0.0).IsZero(), 1);
    EXPECT_EQ(Int(6, INT64_MIN).IsZero(), 0);
    EXPECT_EQ(Int(17, 0).IsZero(), -1);
    EXPECT_EQ(Str("").IsZero(), -1);
}

TEST(LangValueArithDirect, AssignConvertsToTheTargetCode)
{
    RVariant value = Int(2, 0);
    const RVariant source = Dbl(-3.9);
    EXPECT_EQ(value.Assign(&source), 0);
    EXPECT_EQ(value.type, 2);
    EXPECT_EQ(value.data.s, -3);
    RVariant date = Int(10, 0);
    const RVariant n = Int(4, 0x1234);
    EXPECT_EQ(date.Assign(&n), 0);
    EXPECT_EQ(Bits(date), 0x1234u);
    RVariant op = Int(17, 0);
    EXPECT_EQ(op.Assign(&n), -1);
}

} // namespace
