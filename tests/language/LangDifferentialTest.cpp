#include "BuildPaths.h"
#include "RBreakpointLink.h"
#include "RCompile.h"
#include "RNode.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "ReadFunctionText.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Integer expressions over locals normally run as flattened programs; with them switched off every one is walked
// as a tree, as before programs existed. Each case runs both ways and must give the same variable tree, output,
// error lines and, where a debugger or the results grid takes part, the same stops and texts.

namespace {

// What one run showed, as text, so that a difference reads as a diff.
std::string Outcome(TemplateTestDriver& driver, const TemplateRun& run)
{
    std::string text = "compile " + std::to_string(run.compileResult) + " start " + std::to_string(run.startResult) +
                       "\n" + run.output.toStdString() + "\n";
    for (const ErrorLineRequest& request : run.errorLines)
        text += "error line " + std::to_string(request.line) + " of " +
                QFileInfo(request.fileName).fileName().toStdString() + "\n";
    if (run.compileResult == 0)
        text += DumpVariableTree(driver.compile).toStdString();
    return text;
}

struct DifferentialCase
{
    const char* name;
    const char* source;
    int isScript;
    const char* expected; // a line the outcome must hold, so that a case cannot agree by both failing alike
};

void PrintTo(const DifferentialCase& c, std::ostream* os)
{
    *os << c.name;
}

// The bytes templates map: 16 bytes counting up from 1.
QByteArray CaseData()
{
    QByteArray bytes;
    for (int i = 1; i <= 16; ++i)
        bytes.append(char(i));
    return bytes;
}

std::string RunOnce(const DifferentialCase& c, bool programs)
{
    TemplateTestDriver driver;
    driver.compile.useIntegerPrograms = programs;
    driver.SetData(CaseData());
    TemplateRunOptions options;
    options.isScript = c.isScript;
    const TemplateRun run = driver.Run(c.source, options);
    return Outcome(driver, run);
}

const DifferentialCase kCases[] = {
    {"LoopInAFunctionWithBreakAndContinue",
     "int64 Sum(int n) {\n"
     "    local int64 i, s = 0;\n"
     "    for (i = 0; i < n; i++) {\n"
     "        if (i % 3 == 0) continue;\n"
     "        s += (i * 3) ^ (i >> 2);\n"
     "        if (s > 100000) break;\n"
     "    }\n"
     "    return s;\n"
     "}\n"
     "local int64 a = Sum(50), b = Sum(5000);\n",
     1, "b#-1 int64 start=0 size=0 count=-1 L = 100990"},
    {"ParametersByValueAndByReference",
     "void Bump(int &x, int y) { x += y; y = 0; }\n"
     "int Twice(int v) { v *= 2; return v; }\n"
     "local int a = 5, b = 7;\n"
     "Bump(a, b); Bump(a, b);\n"
     "local int c = Twice(a);\n",
     1, "c#-1 int start=0 size=0 count=-1 L = 38"},
    {"StringsByValueAndByReference",
     "void Append(string &s, string t) { local int i; for (i = 0; i < 3; i++) s += t; t = \"x\"; }\n"
     "string Shout(string s) { s += \"!\"; return s; }\n"
     "local string a = \"ab\", b = \"cd\";\n"
     "Append(a, b);\n"
     "local string c = Shout(a);\n",
     1, "abcdcdcd!"},
    {"StructureByReference",
     "struct P { uchar x; uchar y; };\n"
     "int Mix(P &p, int k) { local int i, s = 0; for (i = 0; i < k; i++) s += p.x * i - p.y; return s; }\n"
     "P a; P b;\n"
     "local int m = Mix(a, 4) + Mix(b, 3);\n",
     0, "m#-1 int start=0 size=0 count=-1 L = -5"},
    {"RecursionWithinAndPastTheDepthLimit",
     "int Depth(int n) { if (n == 0) return 0; return 1 + Depth(n - 1); }\n"
     "local int ok = Depth(200);\n"
     "local int bad = Depth(100000);\n",
     1, "nested too deeply"},
    {"ReturnFromInsideNestedLoops",
     "int Find(int target) {\n"
     "    local int i, j;\n"
     "    for (i = 0; i < 10; i++) {\n"
     "        j = 0;\n"
     "        while (1) {\n"
     "            if (i * 10 + j == target) return i * 100 + j;\n"
     "            if (++j >= 10) break;\n"
     "        }\n"
     "    }\n"
     "    return -1;\n"
     "}\n"
     "local int f1 = Find(37), f2 = Find(99), f3 = Find(1000);\n",
     1, "f2#-1 int start=0 size=0 count=-1 L = 909"},
    {"SwitchWithFallThroughInAFunction",
     "int Classify(int v) {\n"
     "    local int r = 0;\n"
     "    switch (v % 4) {\n"
     "    case 0: r += 1;\n"
     "    case 1: r += 10; break;\n"
     "    case 2: return -v;\n"
     "    default: r = v << 2;\n"
     "    }\n"
     "    return r;\n"
     "}\n"
     "local int i, s = 0;\n"
     "for (i = 0; i < 20; i++) s = (s * 3 + Classify(i)) & 0xFFFFFF;\n",
     1, "s#-1 int start=0 size=0 count=-1 L = 1470069"},
    {"DivisionByZeroInsideAFunctionKeepsItsLine",
     "int Div(int a, int b) {\n"
     "    local int q = a / b;\n"
     "    return q;\n"
     "}\n"
     "local int x = Div(6, 3);\n"
     "local int i, y;\n"
     "for (i = 3; i >= 0; i--) y += Div(12, i);\n",
     1, "Division by zero."},
    {"ShiftOutOfRangeInsideALoop",
     "int Sh(int a, int n) { local int k, r = 0; for (k = 0; k <= n; k++) r = a << k; return r; }\n"
     "local int fine = Sh(1, 30);\n"
     "local int wrong = Sh(1, 40);\n",
     1, "Shift value out of range."},
    {"MixedWidthsAndSignsWrapAlike",
     "uint64 Mix(uchar a, short b, uint c, int64 d) {\n"
     "    local uint64 r = 0;\n"
     "    local int k;\n"
     "    for (k = 0; k < 40; k++) {\n"
     "        r = r * 31 + (a * b) - (c >> (k & 7)) + (d ^ k);\n"
     "        if ((a < b) && (c > d) || k == 3) r ^= 0x5555;\n"
     "        a++; b -= 1000; c += a * 977; d = -d + (b % 7);\n"
     "    }\n"
     "    return r;\n"
     "}\n"
     "local uint64 m = Mix(250, -30000, 0xFFFFFFF0, -5);\n"
     "local ushort w = 65535; w += 2; local char ch = 127; ch++;\n",
     1, "m#-1 uint64 start=0 size=0 count=-1 L = 11431012428959385644"},
    {"ConstantsEnumsAndShadowedNames",
     "enum E { ONE = 1, TWO };\n"
     "const int K = 7;\n"
     "local int g = 10;\n"
     "int Read() { return g * 2 + TWO; }\n"
     "int Shadow(int step) {\n"
     "    local int g = 3, i, s = 0;\n"
     "    for (i = 0; i < K; i += step) s += g * i + ONE;\n"
     "    return s + Read();\n"
     "}\n"
     "local int r1 = Shadow(1), r2 = Shadow(3), r3 = Read();\n",
     1, "r1#-1 int start=0 size=0 count=-1 L = 92"},
    {"DeclarationAfterALoopRebindsItsNames",
     "int Decl(int n) {\n"
     "    local int i, s = 0;\n"
     "    for (i = 0; i < n; i++) s += i * i - i;\n"
     "    local int t = s;\n"
     "    for (i = 0; i < 2; i++) t += s >> i;\n"
     "    return t + n;\n"
     "}\n"
     "local int d1 = Decl(10), d2 = Decl(3);\n",
     1, "d1#-1 int start=0 size=0 count=-1 L = 610"},
    {"FileVariablesInConditionsAndLoops",
     "uchar a; uchar b; ushort c;\n"
     "local int i, s = 0;\n"
     "for (i = 0; i < a + b + 4; i++) s += (c >> i) & 1;\n"
     "int Count(int limit) { local int n = 0; while (n * b < limit) n++; return n; }\n"
     "local int counted = Count(c);\n",
     0, "counted#-1 int start=0 size=0 count=-1 L = 514"},
    {"DoWhileAndTernaryInAFunction",
     "int Steps(int n) {\n"
     "    local int k = 0;\n"
     "    do { n = n % 2 ? 3 * n + 1 : n / 2; k++; } while (n != 1 && k < 500);\n"
     "    return k;\n"
     "}\n"
     "local int s27 = Steps(27), s1 = Steps(1);\n",
     1, "s27#-1 int start=0 size=0 count=-1 L = 111"},
    {"ElementMembersOfAnArrayOfStructures",
     "struct R { uchar a; uchar b; ushort c; };\n"
     "R recs[4];\n"
     "local int i, s = 0;\n"
     "local uint64 t = 0;\n"
     "for (i = 0; i < 4; i++) { s += recs[i].a * 3 + recs[i].c; t = t * 7 + recs[i].b; }\n"
     "Printf(\"%d %Ld\\n\", s, t);\n",
     0, "10360 1064"},
    {"ElementMembersWhileDeclaring",
     "struct R { uchar a; uchar b; };\n"
     "R recs[3];\n"
     "local int i, s = 0;\n"
     "for (i = 0; i < 3; i++) { s = s * 10 + recs[i].b; uchar extra; s += extra; }\n",
     0, "s#-1 int start=0 size=0 count=-1 L = 1035"},
    {"ElementMemberPastTheLastElement",
     "struct R { uint a; uint b; };\n"
     "R recs[2];\n"
     "local int i, s = 0;\n"
     "for (i = 0; i < 3; i++)\n"
     "    s += recs[i].a;\n",
     0, "Array index out of bounds."},
    {"ElementMembersBigEndianSignedFloatAndBits",
     "BigEndian();\n"
     "struct R { short a; char b; uchar lo : 4; uchar hi : 4; float f; };\n"
     "R recs[2];\n"
     "local int i;\n"
     "local int64 s = 0;\n"
     "local double d = 0;\n"
     "for (i = 0; i < 2; i++) {\n"
     "    s = s * 1000 + recs[i].a + recs[i].b - recs[i].hi * 10 + recs[i].lo;\n"
     "    d += recs[i].f;\n"
     "}\n"
     "Printf(\"%Ld %g\\n\", s, d);\n",
     0, "223205 4.37759e-31"},
    {"ElementMembersInsideAStructureAndAtTheTop",
     "struct R { uchar a; uchar b; };\n"
     "struct O { R recs[3]; local int k, s = 0; for (k = 0; k < 3; k++) s += recs[k].b; uchar tail; };\n"
     "O o;\n"
     "R recs[2];\n"
     "local int i, t = 0;\n"
     "for (i = 0; i < 2; i++) t += recs[i].a + o.recs[i + 1].a;\n"
     "Printf(\"%d %d\\n\", o.s, t);\n",
     0, "12 26"},
    {"ElementsOfLocalStringsAndArrays",
     // Octal digits read out of a string, a sum over a local ushort array with computed indexes (its products
     // stay ushort), characters above 127, which a char holds as negative, and a string copied from the file.
     "char digits[8];\n"
     "local string text = \"0017\\xff5\";\n"
     "local int64 size = 0, sum = 0;\n"
     "local int i, high = 0;\n"
     "local ushort parts[5] = {1, 2, 300, 40000, 5};\n"
     "for (i = 0; i < 6 && text[i] >= '0' && text[i] <= '7'; i++)\n"
     "    size = size * 8 + (text[i] - '0');\n"
     "for (i = 0; i < 6; i++)\n"
     "    high += text[i] < 0;\n"
     "for (i = 1; i < 5; i++)\n"
     "    sum += parts[i] * parts[i - 1] - parts[4 - i];\n"
     "local string copy = digits;\n"
     "for (i = 0; i < 8; i++)\n"
     "    sum = sum * 3 + copy[i % 4] + text[i % 3];\n"
     "Printf(\"%Ld %d %Ld\\n\", size, high, sum);\n",
     0, "15 1 237270427"},
    {"ElementOfALocalPastItsEnd",
     "local string s = \"abc\";\n"
     "local int i, n = 0;\n"
     "for (i = 0; i < 5; i++)\n"
     "    n = n * 2 + s[i];\n",
     0, "Array index out of range."},
    {"ElementOfALocalAtANegativeIndex",
     "local uchar b[4] = {1, 2, 3, 4};\n"
     "local int i, n = 0;\n"
     "for (i = 3; i > -3; i--)\n"
     "    n += b[i] * 10;\n",
     0, "Array index was negative."},
    {"ConstantsOfOtherTypesAndEdgeShiftCounts",
     // Constants of another width or sign than the operation's type, every comparison on each side of a bound,
     // shift counts at a type's width and past it (they wrap) and narrow signed values that must be extended.
     "local int64 i, a = 0, b = 0, c = 0;\n"
     "local uint64 u = 3;\n"
     "local uint w = 5;\n"
     "local char ch = -100;\n"
     "local uchar uc = 200;\n"
     "for (i = -3; i < 4; i++) {\n"
     "    a = a * 64 + (i > -2) + (i >= -1) * 2 + (i < 1) * 4 + (i <= 0) * 8 + (i == -3) * 16 + (i != 2) * 32;\n"
     "    u = u * 5 + (u == -1) + (u > -2) * 2 + i * 0xFFFFFFFF + (u < 0x8000000000000000);\n"
     "    w = w * 3 + (w >= 4000000000) + (w ^ -1) + (w << 31) + (w << 32) + (w >> 33) + (w > -1);\n"
     "    b = b + (i << 62) + (i >> 65) + (i >> 63) + (i << 0);\n"
     "    c = c * 3 + (ch >> 1) + (ch < -99) + (uc > -1) + (uc << 7) + ch * 2 + (uc >> 9) + (ch == -100);\n"
     "    ch += 37;\n"
     "    uc += 91;\n"
     "}\n"
     "Printf(\"%Ld %Lu %u %Ld %Ld\\n\", a, u, w, b, c);\n",
     0, "4171214237923 18446513382426483826 1644169978 -5 -185664"},
    {"ElementsOfAStringThatGrowsAndIsReplaced",
     "local string s = \"1\";\n"
     "local int i, n = 0;\n"
     "for (i = 0; i < 6; i++) {\n"
     "    n = n * 10 + s[i] - '0';\n"
     "    s += i % 2 ? \"3\" : \"4\";\n"
     "    if (i == 3) s = \"987654321\";\n"
     "}\n",
     0, "n#-1 int start=0 size=0 count=-1 L = 143454"},
};

class LangDifferential : public ::testing::TestWithParam<DifferentialCase>
{
};

TEST_P(LangDifferential, ProgramsAndTreeWalkAgree)
{
    const DifferentialCase& c = GetParam();
    const std::string withPrograms = RunOnce(c, true);
    const std::string walked = RunOnce(c, false);
    EXPECT_EQ(withPrograms, walked);
    EXPECT_NE(withPrograms.find(c.expected), std::string::npos) << withPrograms;
}

INSTANTIATE_TEST_SUITE_P(LangDifferential, LangDifferential, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DifferentialCase>& info) { return info.param.name; });

