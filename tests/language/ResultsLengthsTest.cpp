#include "FakeDisasmProvider.h"
#include "RCompile.h"
#include "RProgress.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <vector>

// Measuring opcode arrays, single instructions and strings in the file, through the fake disassembler (architecture
// 1: fixed 3-byte instructions; 2: the first byte gives the length, undecodable when longer than the bytes shown;
// 3: the first byte gives the length, trusted even past them).

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

std::vector<quint32> TableOf(const RVariable* variable)
{
    std::vector<quint32> ends;
    if (!variable->value || variable->value->type != RVariant::kOpcodeArray)
        return ends;
    const auto* data = static_cast<const quint32*>(variable->value->data.p);
    ends.assign(data, data + variable->value->length);
    return ends;
}

struct TableCase
{
    const char* name;
    const char* source; // declares the opcode array first
    const char* hex;
    std::vector<quint32> ends;
};

const TableCase kTableCases[] = {
    {"FixedLengthsFillTheArray", "Opcode ops[9] <disasm=1>;", "90 90 90 90 90 90 90 90 90", {3, 6, 9}},
    // The third 3-byte instruction would end at 10: it is dropped, not cut to the one byte left.
    {"CrossingInstructionIsDropped", "Opcode ops[7] <disasm=1>; uchar rest[2];", "90 90 90 90 90 90 90 90 90", {3, 6}},
    // The disassembler sees the bytes past the array, so a long instruction at its end is seen whole and dropped.
    {"LongInstructionPastTheEndIsDropped", "Opcode ops[4] <disasm=2>;", "02 AA 05 BB CC DD EE", {2}},
    // A disassembler that claims more than it was shown is not trusted to end inside the array either.
    {"ClaimedLengthPastTheFileIsDropped", "Opcode ops[4] <disasm=3>;", "02 AA 09 BB", {2}},
    {"UndecodableBytesAreOneByteEach", "Opcode ops[4] <disasm=2>;", "00 00 02 AA", {1, 2, 4}},
    {"CutByTheFileEndIsOneByte", "Opcode ops[4] <disasm=2>;", "01 01 01 03 AA", {1, 2, 3, 4}},
};

class ResultsLengthsTable : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(ResultsLengthsTable, EndOffsets)
{
    const TableCase& c = GetParam();
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes(c.hex));
    const TemplateRun run = driver.Run(c.source);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* ops = driver.compile.GetVariable(0);
    const int count = driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 0);
    EXPECT_EQ(count, int(c.ends.size()));
    EXPECT_EQ(TableOf(ops), c.ends);
}

INSTANTIATE_TEST_SUITE_P(ResultsLengths, ResultsLengthsTable, ::testing::ValuesIn(kTableCases),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// A run limited to the first four bytes: the instruction at offset 3 may not look at the fifth byte.
TEST(ResultsLengths, RunWindowEndsTheTable)
{
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes("01 01 01 03 AA 00"));
    TemplateRunOptions options;
    options.size = 4;
    const TemplateRun run = driver.Run("Opcode ops[4] <disasm=2>;", options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* ops = driver.compile.GetVariable(0);
    EXPECT_EQ(driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 0), 4);
    EXPECT_EQ(TableOf(ops), (std::vector<quint32>{1, 2, 3, 4}));
}

// More than one chunk: instructions keep their boundaries across chunk edges, and a table once made is reused.
TEST(ResultsLengths, ChunkEdgesKeepBoundariesAndTableIsReused)
{
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    // Lengths 1..5 repeating: boundaries fall everywhere relative to the 4096-byte chunks.
    QByteArray data;
    std::vector<quint32> expected;
    int length = 1;
    while (data.size() + length <= 10000) {
        data.append(char(length));
        data.append(QByteArray(length - 1, '\xAA'));
        expected.push_back(quint32(data.size()));
        length = length % 5 + 1;
    }
    const int arraySize = int(data.size());
    data.append(QByteArray(40, '\x01'));
    driver.SetData(data);
    const TemplateRun run = driver.Run(QByteArray("Opcode ops[") + QByteArray::number(arraySize) + "] <disasm=2>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* ops = driver.compile.GetVariable(0);
    EXPECT_EQ(driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 1), int(expected.size()));
    EXPECT_EQ(TableOf(ops), expected);

    FakeDisasmProvider::calls.clear();
    EXPECT_EQ(driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 1), int(expected.size()));
    EXPECT_TRUE(FakeDisasmProvider::calls.empty()) << "the kept table is not measured again";
}

TEST(ResultsLengths, FindIndex)
{
    const std::vector<quint32> table = {2, 5, 6, 10};
    struct
    {
        Rint64 offset;
        int index;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {6, 3}, {9, 3}, {10, 3}, {1000, 3}, {-5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RCompile::DisasmFindIndex(c.offset, table.data(), int(table.size())), c.index)
            << "offset " << c.offset;
    }
    EXPECT_EQ(RCompile::DisasmFindIndex(0, table.data(), 0), -1);
    EXPECT_EQ(RCompile::DisasmFindIndex(0, nullptr, 0), -1);
    const quint32 one = 4;
    EXPECT_EQ(RCompile::DisasmFindIndex(3, &one, 1), 0);
}

