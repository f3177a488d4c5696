#include "RFile.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RUndoStack.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// Expressions run through the whole cycle: source text compiled and started on bytes, the result read from what
// the run wrote ("Result = " of a top-level return) or from the message that ended it.

namespace {

struct ExprCase
{
    const char* name;
    int isScript;
    const char* source;
    const char* expected;         // a text the output must hold
    int startResult;              // 0, or -2 when a run-time error ends the run
    const char* absent = nullptr; // a text the output must not hold
};

void PrintTo(const ExprCase& c, std::ostream* os)
{
    *os << c.name;
}

const ExprCase kExprCases[] = {
    {"Precedence", 1, "return 2 + 3 * 4 - 10 / 5;", "Result = 12 [", 0},
    // The remainder takes the division's type; converting 1000 to the right operand's uchar gave 232 % 7 = 1.
    {"RemainderKeepsTheWiderLeftOperand", 1, "local uchar b = 7; return 1000 % b;", "Result = 6 [", 0},
    {"CompoundRemainderKeepsTargetType", 1, "local int a = 1000; local uchar b = 7; a %= b; return a;", "Result = 6 [",
     0},
    // Right operand first in a comparison: x becomes 12, then 121.
    {"ComparisonEvaluatesRightFirst", 1,
     "local int x = 1; local int r = (x = x * 10 + 1) < (x = x * 10 + 2); return x * 10 + r;", "Result = 1210 [", 0},
    // The same order where a comparison is the test of an if: x becomes 12, then 121, and 121 < 12 does not hold.
    {"ConditionComparisonEvaluatesRightFirst", 1,
     "local int x = 1; if ((x = x * 10 + 1) < (x = x * 10 + 2)) x += 1000; return x;", "Result = 121 [", 0},
    // Tests of ifs and loops that compare strings, reals and call results.
    {"ConditionsCompareStringsRealsAndCalls", 1,
     "local string s = \"a\"; local int n = 0; while (s < \"aaaa\") { s += \"a\"; n++; }\n"
     "local double d = 0.5; if (d > 0.25) n += 10; if (d >= 0.75) n += 1000;\n"
     "if (Strlen(s) == 4) n += 100; if (Strlen(s) != 4) n += 1000;\n"
     "for (d = 0; d <= 2.5; d += 0.5) n += 10000;\n"
     "return n;",
     "Result = 60113 [", 0},
    // Left operand first in an addition: x becomes 11, then 112.
    {"AdditionEvaluatesLeftFirst", 1, "local int x = 1; local int r = (x = x * 10 + 1) + (x = x * 10 + 2); return x;",
     "Result = 112 [", 0},
    {"IncrementsGiveOldAndNewValues", 1, "local int i = 5; local int a = i++; local int b = ++i; return a * 10 + b;",
     "Result = 57 [", 0},
    {"DecrementOfUnsignedWraps", 1, "local uchar c = 0; c--; return c;", "Result = 255 [", 0},
    {"ShortCircuitSkipsTheRightSide", 1, "local int x = 0; 0 && (x = 1); 1 || (x = 2); return x;", "Result = 0 [", 0},
    {"TernaryEvaluatesOneBranch", 1, "local int x = 0; local int y = 1 ? 5 : (x = 9); return x * 10 + y;",
     "Result = 5 [", 0},
    {"NotAndComplement", 1, "return !0 * 100 + !7 * 10 + (~0 & 0xF);", "Result = 115 [", 0},
    {"CompoundAssignments", 1,
     "local int v = 3; v += 4; v *= 10; v -= 5; v /= 5; v <<= 2; v >>= 1; v |= 64; v &= 0x4F; v ^= 1; return v;",
     "Result = 75 [", 0},
    {"CastToUcharTruncates", 1, "return (uchar)300;", "Result = 44 [", 0},
    {"UnaryMinus", 1, "local int a = 4; return -a + 1;", "Result = -3 [", 0},
    {"LocalArrayElementsWriteBack", 1, "local int a[3]; a[1] = 5; a[1] += 2; a[2]++; return a[1] * 10 + a[2];",
     "Result = 71 [", 0},
    {"StringConcatenation", 1, "local string s = \"ab\"; s += \"cd\"; return s;", "Result = abcd", 0},
    {"FixedStringGrowsWithWarning", 1, "local char s[2]; s = \"abcdef\"; return s;",
     "String was automatically expanded.", 0},
    {"OpenStringGrowsSilently", 1, "local string s = \"ab\"; s = \"abcdef\"; return s;", "Result = abcdef", 0,
     "expanded"},
    {"EnumConstantHidesLocal", 1, "enum { A = 5 }; local int A = 3; return A;", "Result = 5 [", 0},
    {"VariableHidesBuiltInConstant", 1, "local int cRed = 3; return cRed;", "Result = 3 [", 0},
    // The enum's values come from the evaluator, so any operator may appear.
    {"EnumValueUsesFullExpressions", 1, "enum { A = 1 << 4, B }; return B;", "Result = 17 [", 0},
    {"IntMultiplyWrapsOutsideTheCalculator", 1, "return 0x7FFFFFFF * 2;", "Result = -2 [", 0},

    {"ShiftOutOfRange", 1, "local int x = 1; return x << 100;", "Shift value out of range.", -2},
    {"DivisionByZero", 1, "local int x = 5; return x / 0;", "Division by zero.", -2},
    {"RemainderByZero", 1, "local int x = 5; return x % 0;", "Division by zero.", -2},
    {"CompoundDivisionByZero", 1, "local int x = 5; x /= 0;", "Division by zero.", -2},
    {"UndefinedVariable", 1, "return nowhere + 1;", "Variable 'nowhere' is undefined.", -2},
    {"AssignToConstant", 1, "const local int c = 1; c = 2;", "Could not assign to constant variable 'c'.", -2},
    {"IncrementOfConstant", 1, "const local int c = 1; c++;", "Could not assign to constant variable 'c'.", -2},
    {"LocalIndexPastEnd", 1, "local int a[3]; return a[3];", "Array index out of range.", -2},
    {"NegativeIndex", 1, "local int a[3]; return a[1 - 2];", "Array index was negative.", -2},
    {"IndexOnScalarLocal", 1, "local int a; return a[0];", "Variable 'a' is not an array.", -2},
    {"MemberOfScalarLocal", 1, "local int a; return a.b;", "Could not use '.' operator on variable 'a'.", -2},
    {"ConditionOnString", 1, "local string s = \"x\"; if (s) return 1;",
     "Comparison did not evaluate to an integral type.", -2},
    {"ThisOutsideStruct", 1, "return this;", "'this' variable is only valid inside a struct or union.", -2},

    // Template file variables: bytes 01 00 00 00, 02 00 00 00, 03 00 00 00, 04 00 00 00.
    {"FileArrayElement", 0, "int a[4]; return a[2];", "Result = 3 [", 0},
    {"IndexSideEffectRunsOnce", 0, "int a[4]; local int i = 1; local int v = a[i++]; return i * 10 + v;",
     "Result = 22 [", 0},
    {"StartofIsRelativeToTheWindow", 0, "int a; int b; return startof(b);", "Result = 4 [", 0},
    {"ExistsFindsOnlyDeclaredNames", 0, "int a; return exists(a) * 10 + exists(zz);", "Result = 10 [", 0},
    {"DuplicateByIndex", 0, "int x; int x; return x[1];", "Result = 2 [", 0},
    {"StructIndexZeroReachesMember", 0, "struct S { int a; int b; } s; return s[0].b;", "Result = 2 [", 0},
    {"OptimisedStructArrayElementMember", 0, "struct S { int a; int b; } s[2]; return s[1].a;", "Result = 3 [", 0},
    // The member read fills the on-demand structure first; unfilled, it has no members to find.
    {"MemberReadFillsOnDemandStructure", 0, "int first; struct D { uchar a; uchar b; }; D d <size=8>; return d.a;",
     "Result = 2 [", 0},
    {"ParentofReachesASibling", 0, "struct S { int a; int b; } s; return parentof(s.b).a * 10 + s.b;", "Result = 12 [",
     0},
    {"ExistsOnMemberPaths", 0, "struct S { int a; } s; return exists(s.a) * 10 + exists(s.q);", "Result = 10 [", 0},
    {"StructHasNoValue", 0, "struct S { int a; } s; return s + 1;", "Incompatible types for operation.", -2},
    {"AssignToStruct", 0, "struct S { int a; } s; s = 1;", "Invalid types for assignment.", -2},
    {"StructIndexOneOutOfBounds", 0, "struct S { int a; } s; return s[1].a;", "Array index out of bounds.", -2},
    {"MissingMember", 0, "struct S { int a; } s; return s.q;", "Variable 'q' is not a member of 'S'.", -2},
    {"FileArrayPastEnd", 0, "int a[4]; return a[4];", "Array index out of bounds.", -2},
    {"IndexOnFileScalar", 0, "int a; return a[1];", "Could not perform array access on variable 'a'.", -2},
    {"StartofOfLocal", 0, "local int q; return startof(q);", "Could not compute start of local variable 'q'.", -2},
    // A name read again and again must follow what changed in between: a newer duplicate, another frame, the
    // structure being built.
    {"RepeatedReadSeesTheNewestDuplicate", 0,
     "local int k; local int sum = 0; for (k = 0; k < 3; k++) { int x; sum = sum * 10 + x; } return sum;",
     "Result = 123 [", 0},
    {"RepeatedReadInRecursionSeesItsOwnFrame", 1,
     "int F(int n) { if (n == 0) return 0; local int r = F(n - 1); return r * 10 + n; } return F(3);", "Result = 123 [",
     0},
    {"RepeatedReadFollowsTheStructure", 0,
     "local int v = 7; local int total = 0; int Get() { return v; }\n"
     "struct S { local int v = 3; total = total * 10 + Get(); } s; total = total * 10 + Get(); return total;",
     "Result = 37 [", 0},
    {"AssignToFileVariableInTemplate", 0, "int a; a = 5;",
     "Could not assign to a non-local variable in a template. Use a script or the calculator to edit this file.", -2},
};

class RunExpressions : public ::testing::TestWithParam<ExprCase>
{
};

TEST_P(RunExpressions, ResultOrError)
{
    const ExprCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("01000000020000000300000004000000"));
    TemplateRunOptions options;
    options.isScript = c.isScript;
    const TemplateRun run = driver.Run(c.source, options);
    ASSERT_EQ(0, run.compileResult) << run.output.toStdString();
    EXPECT_EQ(c.startResult, run.startResult) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.expected))) << run.output.toStdString();
    if (c.startResult != 0) {
        EXPECT_FALSE(run.output.contains(QStringLiteral("Result ="))) << run.output.toStdString();
    }
    if (c.absent) {
        EXPECT_FALSE(run.output.contains(QString::fromLatin1(c.absent))) << run.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LangRunExpr, RunExpressions, ::testing::ValuesIn(kExprCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangRunExpr, EnumValueErrorsStopTheCompile)
{
    TemplateTestDriver driver;
    struct Case
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"enum { A = 1 / 0 };", "Division by zero."},
        {"enum { A = nowhere };", "Variable 'nowhere' is undefined."},
    };
    for (const Case& c : cases) {
        const TemplateRun run = driver.Run(c.source);
        EXPECT_EQ(-1, run.compileResult) << c.source;
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
    }
}