// A debugger stepping through a function sees each statement at the same line, depth and with the same values of
// the names it watches, whichever way the expressions run.
class WatchingBreakpoints : public RBreakpointLink
{
public:
    explicit WatchingBreakpoints(std::vector<const char*> watched) : watched(std::move(watched)) { fStepMode.store(1); }

    void CheckBreakpoint(RCompile* compile, const _node* node, int) override
    {
        std::string stop = std::to_string(R_NodeLine(node)) + "@" + std::to_string(GetDepth());
        for (const char* name : watched) {
            RVariable* variable = compile->FindVariableByString(name);
            stop += std::string(" ") + name + "=";
            if (variable && variable->value)
                stop += std::to_string(variable->value->type) + ":" + std::to_string(variable->value->data.q);
            if (variable && variable->IsTemporary())
                delete variable;
        }
        stops.push_back(stop);
    }

    std::vector<const char*> watched;
    std::vector<std::string> stops;
};

std::vector<std::string> StepThrough(bool programs)
{
    TemplateTestDriver driver;
    driver.compile.useIntegerPrograms = programs;
    WatchingBreakpoints control({"i", "s", "n"});
    driver.compile.breakpointControl = &control;
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run("int64 Sum(int n) {\n"
                                       "    local int64 i, s = 0;\n"
                                       "    for (i = 0; i < n; i++)\n"
                                       "        s += i * i ^ n;\n"
                                       "    return s;\n"
                                       "}\n"
                                       "local int64 total = Sum(6);\n",
                                       options);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    return control.stops;
}

