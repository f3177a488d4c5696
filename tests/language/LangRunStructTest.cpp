#include "RCompile.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <gtest/gtest.h>

// Structures, unions and arrays of structures built by running their bodies on bytes.

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray Counting(int size)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; i++)
        bytes[i] = char(i);
    return bytes;
}

using StructCase = GoldenCase;

const char kRec[] = "struct R { uchar a; uchar b; };\n";

const StructCase kStructCases[] = {
    {"OptimisedArrayRunsTheBodyOnce", "struct R { uchar a; uchar b; };\nR r[3];", "0102 0304 0506",
     "r#-1 R start=0 size=6 count=3 -\n"
     "  a#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "  b#-1 uchar start=1 size=1 count=-1 - = 2\n",
     "", 0},
    {"ElementByElementArrayUnderCollapsibleParent", "struct R { uchar a; uchar b; };\nR r[2] <optimize=false>;",
     "0102 0304",
     "r#-1 R start=0 size=4 count=-1 -\n"
     "  r#0 R start=0 size=2 count=-1 -\n"
     "    a#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "    b#-1 uchar start=1 size=1 count=-1 - = 2\n"
     "  r#1 R start=2 size=2 count=-1 -\n"
     "    a#-1 uchar start=2 size=1 count=-1 - = 3\n"
     "    b#-1 uchar start=3 size=1 count=-1 - = 4\n",
     "", 0},
    {"OptimisedArrayPastTheEndIsCut", "struct R { uchar a; uchar b; };\nR r[4];", "0102 0304 05",
     "r#-1 R start=0 size=4 count=2 -\n"
     "  a#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "  b#-1 uchar start=1 size=1 count=-1 - = 2\n",
     "Template passed end of file.", -2},
    {"UnionTakesItsLargestMember", "union U { int64 a; short b; } u; uchar after;", "0100000000000000 09",
     "u#-1 U start=0 size=8 count=-1 -\n"
     "  a#-1 int64 start=0 size=8 count=-1 - = 1\n"
     "  b#-1 short start=0 size=2 count=-1 - = 1\n"
     "after#-1 uchar start=8 size=1 count=-1 - = 9\n",
     "", 0},
    {"EmptyStructureWarns", "struct E { local int unused; } e; uchar x;", "05",
     "e#-1 E start=0 size=0 count=-1 -\n"
     "  unused#-1 int start=0 size=0 count=-1 L = 0\n"
     "x#-1 uchar start=0 size=1 count=-1 - = 5\n",
     "Empty structure.", 0},
    {"StructureEndingBeforeItsStart", "uchar pad; struct B { uchar a; FSeek(0); } b;", "01 02",
     "pad#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "b#-1 B start=1 size=0 count=-1 -\n"
     "  a#-1 uchar start=1 size=1 count=-1 - = 2\n",
     "Invalid structure. Ending position was in front of starting position.", -2},
    {"StructParametersBindAsLocals", "struct P (int n) { uchar v[n]; };\nP p(3); uchar after;", "01 02 03 04",
     "p#-1 P start=0 size=3 count=-1 -\n"
     "  v#-1 uchar start=0 size=3 count=3 - = \"\\x01\\x02\\x03\"\n"
     "after#-1 uchar start=3 size=1 count=-1 - = 4\n",
     "", 0},
    {"TypedefNamesAStructure", "typedef struct { uchar a; } T;\nT t; T u;", "05 06",
     "t#-1 T start=0 size=1 count=-1 -\n"
     "  a#-1 uchar start=0 size=1 count=-1 - = 5\n"
     "u#-1 T start=1 size=1 count=-1 -\n"
     "  a#-1 uchar start=1 size=1 count=-1 - = 6\n",
     "", 0},
    {"NestedStructureInAUnion", "union U { struct P { uchar x; uchar y; } p; uchar b; } u; uchar after;", "01 02 03",
     "u#-1 U start=0 size=2 count=-1 -\n"
     "  p#-1 P start=0 size=2 count=-1 -\n"
     "    x#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "    y#-1 uchar start=1 size=1 count=-1 - = 2\n"
     "  b#-1 uchar start=0 size=1 count=-1 - = 1\n"
     "after#-1 uchar start=2 size=1 count=-1 - = 3\n",
     "", 0},
    {"ArrayOfZeroLengthInsideStruct", "struct Z { uchar n; uchar data[n]; } z[2] <optimize=false>;", "00 01 07",
     "z#-1 Z start=0 size=3 count=-1 -\n"
     "  z#0 Z start=0 size=1 count=-1 -\n"
     "    n#-1 uchar start=0 size=1 count=-1 - = 0\n"
     "  z#1 Z start=1 size=2 count=-1 -\n"
     "    n#-1 uchar start=1 size=1 count=-1 - = 1\n"
     "    data#-1 uchar start=2 size=1 count=1 - = \"\\x07\"\n",
     "Variable 'data' not generated since array size is zero.", 0},
};

