// The Disassembler command in the program on a virtual X server: Tools > Disassembler opens the dialog, the keyboard
// picks 64-bit x86, Enter disassembles the file into the Disassembler panel, and the first instruction's row copied
// with Ctrl+C holds the library's own tool's text for it. Without a document the command opens nothing.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QImage>
#include <QStandardPaths>

namespace {

using namespace realwindow;

using DisasmXvfb = ProgramUnderX;

// A compiled x86-64 function: push rbp; mov rbp, rsp; mov eax, 42; pop rbp; ret.
const char kFunction[] = "554889e5b82a0000005dc3";

// What the library's command-line tool prints for the first instruction of the bytes, as "mnemonic operands".
QString ToolText(const QString& hex)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("cstool"));
    if (tool.isEmpty())
        return QStringLiteral("push rbp"); // the instruction as the library decodes it
    QProcess process;
    process.start(tool, {QStringLiteral("x64"), hex});
    process.waitForFinished(30000);
    const QString line = QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    const QString text = line.section(QLatin1String("  "), -1).trimmed();
    return text.section(QLatin1Char('\t'), 0, 0) + QLatin1Char(' ') + text.section(QLatin1Char('\t'), 1);
}

TEST_F(DisasmXvfb, ToolsDisassemblerListsTheInstructions)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("f.bin")), QByteArray::fromHex(kFunction)));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("f.bin")}));

    Keys(display, {QStringLiteral("alt+t"), QStringLiteral("d")});
    ASSERT_TRUE(WaitFor([&] { return !FindNamed(display, QStringLiteral("Disassembler")).isEmpty(); }, kStepMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("disasm-xvfb-dialog.png")).isNull());
    // "&Disassemble" has the focus; past "&Cancel" and "&Help" the focus wraps to the list, on "X86 (32-Bit)".
    Keys(display, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"),
                   QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Disassembler")).isEmpty(); }, kStepMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("disasm-xvfb-panel.png")).isNull());

    // No window manager gives the main window back its activation; the grid has the keyboard, on the Opcode row.
    Focus(display);
    Keys(display, {QStringLiteral("Down"), QStringLiteral("ctrl+c")});
    const QString expected = ToolText(QString::fromLatin1(kFunction));
    QString copied;
    EXPECT_TRUE(ClipboardComes(
        display, [&](const QString& text) { return text.contains(expected); }, copied))
        << copied.toStdString() << " wanted " << expected.toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(DisasmXvfb, WithoutDocumentTheCommandOpensNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty());
    ASSERT_TRUE(StartEmpty(display));
    Keys(display, {QStringLiteral("alt+t"), QStringLiteral("d"), QStringLiteral("Escape")});
    // The program takes keys in turn: once a menu opened after them shows, they have been handled.
    const QString menu = OpenMenu(display, QStringLiteral("alt+f"));
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_TRUE(FindNamed(display, QStringLiteral("Disassembler")).isEmpty());
    Keys(display, {QStringLiteral("Escape")});
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