TEST(LangDifferentialDebugger, SteppingSeesTheSameValuesAtTheSameLines)
{
    const std::vector<std::string> withPrograms = StepThrough(true);
    EXPECT_EQ(withPrograms, StepThrough(false));
    // The loop body's line is offered on every pass, with the sum as it stands there.
    const auto bodyStops = std::count_if(withPrograms.begin(), withPrograms.end(),
                                         [](const std::string& stop) { return stop.rfind("4@1", 0) == 0; });
    EXPECT_GE(bodyStops, 6);
}

// A breakpoint marked while a loop runs stops at its statement from that pass on, before the statement runs: here
// an assignment that is offered on its own, not as an element of a block.
class MarkingBreakpoints : public WatchingBreakpoints
{
public:
    MarkingBreakpoints() : WatchingBreakpoints({"i", "s"}) { fStepMode.store(0); }

    void CheckBreakpoint(RCompile* compile, const _node* node, int errorMode) override
    {
        WatchingBreakpoints::CheckBreakpoint(compile, node, errorMode);
        if (stops.back().find(" i=4:2 ") != std::string::npos)
            Mark(compile, 5);
    }

    static void Mark(RCompile* compile, int line)
    {
        for (_node* node = compile->firstNode; node; node = node->next)
            if ((node->line & kNodeStatementMark) && R_NodeLine(node) == line)
                R_SetNodeBreakpoint(node, true);
    }
};

