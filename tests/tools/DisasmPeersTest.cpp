// The disassembler against the public tools: the same library's command-line tool for the text of every family and
// option, and the binary utilities' disassembler for the lengths of compiled x86-64 code.

#include "RDisasm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PeerMode
{
    const char* tool; // the tool's name for the architecture and mode
    int mode;
    int endian;
};

void PrintTo(const PeerMode& c, std::ostream* os)
{
    *os << c.tool;
}

class DisasmPeersTool : public ::testing::TestWithParam<PeerMode>
{
};

// Random bytes until the tool decodes a good run of them; then every instruction it prints must have our text and
// length at its offset, and where it stops before the end our decoder must refuse the bytes too.
TEST_P(DisasmPeersTool, TextAndLengthEqualTheToolsOwn)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("cstool"));
    if (tool.isEmpty())
        GTEST_SKIP() << "cstool is not installed (Debian package capstone-tool)";
    const PeerMode& c = GetParam();
    RDisasm disasm(0);
    disasm.ChangeMode(c.mode, c.endian);
    ASSERT_TRUE(disasm.IsUsable());
    static const QRegularExpression line(QStringLiteral("^ *([0-9a-f]+)  ((?:[0-9a-f]{2} )+) *([^\\t]*)\\t(.*)$"));

    std::mt19937 random(unsigned(c.mode * 31 + c.endian));
    int compared = 0;
    for (int round = 0; round < 40 && compared < 40; ++round) {
        QByteArray bytes(96, '\0');
        for (char& b : bytes)
            b = char(random());
        const QString output = RunTool(tool, {QString::fromLatin1(c.tool), QString::fromLatin1(bytes.toHex())});
        Rint64 expectedNext = 0;
        int itLeft = 0;
        for (const QString& text : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                continue;
            const Rint64 offset = m.captured(1).toLongLong(nullptr, 16);
            const int length = int(m.captured(2).size() / 3);
            SCOPED_TRACE(text.toStdString());
            ASSERT_EQ(offset, expectedNext);
            const auto* at = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
            const int left = int(bytes.size() - offset);
            EXPECT_EQ(int(disasm.DisasmGetInstructionLength(at, left)), length);
            const QString mnemonic = m.captured(3);
            // The condition of a Thumb instruction inside an IT block comes from the library's state of the
            // instructions decoded before it, which the tool's one pass and the editor's rows do not share.
            if (itLeft > 0)
                --itLeft;
            else
                EXPECT_EQ(disasm.DisasmGetInstruction(at, left, offset), mnemonic + QLatin1Char(' ') + m.captured(4));
            if ((c.mode & 0x100) && mnemonic.startsWith(QLatin1String("it")))
                itLeft = int(mnemonic.size()) - 1;
            expectedNext = offset + length;
            ++compared;
        }
        if (expectedNext > 0 && expectedNext < bytes.size()) {
            const auto* at = reinterpret_cast<const unsigned char*>(bytes.constData()) + expectedNext;
            const int left = int(bytes.size() - expectedNext);
            EXPECT_EQ(disasm.DisasmGetInstructionLength(at, std::min(left, 24)), 0u)
                << "the tool stopped at " << expectedNext;
        }
    }
    EXPECT_GE(compared, 10) << "too few instructions to compare";
}

INSTANTIATE_TEST_SUITE_P(
    DisasmPeers, DisasmPeersTool,
    ::testing::Values(PeerMode{"x16", 1, 0}, PeerMode{"x32", 2, 0}, PeerMode{"x64", 3, 0}, PeerMode{"x16att", 0x21, 0},
                      PeerMode{"x32att", 0x22, 0}, PeerMode{"x64att", 0x23, 0}, PeerMode{"arm", 4, 0},
                      PeerMode{"armbe", 4, 1}, PeerMode{"thumb", 4 | 0x100, 0}, PeerMode{"thumbbe", 4 | 0x100, 1},
                      PeerMode{"cortexm", 4 | 0x100 | 0x80, 0}, PeerMode{"armv8", 4 | 0x40, 0},
                      PeerMode{"thumbv8", 4 | 0x100 | 0x40, 0}, PeerMode{"arm64", 5, 0}, PeerMode{"arm64be", 5, 1},
                      PeerMode{"mips", 6, 0}, PeerMode{"mipsbe", 6, 1}, PeerMode{"mips64", 7, 0},
                      PeerMode{"mips64be", 7, 1}, PeerMode{"ppc32", 8, 0}, PeerMode{"ppc32be", 8, 1},
                      PeerMode{"ppc32qpx", 8 | 0x2000, 0}, PeerMode{"ppc64", 9, 0}, PeerMode{"ppc64be", 9, 1},
                      PeerMode{"ppc64beqpx", 9 | 0x2000, 1}, PeerMode{"sparc", 10, 0}, PeerMode{"systemz", 11, 0},
                      PeerMode{"xcore", 12, 0}, PeerMode{"m68k", 13, 0}, PeerMode{"m68k40", 13 | 0x40000, 0}),
    [](const auto& info) { return std::string(info.param.tool); });

