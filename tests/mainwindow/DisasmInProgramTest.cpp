// The program's own disassembler under templates and scripts: started without a window on a compiled x86-64
// function, a template of Opcode variables and a script of the disassembly built-ins print what they decode.

#include "ChildSandbox.h"

#include <gtest/gtest.h>

namespace {

// push rbp; mov rbp, rsp; mov eax, 42; pop rbp; ret
const char kFunction[] = "554889e5b82a0000005dc3";

TEST(DisasmInProgram, TemplatesAndScriptsDecodeWithTheProgramsDisassembler)
{
    ChildSandbox box;
    box.Write(QStringLiteral("f.bin"), QByteArray::fromHex(kFunction));
    box.Write(QStringLiteral("op.bt"), "Opcode ops[11] <disasm=DISASM_X86_64>;\n"
                                       "Printf(\"template %d [%s] [%s]\\n\", DisasmNumOps(ops), "
                                       "DisasmOpString(ops[1]), DisasmOpString(ops[4]));\n");
    box.Write(QStringLiteral("op.zsc"), "DisasmSetMode(DISASM_X86_64 | DISASM_OPTION_ATT);\n"
                                        "Printf(\"script %d [%s]\\n\", DisasmOpSizeFromFile(4), "
                                        "DisasmOpStringFromFile(4));\n");

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("f.bin"), QStringLiteral("-template:op.bt"),
                                  QStringLiteral("-script:op.zsc")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.OutLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("template 5 [mov rbp, rsp] [ret ]"))) << run.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("script 5 [movl $0x2a, %eax]"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QLatin1String("No disassembler"))) << run.out.toStdString();
}

} // namespace
