#include "LinefeedsFixture.h"
#include "MessagesTestSupport.h"
#include "RCache.h"
#include "ROperation.h"
#include "RTypeNames.h"
#include "RUndoStack.h"
#include "RVariant.h"

#include <cstring>
#include <random>
#include <string>

// The hex operations engine over files made from bytes: one table of element operations, the block shifts against
// the range shifted as one bit string, cancelling, undo of a large range and the refusals.

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

RVariant Value(int type, long long value)
{
    return RVariant(type, value);
}

RVariant DoubleValue(double value)
{
    RVariant v(kTypeDouble);
    v.data.d = value;
    return v;
}

struct OpCase
{
    const char* name = "";
    int op = 0;
    RVariant operand;
    QByteArray bytes;
    QByteArray expected;
    Rint64 result = 0;
    int swap = 0;
    Rint64 skip = 0;
    bool hasStep = false;
    RVariant step;
};

OpCase Op(const char* name, int op, RVariant operand, QByteArray bytes, QByteArray expected, Rint64 result,
          int swap = 0, Rint64 skip = 0)
{
    OpCase c;
    c.name = name;
    c.op = op;
    c.operand = operand;
    c.bytes = bytes;
    c.expected = expected;
    c.result = result;
    c.swap = swap;
    c.skip = skip;
    return c;
}

OpCase Stepped(OpCase c, RVariant step)
{
    c.hasStep = true;
    c.step = step;
    return c;
}

QByteArray RandomBytes(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& c : bytes)
        c = char(random() >> 7);
    return bytes;
}

