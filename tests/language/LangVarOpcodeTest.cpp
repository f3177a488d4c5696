#include "FakeDisasmProvider.h"
#include "RCompile.h"
#include "RVariable.h"
#include "RealDisasm.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <gtest/gtest.h>

// Opcode variables measured through the program's disassembler; the fake one stays where a test watches the calls
// the language makes.

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

using OpcodeCase = GoldenCase;

const OpcodeCase kOpcodeCases[] = {
    {"OneInstruction", "Opcode op <disasm=DISASM_X86_32>; uchar after;", "89 D8 07",
     "op#-1 Opcode start=0 size=2 count=-1 - = 0x89D80000\n"
     "after#-1 uchar start=2 size=1 count=-1 - = 7\n",
     "", 0},
    {"LengthsFollowTheBytes", "Opcode a <disasm=DISASM_X86_32>; Opcode b <disasm=DISASM_X86_32>;",
     "89 D8 B8 2A 00 00 00",
     "a#-1 Opcode start=0 size=2 count=-1 - = 0x89D80000\n"
     "b#-1 Opcode start=2 size=5 count=-1 - = 0xB82A0000\n",
     "", 0},
    // push es does not exist in 64-bit code.
    {"UndecodableByteIsOneInstruction", "Opcode a <disasm=DISASM_X86_64>; uchar after;", "06 07",
     "a#-1 Opcode start=0 size=1 count=-1 - = 0x06000000\n"
     "after#-1 uchar start=1 size=1 count=-1 - = 7\n",
     "", 0},
    // The array covers its count in bytes; its value is the end offset of each instruction.
    {"ArrayValueIsTheInstructionEnds", "Opcode ops[6] <disasm=DISASM_X86_32>; uchar after;", "89 D8 C3 B0 01 90 09",
     "ops#-1 Opcode start=0 size=6 count=6 - = [2,3,5,6]\n"
     "after#-1 uchar start=6 size=1 count=-1 - = 9\n",
     "", 0},
    // The 5-byte move at offset 2 runs past the file's end: it does not decode and counts as one byte.
    {"InstructionsEndInsideTheArray", "Opcode ops[4] <disasm=DISASM_X86_32>;", "89 D8 B8 2A",
     "ops#-1 Opcode start=0 size=4 count=4 - = [2,3,4]\n", "", 0},
    {"ElementsAreInstructions",
     "Opcode ops[6] <disasm=DISASM_X86_32>;\nlocal int64 s = startof(ops[1]);\nlocal int64 z = sizeof(ops[1]);",
     "89 D8 B0 01 C3 90",
     "ops#-1 Opcode start=0 size=6 count=6 - = [2,4,5,6]\n"
     "s#-1 int64 start=0 size=0 count=-1 L = 2\n"
     "z#-1 int64 start=0 size=0 count=-1 L = 2\n",
     "", 0},
    {"ModeFromAnAttributeExpression", "Opcode op <disasm=(1+1)>;", "89 D8",
     "op#-1 Opcode start=0 size=2 count=-1 - = 0x89D80000\n", "", 0},
    {"SingleOpcodeNeedsAMode", "Opcode op;", "90 90 90", "",
     "Opcode requires disasm mode. Use <disasm=...> or DisasmSetMode.", -2},
    {"OpcodeArrayNeedsAMode", "Opcode ops[3];", "90 90 90", "",
     "Opcode requires disasm mode. Use <disasm=...> or DisasmSetMode.", -2},
    {"IndexPastTheInstructions", "Opcode ops[6] <disasm=DISASM_X86_32>;\nlocal int64 s = startof(ops[2]);",
     "B8 2A 00 00 00 C3",
     "ops#-1 Opcode start=0 size=6 count=6 - = [5,6]\n"
     "s#-1 int64 start=0 size=0 count=-1 L = 0\n",
     "Array index out of bounds. Call DisasmNumOps for size.", -2},
};

class LangVarOpcodeCases : public ::testing::TestWithParam<OpcodeCase>
{
};