std::vector<std::string> MarkDuringTheLoop(bool programs)
{
    TemplateTestDriver driver;
    driver.compile.useIntegerPrograms = programs;
    TemplateRunOptions options;
    options.run = false;
    const TemplateRun compiled = driver.Run("local int i, j, s = 0;\n"
                                            "for (i = 0; i < 6; i++) {\n"
                                            "    j = i * 2;\n"
                                            "    if (j >= 0)\n"
                                            "        s += j + 1;\n"
                                            "}\n",
                                            options);
    EXPECT_EQ(compiled.compileResult, 0) << compiled.output.toStdString();
    MarkingBreakpoints control;
    MarkingBreakpoints::Mark(&driver.compile, 3);
    driver.compile.breakpointControl = &control;
    EXPECT_EQ(driver.compile.Start(), 0);
    driver.compile.breakpointControl = nullptr;
    return control.stops;
}

TEST(LangDifferentialDebugger, ABreakpointMarkedInTheMiddleOfALoopStopsFromThatPassOn)
{
    const std::vector<std::string> withPrograms = MarkDuringTheLoop(true);
    EXPECT_EQ(withPrograms, MarkDuringTheLoop(false));
    std::vector<std::string> assignments;
    for (const std::string& stop : withPrograms)
        if (stop.rfind("5@", 0) == 0)
            assignments.push_back(stop.substr(stop.find(' ') + 1));
    // The pass with i at 2 marks the sum's line: it stops there in that pass and the three after it, each time
    // before the sum grows.
    EXPECT_EQ(assignments, (std::vector<std::string>{"i=4:2 s=4:4", "i=4:3 s=4:9", "i=4:4 s=4:16", "i=4:5 s=4:25"}));
}