// Offset 0, the first end offset and the array's last byte, on a real table.
TEST(ResultsLengths, FindIndexOnAComputedTable)
{
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes("02 AA 03 BB CC 01 04 00 00 00"));
    ASSERT_EQ(driver.Run("Opcode ops[10] <disasm=2>;").startResult, 0);
    RVariable* ops = driver.compile.GetVariable(0);
    const int count = driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 0);
    ASSERT_EQ(count, 4);
    const auto* table = static_cast<const quint32*>(ops->value->data.p);
    EXPECT_EQ(RCompile::DisasmFindIndex(0, table, count), 0);
    EXPECT_EQ(RCompile::DisasmFindIndex(table[0], table, count), 1);
    EXPECT_EQ(RCompile::DisasmFindIndex(ops->size - 1, table, count), count - 1);
}

// A disassembler that asks the main thread's progress to cancel once it has measured a given number of
// instructions, as the user's Esc would.
class CancellingDisasm : public RDisasmProvider
{
public:
    int InstructionLength(const unsigned char*, int size, int, int) override
    {
        if (++measured == cancelAfter && gProgressMain)
            gProgressMain->cancelState.store(1);
        return size >= 3 ? 3 : 0;
    }
    QString InstructionText(const unsigned char*, int, Ruint64, int, int) override { return QString(); }

    static inline int measured = 0;
    static inline int cancelAfter = 0;
};

std::unique_ptr<RDisasmProvider> MakeCancelling()
{
    return std::make_unique<CancellingDisasm>();
}

TEST(ResultsLengths, CancelKeepsTheInstructionsFound)
{
    const RDisasmProviderFactory saved = R_GetDisasmProviderFactory();
    R_SetDisasmProviderFactory(&MakeCancelling);
    TemplateTestDriver driver;
    driver.SetData(QByteArray(30000, '\x90'));
    ASSERT_EQ(driver.Run("Opcode ops[30000] <disasm=1>;").startResult, 0);
    RVariable* ops = driver.compile.GetVariable(0);

    // Cancelled in the first chunk: what that chunk found stays, and is complete up to its last boundary.
    CancellingDisasm::measured = 0;
    CancellingDisasm::cancelAfter = 5;
    const int count = driver.compile.DisasmCalculateOpcodeArray(ops, ops->start, ops->size, 1);
    EXPECT_GT(count, 5);
    EXPECT_LT(count, 10000);
    const std::vector<quint32> ends = TableOf(ops);
    ASSERT_EQ(int(ends.size()), count);
    for (int i = 0; i < count; i++)
        ASSERT_EQ(ends[size_t(i)], quint32(3 * (i + 1)));
    // Without the progress switch nothing cancels.
    RVariable fresh;
    fresh.SetDisasmMode(1);
    CancellingDisasm::measured = 0;
    EXPECT_EQ(driver.compile.DisasmCalculateOpcodeArray(&fresh, ops->start, ops->size, 0), 10000);

    // Cancelled with nothing found (the one instruction crosses the end): nothing is stored.
    RVariable empty;
    empty.SetDisasmMode(1);
    CancellingDisasm::measured = 0;
    CancellingDisasm::cancelAfter = 1;
    EXPECT_EQ(driver.compile.DisasmCalculateOpcodeArray(&empty, ops->start, 2, 1), 0);
    EXPECT_EQ(empty.value, nullptr);
    R_SetDisasmProviderFactory(saved);
}

struct LengthCase
{
    const char* name;
    const char* hex;
    Rint64 position;
    int allowZero;
    int length;
};

const LengthCase kLengthCases[] = {
    {"Decodes", "03 AA BB", 0, 0, 3},
    {"DecodesWithAllowZero", "03 AA BB", 0, 1, 3},
    {"UndecodableIsOne", "00 AA", 0, 0, 1},
    {"UndecodableIsZeroWhenAllowed", "00 AA", 0, 1, 0},
    {"CutByTheFileIsUndecodable", "05 AA", 0, 0, 1},
    {"NothingToReadIsOne", "02 AA", 2, 0, 1},
    {"NothingToReadIsZeroWhenAllowed", "02 AA", 2, 1, 0},
};

class ResultsLengthsInstruction : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(ResultsLengthsInstruction, Length)
{
    const LengthCase& c = GetParam();
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes(c.hex));
    ASSERT_EQ(driver.Run("local int x;").startResult, 0);
    EXPECT_EQ(driver.compile.DisasmInstructionLength(c.position, nullptr, 2, c.allowZero), c.length);
}

