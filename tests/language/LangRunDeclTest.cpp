#include "RCompile.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <gtest/gtest.h>

// Declarations run on bytes: each case is a template, the file bytes in hex, the expected variable tree and the
// texts the output must hold. A run that ends in an error still has the variables made before the error.

namespace {

struct DeclCase
{
    const char* name;
    const char* source;
    const char* hex;
    const char* dump;
    const char* message; // a text the output must hold; empty for a run that writes nothing
    int startResult;
    int isScript = 0;
    int kind = 0;
    int padding = 1;
};

void PrintTo(const DeclCase& c, std::ostream* os)
{
    *os << c.name;
}

const DeclCase kDeclCases[] = {
    // Bitfields of 3, 5 and 30 bits: the first two share a 4-byte unit, the third does not fit the 24 bits left.
    {"BitfieldsShareAPaddedUnit", "uint a:3; uint b:5; uint c:30;", "2D000000 05000000",
     "a#-1 uint start=0 size=4 count=-1 bits=3@0 - = 5\n"
     "b#-1 uint start=0 size=4 count=-1 bits=5@3 - = 5\n"
     "c#-1 uint start=4 size=4 count=-1 bits=30@0 - = 5\n",
     "", 0},
    // Packed: a and b share the first byte; c starts in the next one and spans four.
    {"PackedBitfieldsShareAByte", "uint a:3; uint b:5; uint c:30;", "2D 05000000",
     "a#-1 uint start=0 size=1 count=-1 bits=3@0 - = 5\n"
     "b#-1 uint start=0 size=1 count=-1 bits=5@3 - = 5\n"
     "c#-1 uint start=1 size=4 count=-1 bits=30@0 - = 5\n",
     "", 0, 0, 0, 0},
    {"FullWidthBitfieldIsAnOrdinaryInt", "int x:32; uchar y;", "FFFFFFFF 07",
     "x#-1 int start=0 size=4 count=-1 - = -1\n"
     "y#-1 uchar start=4 size=1 count=-1 - = 7\n",
     "", 0},
    {"PackedThreeBitStructHasSizeOne", "struct S { uint a:3; } s; uchar after;", "05 09",
     "s#-1 S start=0 size=1 count=-1 -\n"
     "  a#-1 uint start=0 size=1 count=-1 bits=3@0 - = 5\n"
     "after#-1 uchar start=1 size=1 count=-1 - = 9\n",
     "", 0, 0, 0, 0},
    // The unnamed field takes bits 3-7 of the unit without a variable; c continues the unit at bit 8.
    {"UnnamedBitfieldOnlyAdvances", "uint a:3; uint :5; uint c:8;", "07AB0000",
     "a#-1 uint start=0 size=4 count=-1 bits=3@0 - = 7\n"
     "c#-1 uint start=0 size=4 count=-1 bits=8@8 - = 171\n",
     "", 0},
    {"BigEndianBytesAreFlagged", "BigEndian(); ushort v; LittleEndian(); ushort w;", "0102 0102",
     "v#-1 ushort start=0 size=2 count=-1 B = 258\n"
     "w#-1 ushort start=2 size=2 count=-1 - = 513\n",
     "", 0},
    {"SameNameScalarsBecomeDuplicates", "int x; int x; local int y = x[1];", "01000000 02000000",
     "x#0 int start=0 size=4 count=-1 - = 1\n"
     "x#1 int start=4 size=4 count=-1 - = 2\n"
     "y#-1 int start=0 size=0 count=-1 L = 2\n",
     "", 0},
    {"SameNameArraysAreRefused", "int a[1]; int a[1];", "01000000 02000000",
     "a#-1 int start=0 size=4 count=1 - = [1]\n", "Duplicate array not allowed (place the array inside of a struct).",
     -2},
    {"VariableEndingAtTheFileEndIsAccepted", "int x;", "01000000", "x#-1 int start=0 size=4 count=-1 - = 1\n", "", 0},
    {"OneByteMorePassesTheEnd", "int x;\nuchar y;", "01000000", "x#-1 int start=0 size=4 count=-1 - = 1\n",
     "Template passed end of file at variable 'y'.", -2},
    // An inspector run quietly gives the variable no bytes.
    {"InspectorVariablePastTheEndGetsSizeZero", "int x; int y[2];", "01000000",
     "x#-1 int start=0 size=4 count=-1 - = 1\n"
     "y#-1 int start=4 size=0 count=0 -\n",
     "", 0, 0, 2},
    {"ZeroSizeArrayIsSkipped", "local int n = 0; int a[n], b;", "01000000",
     "n#-1 int start=0 size=0 count=-1 L = 0\n"
     "b#-1 int start=0 size=4 count=-1 - = 1\n",
     "Variable 'a' not generated since array size is zero.", 0},
    {"InitialisedTemplateVariableIsRefused", "int x = 1;", "01000000", "x#-1 int start=0 size=4 count=-1 - = 1\n",
     "Assignment to template variable not allowed. Declare variable with 'local' keyword, or use a script instead.",
     -2},
    {"InitialisedScriptVariableIsLocal", "int x = 1;", "", "x#-1 int start=0 size=0 count=-1 L = 1\n", "", 0, 1},
    {"ForInitialisationRunsAgainInAnOuterLoop",
     "local int j, s; for (j = 0; j < 2; j++) for (local int k = 0; k < 3; k++) s++;", "",
     "j#-1 int start=0 size=0 count=-1 L = 2\n"
     "s#-1 int start=0 size=0 count=-1 L = 6\n"
     "k#-1 int start=0 size=0 count=-1 L = 3\n",
     "", 0},
    {"LocalInLoopBodyIsDeclaredTwice", "local int n; while (n < 2) { local int v; n++; }", "",
     "n#-1 int start=0 size=0 count=-1 L = 1\n"
     "v#-1 int start=0 size=0 count=-1 L = 0\n",
     "Variable 'v' has already been declared.", -2},
    {"InitialiserListLeavesZeros", "local int a[4] = {7, 8};", "", "a#-1 int start=0 size=0 count=4 L = [7,8,0,0]\n",
     "", 0},
    {"TooManyInitialisers", "local int a[2] = {1, 2, 3};", "", "a#-1 int start=0 size=0 count=2 L = [0,0]\n",
     "Too many initializers in array.", -2},
    {"OpenStringMeasuresToItsTerminator", "char s[]; uchar after;", "41 42 00 07",
     "s#-1 char start=0 size=3 count=3 - = \"AB\\x00\"\n"
     "after#-1 uchar start=3 size=1 count=-1 - = 7\n",
     "", 0},
    {"StringTypeMeasuresToItsTerminator", "string s; uchar after;", "41 00 07",
     "s#-1 string start=0 size=2 count=2 - = \"A\\x00\"\n"
     "after#-1 uchar start=2 size=1 count=-1 - = 7\n",
     "", 0},
    {"WideStringMeasuresInUnits", "wstring w; uchar after;", "4100 4200 0000 07",
     "w#-1 wstring start=0 size=6 count=3 - = [65,66,0]\n"
     "after#-1 uchar start=6 size=1 count=-1 - = 7\n",
     "", 0},
    {"OpenArrayOfIntsIsRefused", "int a[];", "00000000", "", "Invalid array size in declaration.", -2},
    {"SizeofOfSimpleStructType", "struct P { int a; short b; }; local int64 n = sizeof(P);", "",
     "n#-1 int64 start=0 size=0 count=-1 L = 6\n", "", 0},
    {"SizeofOfDataDependentStructType", "struct S { uchar a; if (a) uchar b; }; local int64 n = sizeof(S);", "01 02",
     "n#-1 int64 start=0 size=0 count=-1 L = 0\n", "Cannot compute sizeof this struct or union until it is declared.",
     -2},
    {"SizeofOfADeclaredVariable", "struct S { uchar a; if (a) uchar b; } s; local int64 n = sizeof(s);", "01 02",
     "s#-1 S start=0 size=2 count=-1 -\n"
     "  a#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "  b#-1 uchar start=1 size=1 count=-1 - = 2\n"
     "n#-1 int64 start=0 size=0 count=-1 L = 2\n",
     "", 0},
    {"LocalOpcodeIsRefused", "local Opcode o;", "", "", "Local opcodes not currently supported.", -2},
    {"BitfieldInScriptIsRefused", "int a:3;", "", "", "Bitfield not allowed in script.", -2, 1},
    {"ScriptStructureNeedsLocal", "struct S { int a; }; S s;", "", "",
     "Structs must be declared with 'local' keyword in a script", -2, 1},
    {"LocalStructureInAScript", "struct S { int a; }; local S s; s.a = 5;", "",
     "s#-1 S start=0 size=0 count=-1 L\n"
     "  a#-1 int start=0 size=0 count=-1 L = 5\n",
     "", 0, 1},
    {"BitfieldWiderThanItsUnit", "uchar a:9;", "0000", "", "Bitfield size is too large.", -2},
    {"BitfieldOnLocal", "local int a:3;", "", "", "Bitfield not allowed on local or const variable.", -2},
    {"BitfieldOnStructure", "struct S { uchar a; } s:3;", "00", "", "Bitfield not allowed on structure.", -2},
    {"NegativeArraySize", "local int n = -1; int a[n];", "", "n#-1 int start=0 size=0 count=-1 L = -1\n",
     "Invalid array size in declaration.", -2},
};

class LangRunDeclCases : public ::testing::TestWithParam<DeclCase>
{
};

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

TemplateRun RunCase(TemplateTestDriver& driver, const DeclCase& c)
{
    driver.SetData(Bytes(c.hex));
    TemplateRunOptions options;
    options.isScript = c.isScript;
    options.kind = c.kind;
    options.run = false;
    TemplateRun run = driver.Run(c.source, options);
    if (run.compileResult == 0) {
        driver.compile.bitfieldPadding = c.padding;
        run.started = true;
        run.startResult = driver.compile.Start();
        run.output = driver.receiver.PlainOutput();
    }
    return run;
}

TEST_P(LangRunDeclCases, DumpAndMessages)
{
    const DeclCase& c = GetParam();
    TemplateTestDriver driver;
    const TemplateRun run = RunCase(driver, c);
    ExpectGoldenRun(driver.compile, run, c.name, c.startResult, c.dump, c.message);
}

INSTANTIATE_TEST_SUITE_P(LangRunDecl, LangRunDeclCases, ::testing::ValuesIn(kDeclCases),
                         [](const ::testing::TestParamInfo<DeclCase>& info) { return std::string(info.param.name); });

// The error names the line of the variable that passed the end.
TEST(LangRunDecl, EndOfFileErrorIsReportedAtTheVariablesLine)
{
    TemplateTestDriver driver;
    driver.SetData(Bytes("01000000"));
    const TemplateRun run = driver.Run("int x;\n\nuchar y;\n");
    EXPECT_EQ(run.startResult, -2);
    ASSERT_FALSE(run.errorLines.empty());
    EXPECT_EQ(run.errorLines.back().line, 3);
}

// A position attribute reads elsewhere without moving the read position.
TEST(LangRunDecl, PositionAttributeLeavesTheReadPosition)
{
    TemplateTestDriver driver;
    driver.SetData(Bytes("01 02 03 04"));
    const TemplateRun run = driver.Run("uchar far <pos=3>; uchar next;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(DumpVariableTree(driver.compile).toStdString(), "far#-1 uchar start=3 size=1 count=-1 - = 4\n"
                                                              "next#-1 uchar start=0 size=1 count=-1 - = 1\n");
}

} // namespace