void PrintTo(const OpCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Sequence(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(i);
    return bytes;
}

// Shifts the whole string of bits left (or right) by n, zeros entering.
QByteArray ShiftBits(const QByteArray& in, int n, bool left)
{
    QByteArray out(in.size(), '\0');
    const qsizetype bits = in.size() * 8;
    auto bit = [&](qsizetype i) { return (i >= 0 && i < bits) ? (uchar(in[i / 8]) >> (7 - i % 8)) & 1 : 0; };
    for (qsizetype i = 0; i < bits; ++i) {
        if (bit(left ? i + n : i - n))
            out[i / 8] = char(uchar(out[i / 8]) | (0x80 >> (i % 8)));
    }
    return out;
}

std::vector<OpCase> OpCases()
{
    std::vector<OpCase> cases;
    auto add = [&](OpCase c) { cases.push_back(std::move(c)); };
    // Layout: 4-byte elements every 6 bytes; a short last element is trimmed off.
    add(Op("SkipCoversWholeElements", kOpAdd, Value(kTypeUnsignedInt, 1), QByteArray(10, '\0'),
           Hex("01000000000001000000"), 10, 0, 2));
    add(Op("SkipTrimsPartialElement", kOpAdd, Value(kTypeUnsignedInt, 1), QByteArray(9, '\0'),
           Hex("010000000000000000"), 6, 0, 2));
    add(Op("TooShortForOneElement", kOpAdd, Value(kTypeUnsignedInt, 1), Hex("000000"), Hex("000000"), 0));
    {
        QByteArray zeros(256, '\0');
        add(Stepped(Op("AssignStepCounts", kOpAssign, Value(kTypeUnsignedByte, 0), zeros, Sequence(256), 256),
                    Value(kTypeSignedInt, 1)));
        QByteArray wrapped = Sequence(256) + Sequence(44);
        add(Stepped(Op("AssignStepWraps", kOpAssign, Value(kTypeUnsignedByte, 0), QByteArray(300, '\0'), wrapped, 300),
                    Value(kTypeSignedInt, 1)));
    }
    add(Op("AddBigEndian", kOpAdd, Value(kTypeUnsignedShort, 1), Hex("00ff"), Hex("0100"), 2, 1));
    add(Op("AddLittleEndian", kOpAdd, Value(kTypeUnsignedShort, 1), Hex("00ff"), Hex("01ff"), 2, 0));
    add(Op("DivideByZeroKeeps", kOpDivide, Value(kTypeUnsignedByte, 0), Hex("0a14"), Hex("0a14"), 2));
    add(Op("DivideMostNegativeByMinusOne", kOpDivide, Value(kTypeSignedInt, -1), Hex("00000080"), Hex("00000080"), 4));
    add(Op("ModulusMostNegativeByMinusOne", kOpModulus, Value(kTypeSignedInt, -1), Hex("00000080"), Hex("00000000"),
           4));
    add(Op("ShiftLeftOne", kOpShiftLeft, Value(kTypeUnsignedByte, 1), Hex("81"), Hex("02"), 1));
    add(Op("ShiftLeftPastWidthKeeps", kOpShiftLeft, Value(kTypeUnsignedByte, 9), Hex("81"), Hex("81"), 1));
    add(Op("ShiftRightSigned", kOpShiftRight, Value(kTypeSignedByte, 3), Hex("80"), Hex("f0"), 1));
    add(Op("ShiftRightUnsigned", kOpShiftRight, Value(kTypeUnsignedByte, 3), Hex("80"), Hex("10"), 1));
    add(Op("BlockShiftLeft", kOpBlockShiftLeft, Value(kTypeUnsignedByte, 4), Hex("123456"), Hex("234560"), 3));
    add(Op("BlockShiftRight", kOpBlockShiftRight, Value(kTypeUnsignedByte, 4), Hex("123456"), Hex("012345"), 3));
    add(Op("RotateLeftLittleEndian", kOpRotateLeft, Value(kTypeUnsignedShort, 4), Hex("3412"), Hex("4123"), 2));
    add(Op("SwapBytesLittle", kOpSwapBytes, Value(kTypeUnsignedInt, 0), Hex("01020304"), Hex("04030201"), 4, 0));
    add(Op("SwapBytesBig", kOpSwapBytes, Value(kTypeUnsignedInt, 0), Hex("01020304"), Hex("04030201"), 4, 1));
    add(Op("SetMinimum", kOpSetMinimum, Value(kTypeSignedByte, 10), Hex("fb14"), Hex("0a14"), 2));
    add(Op("SetMaximum", kOpSetMaximum, Value(kTypeSignedByte, 10), Hex("fb14"), Hex("fb0a"), 2));
    add(Op("NegateUnsigned", kOpNegate, Value(kTypeUnsignedByte, 0), Hex("01ff"), Hex("ff01"), 2));
    add(Op("XorBytes", kOpBinaryXor, Value(kTypeUnsignedByte, 0x5a), Hex("005a"), Hex("5a00"), 2));
    add(Op("InvertShort", kOpBinaryInvert, Value(kTypeUnsignedShort, 0), Hex("0ff0"), Hex("f00f"), 2));
    add(Op("AndOnDoubleRefused", kOpBinaryAnd, DoubleValue(1.0), Hex("000000000000f03f"), Hex("000000000000f03f"), -1));
    add(Op("OperationOutsideTable", 20, Value(kTypeUnsignedByte, 1), Hex("01"), Hex("01"), -1));
    add(Op("SkipTooLarge", kOpAdd, Value(kTypeUnsignedByte, 1), Hex("01"), Hex("01"), -2, 0, 16777216));
    add(Op("SkipNegative", kOpAdd, Value(kTypeUnsignedByte, 1), Hex("01"), Hex("01"), -2, 0, -1));
    return cases;
}

class HexOpsEngine : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        R_SetMainWindowLink(&fWindow);
    }
    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        LinefeedsFixture::TearDown();
    }

    RFile* Open(const QByteArray& bytes) { return OpenBytes(bytes); }

    QStringList Warnings() const
    {
        QStringList texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String("warning"))
                texts << call.text;
        return texts;
    }

    FakeMainWindow fWindow;

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

class HexOpsEngineTable : public HexOpsEngine, public ::testing::WithParamInterface<OpCase>
{
};

TEST_P(HexOpsEngineTable, ElementsAndResult)
{
    const OpCase& c = GetParam();
    RFile* file = Open(c.bytes);
    const Rint64 result = ROperation::PerformOperation(file, 0, c.bytes.size(), c.op, &c.operand,
                                                       c.hasStep ? &c.step : nullptr, c.skip, c.swap);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Bytes(file).toHex(), c.expected.toHex());
}