// A long loop over integers ends at the step budget as a cancel would end it, after as many evaluations whichever
// way its expressions run: the statements count the nodes they ran.
TEST(LangDifferentialProgress, ALongLoopIsCancelledAfterTheSameCount)
{
    Rint64 reached[2] = {0, 0};
    for (int programs = 0; programs < 2; ++programs) {
        SCOPED_TRACE(programs);
        TemplateTestDriver driver;
        driver.compile.useIntegerPrograms = programs != 0;
        driver.compile.stepBudget = Rint64(1) << 20;
        const TemplateRun run = driver.Run("local int64 i, s = 0;\n"
                                           "for (i = 0; i < 1000000000; i++) s += i * 3;\n");
        gProgressMain->cancelState.store(0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("Line 2: Cancelled by user."))) << run.output.toStdString();
        const RVariable* i = driver.compile.FindVariable(driver.compile.variables.get(), "i", -1);
        ASSERT_TRUE(i && i->value);
        reached[programs] = i->value->data.q;
    }
    // Nine evaluations a pass: three for the test, two for the statement, three below it and one for the step.
    // Where the budget's first step falls depends on a count the process shares, so a run may end up to a step of
    // 1,024 evaluations early.
    for (const Rint64 passes : reached)
        EXPECT_NEAR(double(passes), double(Rint64(1) << 20) / 9, 1024.0 / 9 + 2);
}

