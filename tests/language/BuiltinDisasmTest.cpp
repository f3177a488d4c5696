// The disassembly built-ins over the real disassembler: the run's mode, instructions read from the target file in
// its data window, Opcode variables and arrays.

#include "BuiltinTestSupport.h"
#include "RDisasm.h"

namespace {

class BuiltinDisasm : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        saved = R_GetDisasmProviderFactory();
        R_InstallDisasmEngine();
        // mov eax, ebx; ret; call +0; nop
        driver.SetData(QByteArray::fromHex("89D8C3E80000000090"));
    }
    void TearDown() override { R_SetDisasmProviderFactory(saved); }

    RDisasmProviderFactory saved = nullptr;
};

TEST_F(BuiltinDisasm, InstructionsFromTheFile)
{
    const BuiltinCase cases[] = {
        {"a new run has no mode", "return DisasmGetMode();", "0"},
        {"mode stored as given", "DisasmSetMode(0x7654); return DisasmGetMode();", "30292"},
        {"length", "DisasmSetMode(DISASM_X86_32); return DisasmOpSizeFromFile(0);", "2"},
        {"text", "DisasmSetMode(DISASM_X86_32); return DisasmOpStringFromFile(0);", "mov eax, ebx"},
        {"AT&T syntax", "DisasmSetMode(DISASM_X86_32 | DISASM_OPTION_ATT); return DisasmOpStringFromFile(0);",
         "movl %ebx, %eax"},
        {"no operands keep the blank", "DisasmSetMode(DISASM_X86_64); return DisasmOpStringFromFile(2);", "ret "},
        {"relative call at its absolute place", "DisasmSetMode(DISASM_X86_32); return DisasmOpStringFromFile(3);",
         "call 8"},
        {"positions follow the window's start",
         "DisasmSetMode(DISASM_X86_32); OffsetSetStart(3); return DisasmOpStringFromFile(0);", "call 8"},
        {"the window's last byte decodes alone",
         "DisasmSetMode(DISASM_X86_32); OffsetSetLimitSize(3); return DisasmOpStringFromFile(2);", "ret "},
        {"an instruction cut by the window's end",
         "DisasmSetMode(DISASM_X86_32); OffsetSetLimitSize(6); return DisasmOpSizeFromFile(3);", "0"},
        {"data end: no length", "DisasmSetMode(DISASM_X86_32); return DisasmOpSizeFromFile(9);", "0"},
        {"data end: no text", "DisasmSetMode(DISASM_X86_32); return DisasmOpStringFromFile(9);", ""},
        {"before the start", "DisasmSetMode(DISASM_X86_32); return DisasmOpSizeFromFile(-1);", "0"},
        {"length without a mode", "return DisasmOpSizeFromFile(0);", "No disasm mode set. Use DisasmSetMode.", true},
        {"text without a mode", "DisasmSetMode(DISASM_OPTION_ATT); return DisasmOpStringFromFile(0);",
         "No disasm mode set. Use DisasmSetMode.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinDisasm, OpcodeVariables)
{
    const BuiltinCase cases[] = {
        {"a single instruction", "Opcode op <disasm=DISASM_X86_32>; return DisasmOpString(op);", "mov eax, ebx"},
        {"the run's mode for a variable without one",
         "DisasmSetMode(DISASM_X86_32); Opcode op; return DisasmOpString(op);", "mov eax, ebx"},
        {"an element of an array", "Opcode ops[9] <disasm=DISASM_X86_32>; return DisasmOpString(ops[2]);", "call 8"},
        {"instruction count of an array", "Opcode ops[9] <disasm=DISASM_X86_32>; return DisasmNumOps(ops);", "4"},
        {"a variable of another type", "uchar b; return DisasmOpString(b);",
         "For function 'DisasmOpString', argument 1 was an incompatible type.", true},
        {"a single Opcode is no array", "Opcode op <disasm=DISASM_X86_32>; return DisasmNumOps(op);",
         "For function 'DisasmNumOps', argument 1 was an incompatible type.", true},
    };
    ExpectCases(cases, 0);

    driver.SetData(QByteArray(12, char(0x90)));
    const BuiltinCase nops[] = {
        {"twelve one-byte instructions", "Opcode ops[12] <disasm=DISASM_X86_64>; return DisasmNumOps(ops);", "12"},
        {"each a nop", "Opcode ops[12] <disasm=DISASM_X86_64>; return DisasmOpString(ops[11]);", "nop "},
    };
    ExpectCases(nops, 0);
}

} // namespace