TEST_P(LangVarOpcodeCases, DumpAndMessages)
{
    const OpcodeCase& c = GetParam();
    ScopedRealDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes(c.hex));
    const TemplateRun run = driver.Run(c.source);
    ExpectGoldenRun(driver.compile, run, c.name, c.startResult, c.dump, c.message);
}

INSTANTIATE_TEST_SUITE_P(LangVar, LangVarOpcodeCases, ::testing::ValuesIn(kOpcodeCases),
                         [](const ::testing::TestParamInfo<OpcodeCase>& info) { return std::string(info.param.name); });

// An index past the bytes is the ordinary bounds error, not the instruction one.
TEST(LangVarOpcode, IndexPastTheBytesIsTheArrayBoundsError)
{
    ScopedRealDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(Bytes("90 90 90 90 90 90"));
    const TemplateRun run = driver.Run("Opcode ops[6] <disasm=DISASM_X86_32>;\nlocal int64 s = startof(ops[6]);");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Array index out of bounds.")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("DisasmNumOps")) << run.output.toStdString();
}

// Measuring an opcode without a disassembler must fail loudly rather than guess a length.
TEST(LangVarOpcode, NoDisassemblerEndsTheRun)
{
    ScopedNoDisasm none;
    TemplateTestDriver driver;
    driver.SetData(Bytes("90 90 90"));
    const TemplateRun run = driver.Run("Opcode op <disasm=1>; uchar after;");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("No disassembler is available to measure opcodes.")) << run.output.toStdString();
    EXPECT_EQ(driver.compile.GetNumVariables(), 0);
}

// The provider sees the variable's byte order and at most one instruction's worth of bytes, fewer at the end of
// the data.
TEST(LangVarOpcode, ProviderGetsByteOrderAndBoundedBytes)
{
    struct
    {
        int byteOrder;
        int dataSize;
        int expectedSize;
    } cases[] = {
        {0, 40, RDisasmProvider::kMaxInstructionBytes}, {1, 40, RDisasmProvider::kMaxInstructionBytes}, {0, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte order " << c.byteOrder << ", " << c.dataSize << " bytes");
        ScopedFakeDisasm disasm;
        TemplateTestDriver driver;
        driver.SetData(QByteArray(c.dataSize, '\x90'));
        TemplateRunOptions options;
        options.byteOrder = c.byteOrder;
        const TemplateRun run = driver.Run("Opcode op <disasm=0x21>;", options);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        ASSERT_EQ(FakeDisasmProvider::calls.size(), 1u);
        EXPECT_EQ(FakeDisasmProvider::calls[0].size, c.expectedSize);
        EXPECT_EQ(FakeDisasmProvider::calls[0].mode, 0x21) << "option bits pass through";
        EXPECT_EQ(FakeDisasmProvider::calls[0].bigEndian, c.byteOrder);
    }
}

// The instruction table is computed on the first element access and kept for the next ones.
TEST(LangVarOpcode, InstructionTableIsComputedOnce)
{
    ScopedFakeDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(QByteArray(9, '\x90'));
    const TemplateRun run = driver.Run("Opcode ops[9] <disasm=1>;\nlocal int64 a = startof(ops[1]);\n"
                                       "local int64 b = startof(ops[2]);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(FakeDisasmProvider::calls.size(), 3u);
    const RVariable* ops = driver.compile.GetVariable(0);
    ASSERT_NE(ops->value, nullptr);
    EXPECT_EQ(ops->value->type, RVariant::kOpcodeArray);
    EXPECT_EQ(ops->value->length, 3);
    EXPECT_EQ(driver.compile.GetVariable(2)->value->data.q, 6);
}

// Each compile makes its own disassembler, and a newly installed factory replaces the one a compile made before.
TEST(LangVarOpcode, CompileFollowsTheInstalledFactory)
{
    TemplateTestDriver driver;
    driver.SetData(Bytes("90 90 90"));
    {
        ScopedRealDisasm disasm;
        ASSERT_EQ(driver.Run("Opcode op <disasm=1>;").startResult, 0);
    }
    {
        ScopedNoDisasm none;
        EXPECT_EQ(driver.Run("Opcode op <disasm=1>;").startResult, -2);
    }
}

} // namespace