TEST(LangRunExpr, CalculatorWidensAndWritesTheResultInTheHexStyle)
{
    TemplateTestDriver driver;
    const int savedFormat = gSettings->hexDisplayFormat;
    struct Case
    {
        int kind;
        int hexFormat;
        const char* source;
        const char* output;
    } cases[] = {
        {1, 0, "2*3", "Result = 6 [6h]\n"},
        {1, 1, "2*3", "Result = 6 [0x6]\n"},
        {1, 0, "0x7FFFFFFF * 2", "Result = 4294967294 [FFFFFFFEh]\n"},
        {0, 0, "2*3", ""},
    };
    for (const Case& c : cases) {
        gSettings->hexDisplayFormat = c.hexFormat;
        TemplateRunOptions options;
        options.kind = c.kind;
        const TemplateRun run = driver.Run(c.source, options);
        EXPECT_EQ(0, run.startResult);
        EXPECT_EQ(QString::fromLatin1(c.output), run.output) << c.source << " kind " << c.kind;
    }
    gSettings->hexDisplayFormat = savedFormat;
}

TEST(LangRunExpr, ScriptAssignmentChangesTheFileWithOneUndoRecord)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("0100000002000000"));
    ASSERT_EQ(0, driver.Run("int a; int b;").startResult);
    RFile* file = driver.Document()->GetFile();
    ASSERT_NE(nullptr, file->GetUndoStack());
    const int undoBefore = file->GetUndoStack()->GetUndoCount();

    // A script reaches the file variables of the template compile of its document.
    const QString scriptPath = driver.AddFile(QStringLiteral("edit.1sc"), "b = 0x11223344; b += 1; return b;");
    RCompile script;
    script.connect = &driver.bridge;
    ASSERT_EQ(0,
              script.Compile(scriptPath, 1, scriptPath, driver.Document(), &driver.compile, 0, 0, 0, {}, 0, 0, 0, 0));
    ASSERT_EQ(0, script.Start()) << driver.receiver.PlainOutput().toStdString();

    unsigned char bytes[8] = {};
    ASSERT_EQ(8, file->ReadBytes(0, 8, bytes, 1));
    EXPECT_EQ(QByteArray::fromHex("0100000045332211"), QByteArray(reinterpret_cast<char*>(bytes), 8));
    EXPECT_EQ(undoBefore + 2, file->GetUndoStack()->GetUndoCount());
    EXPECT_TRUE(driver.receiver.PlainOutput().contains(QStringLiteral("Result = 287454021 [")));
}

} // namespace