class LangRunStructCases : public ::testing::TestWithParam<StructCase>
{
};

TEST_P(LangRunStructCases, DumpAndMessages)
{
    const StructCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(Bytes(c.hex));
    const TemplateRun run = driver.Run(c.source);
    ExpectGoldenRun(driver.compile, run, c.name, c.startResult, c.dump, c.message);
}

INSTANTIATE_TEST_SUITE_P(LangRunStruct, LangRunStructCases, ::testing::ValuesIn(kStructCases),
                         [](const ::testing::TestParamInfo<StructCase>& info) { return std::string(info.param.name); });

RVariable* TopLevel(TemplateTestDriver& driver, int index)
{
    return driver.compile.GetVariable(index);
}

TEST(LangRunStruct, ThousandSimpleStructsAreOneVariable)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(8000));
    const TemplateRun run = driver.Run(QByteArray(kRec) + "struct Q { uint a; uint b; };\nQ q[1000];");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    ASSERT_EQ(driver.compile.GetNumVariables(), 1);
    const RVariable* q = TopLevel(driver, 0);
    EXPECT_EQ(q->count, 1000);
    EXPECT_EQ(q->size, 8000);
    ASSERT_NE(q->children, nullptr);
    EXPECT_EQ(q->children->GetCount(), 2);
    EXPECT_EQ(driver.compile.position, 8000);
}

TEST(LangRunStruct, ThousandUnoptimisedStructsAreDuplicates)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(2000));
    const TemplateRun run = driver.Run(QByteArray(kRec) + "R r[1000] <optimize=false>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    ASSERT_EQ(driver.compile.GetNumVariables(), 1);
    const RVariable* parent = TopLevel(driver, 0);
    EXPECT_TRUE(parent->flags & FLAG_COLLAPSIBLE);
    EXPECT_EQ(parent->size, 2000);
    ASSERT_NE(parent->children, nullptr);
    ASSERT_EQ(parent->children->GetCount(), 1000);
    const auto* last = static_cast<const RVariable*>(parent->children->Get(999));
    EXPECT_EQ(last->duplicate, 999);
    EXPECT_EQ(last->start, 1998);
    EXPECT_EQ(last->parent, nullptr) << "elements keep the real enclosing structure";
    // The name look-up reaches the elements through the parent.
    EXPECT_EQ(driver.compile.FindVariable(driver.compile.variables.get(), "r", 500)->start, 1000);
    EXPECT_EQ(driver.compile.FindVariable(driver.compile.variables.get(), "r", -1), last);
}

// A data-dependent body is still optimised, with the warning and the question; optimize=true silences both.
TEST(LangRunStruct, DataDependentBodyWarnsUnlessOptimizeTrue)
{
    const bool savedWarnings = gSettings->showCompileWarnings;
    gSettings->showCompileWarnings = true;
    const char* body = "struct S { uchar t; if (t) uchar v; };\n";
    struct
    {
        const char* declaration;
        bool warned;
    } cases[] = {{"S s[2];", true}, {"S s[2] <optimize=true>;", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        TemplateTestDriver driver;
        driver.SetData(Bytes("0102 0102"));
        const TemplateRun run = driver.Run(QByteArray(body) + c.declaration);
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        ASSERT_EQ(driver.compile.GetNumVariables(), 1);
        EXPECT_EQ(TopLevel(driver, 0)->size, 4);
        EXPECT_EQ(run.output.contains("Optimizing array of structures may cause incorrect results."), c.warned)
            << run.output.toStdString();
        EXPECT_EQ(driver.receiver.questions.size(), c.warned ? 1 : 0);
    }
    gSettings->showCompileWarnings = savedWarnings;
}

TEST(LangRunStruct, MemberOutsideItsStructureIsDisjoint)
{
    TemplateTestDriver driver;
    driver.SetData(Bytes("01 02 03 04"));
    const TemplateRun run = driver.Run("struct D { uchar a; uchar far <pos=3>; } d;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    ASSERT_NE(driver.compile.disjointRanges, nullptr);
    ASSERT_EQ(driver.compile.disjointRanges->GetCount(), 1);
    EXPECT_EQ(driver.compile.disjointRanges->Get(0)->start, 3);
    EXPECT_EQ(DumpVariableTree(driver.compile).toStdString(), "d#-1 D start=0 size=1 count=-1 -\n"
                                                              "  a#-1 uchar start=0 size=1 count=-1 - = 1\n"
                                                              "  far#-1 uchar start=3 size=1 count=-1 - = 4\n");
}

// An on-demand structure advances by its size without running its body; filling it later creates the members.
TEST(LangRunStruct, OnDemandStructureIsFilledLater)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(17));
    const TemplateRun run = driver.Run("local int runs;\nstruct D { runs++; uchar a; uchar b; };\n"
                                       "D d <size=16>; uchar after;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(DumpVariableTree(driver.compile).toStdString(), "runs#-1 int start=0 size=0 count=-1 L = 0\n"
                                                              "d#-1 D start=0 size=16 count=-1 -\n"
                                                              "after#-1 uchar start=16 size=1 count=-1 - = 16\n");
    RVariable* d = driver.compile.GetVariable(1);
    ASSERT_EQ(driver.compile.ExecuteVariable(d, driver.Document(), 0), 0);
    // Filled with the size check, the structure measures what its body covered.
    EXPECT_EQ(DumpVariableTree(driver.compile).toStdString(), "runs#-1 int start=0 size=0 count=-1 L = 1\n"
                                                              "d#-1 D start=0 size=2 count=-1 -\n"
                                                              "  a#-1 uchar start=0 size=1 count=-1 - = 0\n"
                                                              "  b#-1 uchar start=1 size=1 count=-1 - = 1\n"
                                                              "after#-1 uchar start=16 size=1 count=-1 - = 16\n");
}