INSTANTIATE_TEST_SUITE_P(HexOpsEngine, HexOpsEngineTable, ::testing::ValuesIn(OpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Neighbours are the old values even across the 8196-byte chunks, so the range moves as one bit string.
TEST_F(HexOpsEngine, BlockShiftsAcrossChunksEqualOneBitString)
{
    const QByteArray original = RandomBytes(20000, 7);
    for (bool left : {true, false}) {
        for (int count : {1, 4, 7}) {
            SCOPED_TRACE(testing::Message() << (left ? "left " : "right ") << count);
            RFile* file = Open(original);
            const RVariant operand = Value(kTypeUnsignedByte, count);
            const int op = left ? kOpBlockShiftLeft : kOpBlockShiftRight;
            EXPECT_EQ(ROperation::PerformOperation(file, 0, original.size(), op, &operand, nullptr, 0, 0), 20000);
            EXPECT_TRUE(Bytes(file) == ShiftBits(original, count, left));
        }
    }
}

TEST_F(HexOpsEngine, LargeRangeIsOneUndoStep)
{
    const QByteArray original = RandomBytes(40000, 3);
    RFile* file = Open(original);
    const RVariant operand = Value(kTypeUnsignedInt, 0x01010101);
    ASSERT_EQ(ROperation::PerformOperation(file, 100, 30000, kOpAdd, &operand, nullptr, 0, 0), 30000);
    const QByteArray changed = Bytes(file);
    EXPECT_EQ(changed.left(100), original.left(100));
    EXPECT_NE(changed.mid(100, 30000), original.mid(100, 30000));
    EXPECT_EQ(changed.mid(30100), original.mid(30100));
    EXPECT_EQ(file->Undo(), 1);
    EXPECT_TRUE(Bytes(file) == original);
    EXPECT_EQ(file->Redo(), 1);
    EXPECT_TRUE(Bytes(file) == changed);
}

// The result is built aside and swapped out as it grows: neither it nor the history's and the journal's records of
// it stay in memory, and undo, redo and an edit after it still see exactly their bytes.
TEST_F(HexOpsEngine, LargeRangeKeepsNoCopyInMemory)
{
    const QByteArray original = RandomBytes(0x100000, 11);
    RFile* file = Open(original);
    const Rint64 inMemory = gCache->GetBytesInMemory();
    const RVariant operand = Value(kTypeUnsignedByte, 1);
    ASSERT_EQ(ROperation::PerformOperation(file, 0x10, 0xFFF00, kOpAdd, &operand, nullptr, 0, 0), 0xFFF00);
    EXPECT_LT(gCache->GetBytesInMemory() - inMemory, 0x40000);
    QByteArray added = original;
    for (int i = 0x10; i < 0x10 + 0xFFF00; ++i)
        added[i] = char(added[i] + 1);
    EXPECT_TRUE(Bytes(file) == added);

    const unsigned char patch[] = {0xAA, 0xBB};
    ASSERT_EQ(file->ChangeBytes(0x8000, 2, patch, -1, 1), 2);
    ASSERT_EQ(file->Undo(), 1);
    EXPECT_TRUE(Bytes(file) == added);
    ASSERT_EQ(file->Undo(), 1);
    EXPECT_TRUE(Bytes(file) == original);
    ASSERT_EQ(file->Redo(), 1);
    EXPECT_TRUE(Bytes(file) == added);
}

TEST_F(HexOpsEngine, CancelLeavesLargeRangeUnchanged)
{
    const QByteArray original = RandomBytes(100000, 5);
    RFile* file = Open(original);
    fIO.cancelAfterReads = fIO.reads + 1;
    const RVariant operand = Value(kTypeUnsignedByte, 1);
    EXPECT_EQ(ROperation::PerformOperation(file, 0, original.size(), kOpAdd, &operand, nullptr, 0, 0), -9);
    fIO.cancelAfterReads = -1;
    EXPECT_TRUE(Bytes(file) == original);
}

TEST_F(HexOpsEngine, ReadOnlyFileRefusedBeforeWriting)
{
    RFile* file = Open(Hex("0102"));
    file->SetReadOnly(1);
    const RVariant operand = Value(kTypeUnsignedByte, 1);
    EXPECT_EQ(ROperation::PerformOperation(file, 0, 2, kOpAdd, &operand, nullptr, 0, 0), -1);
    EXPECT_EQ(Bytes(file).toHex(), QByteArray("0102"));
    EXPECT_TRUE(Warnings().contains(QStringLiteral("File is read only.")));
}

// Strings and arrays have no element size: refused, never looked up as a type.
TEST_F(HexOpsEngine, OperandWithoutElementTypeRefused)
{
    RFile* file = Open(Hex("0102"));
    RVariant text;
    text.SetString("ab");
    RVariant array;
    array.InitArray(RVariant::kArray + kTypeSignedInt, 2);
    RVariant opcode(kTypeOpcode);
    for (const RVariant* operand : {&text, &array, &opcode})
        EXPECT_EQ(ROperation::PerformOperation(file, 0, 2, kOpAdd, operand, nullptr, 0, 0), -1);
    EXPECT_EQ(Bytes(file).toHex(), QByteArray("0102"));
}

} // namespace