// The results grid runs a read function of each record: a loop over the record's members in a helper function, and
// one whose loop ends in a run-time error.
TEST(LangDifferentialReadFunction, GridTextsAgree)
{
    const char source[] =
        "int Fold(uint v, int rounds) {\n"
        "    local int k, r = 0;\n"
        "    for (k = 0; k < rounds; k++) r += (v >> k) & 3;\n"
        "    return r;\n"
        "}\n"
        "struct REC { uint a; uint b; };\n"
        "string ReadRec(REC &rec) { string t; SPrintf(t, \"%d/%d\", Fold(rec.a, 8), Fold(rec.b, 40)); return t; }\n"
        "string ReadBad(REC &rec) { local int k, q = 0; for (k = 3; k >= 0; k--) q += rec.a / k; return \"\"; }\n"
        "REC first <read=ReadRec>; REC broken <read=ReadBad>;\n";
    std::vector<std::string> texts[2];
    for (int programs = 0; programs < 2; ++programs) {
        TemplateTestDriver driver;
        driver.compile.useIntegerPrograms = programs != 0;
        driver.SetData(CaseData());
        const TemplateRun run = driver.Run(source);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        for (const char* name : {"first", "broken"}) {
            RVariable* variable = driver.compile.FindVariable(driver.compile.variables.get(), name, -1);
            ASSERT_NE(variable, nullptr) << name;
            texts[programs].push_back(R_ReadFunctionText(&driver.compile, variable).toStdString());
        }
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_NE(texts[1][0], "(error)");
    // A division by zero inside the read function's loop fails the call either way.
    EXPECT_EQ(texts[1][1], "(error)");
}

// Every template of the fuzz corpus, run on its own bytes as the replay does (an endless loop ends at the step
// budget, which counts the same nodes either way).
TEST(LangDifferentialCorpus, FuzzTemplatesAgree)
{
    const QDir corpus(QString::fromUtf8(buildpaths::AreaSources()) +
                      QStringLiteral("/../../fuzz/corpus/template_compile"));
    const QStringList entries = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(entries.isEmpty()) << corpus.path().toStdString();
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        QFile file(corpus.filePath(entry));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        // The replay's split byte separates an include's text; the main text alone is run here.
        const qsizetype split = input.indexOf('\x1e');
        const QByteArray source = split < 0 ? input : input.left(split);
        std::string outcomes[2];
        for (int programs = 0; programs < 2; ++programs) {
            TemplateTestDriver driver;
            driver.compile.useIntegerPrograms = programs != 0;
            driver.compile.stepBudget = 200000;
            driver.SetData(input.left(4096));
            const TemplateRun run = driver.Run(source);
            outcomes[programs] = Outcome(driver, run);
            // Where the budget ends a run depends on a progress count shared by the whole process, so a cancelled
            // run's variables are not compared, only its messages.
            if (run.output.contains(QStringLiteral("Cancelled by user")))
                outcomes[programs] = outcomes[programs].substr(0, outcomes[programs].find("\nerror line"));
            gProgressMain->cancelState.store(0);
        }
        EXPECT_EQ(outcomes[1], outcomes[0]);
    }
}

} // namespace