// Code with loops, calls, floating point and vector instructions, compiled here so the object is the compiler's.
const char kSource[] = R"(
#include <string.h>
struct Node { struct Node* next; double weight; long key; };
double Sum(const double* v, long n) { double s = 0; for (long i = 0; i < n; ++i) s += v[i] * v[i]; return s; }
long Find(struct Node* n, long key) { long steps = 0; while (n && n->key != key) { n = n->next; ++steps; } return n ? steps : -1; }
void Scale(float* v, int n, float f) { for (int i = 0; i < n; ++i) v[i] = v[i] * f + 1.5f; }
unsigned Hash(const char* s) { unsigned h = 2166136261u; while (*s) h = (h ^ (unsigned char)*s++) * 16777619u; return h; }
int Compare(const void* a, const void* b) { return memcmp(a, b, 24); }
long Switch(int k, long x) { switch (k) { case 0: return x + 1; case 1: return x * 7; case 2: return x << 3; case 3: return x / 3; case 4: return -x; default: return 0; } }
)";

TEST(DisasmPeers, LengthsOfCompiledCodeEqualTheBinaryUtilities)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    const QString objdump = QStandardPaths::findExecutable(QStringLiteral("objdump"));
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (compiler.isEmpty() || objdump.isEmpty() || objcopy.isEmpty())
        GTEST_SKIP() << "cc, objdump or objcopy is not installed (Debian packages gcc and binutils)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("code.c"));
    const QString object = dir.filePath(QStringLiteral("code.o"));
    const QString text = dir.filePath(QStringLiteral("text.bin"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSource);
    }
    for (const QString& flags : {QStringLiteral("-O2"), QStringLiteral("-O3 -mavx2 -mfma")}) {
        SCOPED_TRACE(flags.toStdString());
        QStringList arguments = flags.split(QLatin1Char(' '));
        arguments << QStringLiteral("-c") << source << QStringLiteral("-o") << object;
        ASSERT_EQ(QProcess::execute(compiler, arguments), 0);
        ASSERT_EQ(QProcess::execute(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"),
                                              QStringLiteral("--only-section=.text"), object, text}),
                  0);
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray code = file.readAll();
        ASSERT_GT(code.size(), 100);

        const QString listing = RunTool(objdump, {QStringLiteral("-d"), QStringLiteral("--insn-width=16"),
                                                  QStringLiteral("-j"), QStringLiteral(".text"), object});
        static const QRegularExpression row(QStringLiteral("^ *([0-9a-f]+):\\t((?:[0-9a-f]{2} )+)"));
        RDisasm disasm(3);
        int compared = 0;
        for (const QString& lineText : listing.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = row.match(lineText);
            if (!m.hasMatch())
                continue;
            const qsizetype offset = m.captured(1).toLongLong(nullptr, 16);
            const int length = int(m.captured(2).size() / 3);
            ASSERT_LT(offset, code.size());
            const int left = int(std::min<qsizetype>(code.size() - offset, RDisasmProvider::kMaxInstructionBytes));
            EXPECT_EQ(int(disasm.DisasmGetInstructionLength(
                          reinterpret_cast<const unsigned char*>(code.constData()) + offset, left)),
                      length)
                << lineText.toStdString();
            ++compared;
        }
        EXPECT_GT(compared, 50);
    }
}

} // namespace