TEST(LangRunStruct, ReadingAMemberFillsTheStructure)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(16));
    const TemplateRun run = driver.Run("struct D { uchar a; uchar b; };\nD d <size=16>;\nlocal int v = d.b;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const RVariable* d = driver.compile.GetVariable(0);
    ASSERT_NE(d->children, nullptr);
    EXPECT_EQ(d->children->GetCount(), 2);
    EXPECT_EQ(DumpVariableTree(driver.compile).split('\n').value(3).toStdString(),
              "v#-1 int start=0 size=0 count=-1 L = 1");
}

TEST(LangRunStruct, SizeFunctionMustReturnAnInteger)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(16));
    const TemplateRun run = driver.Run("struct D { uchar a; };\nstring GetSize(D &d) { return \"x\"; }\n"
                                       "D d <size=GetSize>;");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Size function 'GetSize' should return an int64.")) << run.output.toStdString();
}

} // namespace

namespace {

// The arguments of an on-demand structure are kept until it is filled, and bind its parameters then.
TEST(LangRunStruct, OnDemandStructureKeepsItsArguments)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(8));
    const TemplateRun run = driver.Run("struct P (int n) { uchar v[n]; };\nP p(3) <size=8>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* p = driver.compile.GetVariable(0);
    ASSERT_EQ(driver.compile.ExecuteVariable(p, driver.Document(), 0), 0)
        << driver.receiver.PlainOutput().toStdString();
    EXPECT_EQ(DumpVariableTree(driver.compile).toStdString(),
              "p#-1 P start=0 size=3 count=-1 -\n"
              "  v#-1 uchar start=0 size=3 count=3 - = \"\\x00\\x01\\x02\"\n");
}

} // namespace

namespace {

// Elements sit under the collapsible parent but name the real enclosing structure as their parent, also while
// their bodies run.
TEST(LangRunStruct, ElementsBelongToTheEnclosingStructure)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(4));
    const TemplateRun run = driver.Run(QByteArray(kRec) + "struct O { R r[2] <optimize=false>; } o;\n"
                                                          "local int seen = exists(o.r[1].b);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const RVariable* o = driver.compile.GetVariable(0);
    ASSERT_NE(o->children, nullptr);
    const auto* collapsible = static_cast<const RVariable*>(o->children->Get(0));
    ASSERT_TRUE(collapsible->flags & FLAG_COLLAPSIBLE);
    ASSERT_EQ(collapsible->children->GetCount(), 2);
    for (int i = 0; i < 2; i++) {
        const auto* element = static_cast<const RVariable*>(collapsible->children->Get(i));
        EXPECT_EQ(element->parent, o);
        EXPECT_EQ(driver.compile.FindCollapsibleParent(element), collapsible);
    }
    EXPECT_EQ(o->size, 4);
    const RVariable* seen = driver.compile.GetVariable(1);
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(seen->value, nullptr);
    EXPECT_EQ(seen->value->data.i, 1) << "an element's member is reached through the collapsible parent";
}

} // namespace