namespace {

// Past a million file variables the run asks once whether to go on; Cancel ends it at the next progress check.
TEST(LangRunDecl, ManyVariablesAskOnce)
{
    struct
    {
        int button;
        int startResult;
        int created;
    } cases[] = {{0, 0, 3}, {1, -2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TemplateTestDriver driver;
        driver.SetData(QByteArray(3, '\1'));
        const int savedShow = gSettings->showCompileWarnings;
        gSettings->showCompileWarnings = 1;
        driver.receiver.answers.push_back({c.button, 0});
        TemplateRunOptions options;
        options.run = false;
        ASSERT_EQ(driver.Run("uchar a; uchar b; uchar c;", options).compileResult, 0);
        driver.compile.variableCount = 1000000;
        EXPECT_EQ(driver.compile.Start(), c.startResult);
        gSettings->showCompileWarnings = savedShow;
        ASSERT_EQ(driver.receiver.questions.size(), 1);
        EXPECT_TRUE(driver.receiver.questions[0].contains("defining a large number of variables"));
        EXPECT_EQ(driver.compile.GetNumVariables(), c.created);
        EXPECT_EQ(driver.compile.variableCount, -1);
        if (RProgress* progress = RProgress::FindProgress())
            progress->cancelState.store(0);
    }
}

} // namespace