INSTANTIATE_TEST_SUITE_P(ResultsLengths, ResultsLengthsInstruction, ::testing::ValuesIn(kLengthCases),
                         [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// The Value cell of an instruction row shows the disassembler's text for the instruction's own bytes.
TEST(ResultsLengths, InstructionText)
{
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes("02 AA 03 BB CC 00"));
    ASSERT_EQ(driver.Run("Opcode ops[6] <disasm=2>;").startResult, 0);
    RVariable* ops = driver.compile.GetVariable(0);
    EXPECT_EQ(driver.compile.DisasmInstructionText(2, 3, ops), QStringLiteral("op3 @2"));
    EXPECT_EQ(driver.compile.DisasmInstructionText(0, 2, ops), QStringLiteral("op2 @0"));
    // Only the instruction's bytes are shown: cut short, it no longer decodes.
    EXPECT_EQ(driver.compile.DisasmInstructionText(2, 2, ops), QString());
    EXPECT_EQ(driver.compile.DisasmInstructionText(5, 1, ops), QString());
    EXPECT_EQ(driver.compile.DisasmInstructionText(2, 0, ops), QString());
}

TEST(ResultsLengths, InstructionTextWithoutADisassemblerIsEmpty)
{
    ScopedNoDisasm none;
    TemplateTestDriver driver;
    driver.SetData(Bytes("02 AA"));
    ASSERT_EQ(driver.Run("local int x;").startResult, 0);
    EXPECT_EQ(driver.compile.DisasmInstructionText(0, 2, nullptr), QString());
}

struct StringCase
{
    const char* name;
    QByteArray bytes;
    Rint64 position;
    int lineMode;
    int unit;
    int bigEndian;
    Rint64 maximum;
    Rint64 length;
};

QByteArray Long(int size, char fill, const char* tail = "")
{
    return QByteArray(size, fill) + QByteArray(tail);
}

const StringCase kStringCases[] = {
    {"TerminatorCounts", QByteArray("abc\0def", 7), 0, 0, 1, 0, 0, 4},
    {"NoTerminatorGivesTheBytesLeft", QByteArray("abcdef"), 2, 0, 1, 0, 0, 4},
    {"EmptyAtTheEnd", QByteArray("ab"), 2, 0, 1, 0, 0, 0},
    {"LinefeedIgnoredOutsideLineMode", QByteArray("ab\ncd\0", 6), 0, 0, 1, 0, 0, 6},
    {"CrLfEndsAfterTheLinefeed", QByteArray("ab\r\ncd"), 0, 1, 1, 0, 0, 4},
    {"LoneCrEndsAfterIt", QByteArray("ab\rcd"), 0, 1, 1, 0, 0, 3},
    {"CrAtTheEnd", QByteArray("ab\r"), 0, 1, 1, 0, 0, 3},
    {"LinefeedEndsALine", QByteArray("ab\ncd"), 0, 1, 1, 0, 0, 3},
    {"MaximumStopsEarly", QByteArray("abcdef"), 0, 0, 1, 0, 2, 2},
    {"MaximumZeroIsNone", QByteArray("abcdef"), 0, 0, 1, 0, 0, 6},
    {"WideTerminator", QByteArray("a\0b\0\0\0c\0", 8), 0, 0, 2, 0, 0, 3},
    {"WideBigEndian", QByteArray("\0a\0b\0\0", 6), 0, 0, 2, 1, 0, 3},
    // A zero high byte alone is no terminator.
    {"WideNeedsBothZeroBytes", QByteArray("\0a\0\0", 4), 0, 0, 2, 0, 0, 2},
    {"WideOddByteLeftOut", QByteArray("a\0b\0c", 5), 0, 0, 2, 0, 0, 2},
    {"WideCrLf", QByteArray("a\0\r\0\n\0b\0", 8), 0, 1, 2, 0, 0, 3},
    // Both sides of the 256-byte read chunks.
    {"TerminatorInALaterChunk", Long(600, 'x', "\0yy") + QByteArray(1, '\0'), 0, 0, 1, 0, 0, 601},
    {"CrAtAChunkEdgeThenLf", Long(255, 'x', "\r\nyy"), 0, 1, 1, 0, 0, 257},
    {"CrAtAChunkEdgeThenText", Long(255, 'x', "\ryy"), 0, 1, 1, 0, 0, 256},
};

class ResultsLengthsString : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(ResultsLengthsString, Length)
{
    const StringCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(c.bytes);
    ASSERT_EQ(driver.Run("local int x;").startResult, 0);
    EXPECT_EQ(driver.compile.AutoStringLength(c.position, c.lineMode, c.unit, c.bigEndian, c.maximum), c.length);
}

INSTANTIATE_TEST_SUITE_P(ResultsLengths, ResultsLengthsString, ::testing::ValuesIn(kStringCases),
                         [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

// A run on a window of the file sees its end as the end of the string.
TEST(ResultsLengths, StringStopsAtTheRunWindow)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray("abcdefgh"));
    TemplateRunOptions options;
    options.start = 2;
    options.size = 3;
    ASSERT_EQ(driver.Run("local int x;", options).startResult, 0);
    EXPECT_EQ(driver.compile.GetEndOfFile(), 5);
    EXPECT_EQ(driver.compile.AutoStringLength(2, 0, 1, 0, 0), 3);
    EXPECT_EQ(driver.compile.AutoStringLength(4, 0, 1, 0, 0), 1);
    EXPECT_EQ(driver.compile.AutoStringLength(5, 0, 1, 0, 0), 0);
}

} // namespace
