#include "RMemberList.h"
#include "RVariable.h"
#include "RVariablePool.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

// Integer expressions over locals and constants take a shorter way through the interpreter than the general one.
// Each case computes one expression both ways: as written (the short way) and with a leaf cast to its own type,
// which sends it the general way. Both must give the same value and type (read back through an int64, which keeps
// the sign and width of what it is given) or the same error.

namespace {

struct FastPathCase
{
    const char* name;
    const char* declarations;
    const char* fast;     // locals and integer constants only
    const char* slow;     // the same with a cast, which the short way does not take
    const char* expected; // the int64 both give, or the error both end with
};

void PrintTo(const FastPathCase& c, std::ostream* os)
{
    *os << c.name;
}

const FastPathCase kFastPathCases[] = {
    {"IntAdditionWraps", "local int a = 0x7FFFFFFF; local int b = 1;", "a + b", "a + (int)b", "-2147483648"},
    {"Int64MultiplicationWraps", "local int64 a = 0x4000000000000000; local int64 b = 4;", "a * b", "a * (int64)b",
     "0"},
    {"UintSubtractionWraps", "local uint a = 0; local uint b = 1;", "a - b", "a - (uint)b", "4294967295"},
    {"UcharSumWidensToTheWiderType", "local uchar a = 200; local int b = 100;", "a + b", "a + (int)b", "300"},
    {"SignedAndUnsignedMixToUnsigned", "local int a = -1; local uint b = 1;", "a + b", "a + (uint)b", "0"},
    {"NegativeCompareWithUnsigned", "local int a = -1; local uint b = 1;", "a < b", "a < (uint)b", "1"},
    {"Int64CompareWithUint64", "local int64 a = -1; local uint64 b = 1;", "a > b", "a > (uint64)b", "0"},
    {"ComparisonsOfEqualValues", "local int a = 5; local int64 b = 5;", "(a <= b) * 100 + (a >= b) * 10 + (a != b)",
     "(a <= (int64)b) * 100 + (a >= (int64)b) * 10 + (a != (int64)b)", "110"},
    {"SignedDivisionTruncatesTowardZero", "local int a = -7; local int b = 2;", "a / b * 100 + a % b",
     "a / (int)b * 100 + a % (int)b", "-301"},
    {"SmallestDividedByMinusOne", "local int64 a = -9223372036854775807 - 1; local int64 b = -1;", "a / b",
     "a / (int64)b", "-9223372036854775808"},
    {"DivisionBySignedAndUnsignedStaysSigned", "local int a = -8; local uint b = 2;", "a / b", "a / (uint)b", "-4"},
    {"RemainderTakesTheDivisionType", "local int a = 1000; local uchar b = 7;", "a % b", "a % (uchar)b", "6"},
    {"ShiftsKeepTheLeftType", "local uchar a = 0x81; local int b = 1;", "(a << b) + (a >> b)",
     "(a << (int)b) + (a >> (int)b)", "66"},
    {"ArithmeticShiftOfNegative", "local int a = -16; local int b = 2;", "a >> b", "a >> (int)b", "-4"},
    {"BitwiseOperators", "local uint a = 0xF0F0; local ushort b = 0x0FF0;", "(a & b) ^ (a | b)",
     "(a & (ushort)b) ^ (a | (ushort)b)", "65280"},
    {"ComplementOfUnsigned", "local uint a = 0;", "~a", "~(uint)a", "4294967295"},
    {"NegationMakesUnsignedSigned", "local uint a = 5;", "-a", "-(uint)a", "-5"},
    {"NotAndLogicalOperators", "local int a = 0; local int b = 7;", "!a * 100 + (a || b) * 10 + (a && b)",
     "!(int)a * 100 + ((int)a || b) * 10 + ((int)a && b)", "110"},
    {"ShortCircuitSkipsADivisionByZero", "local int a = 0; local int z = 0;", "(a && 1 / z) + (1 || 1 / z)",
     "((int)a && 1 / (int)z) + (1 || 1 / (int)z)", "1"},
    {"ConstantsOnly", "", "(3 * 7 - 1) % 6 << 2", "((int)3 * 7 - 1) % 6 << 2", "8"},
    {"Int64LoopShape", "local int64 i = 1000001;", "(i * 3) ^ (i >> 2)", "((int64)i * 3) ^ ((int64)i >> 2)", "3020371"},
    {"DivisionByZero", "local int a = 1; local int b = 0;", "a / b", "a / (int)b", "Division by zero."},
    {"RemainderByZero", "local int64 a = 1; local uchar b = 0;", "a % b", "a % (uchar)b", "Division by zero."},
};

class FastPathAgrees : public ::testing::TestWithParam<FastPathCase>
{
protected:
    // What a run of the declarations and the expression printed, or the error it ended with.
    std::string Evaluate(const char* expression)
    {
        const FastPathCase& c = GetParam();
        TemplateTestDriver driver;
        TemplateRunOptions options;
        options.isScript = 1;
        // Twice, so that the second evaluation finds its locals remembered, as a loop does.
        const QByteArray source = QByteArray(c.declarations) + "\nlocal int64 r; local int k;\n" +
                                  "for (k = 0; k < 2; k++) r = " + expression + ";\nPrintf(\"=%Ld\\n\", r);";
        const TemplateRun run = driver.Run(source, options);
        EXPECT_EQ(0, run.compileResult) << run.output.toStdString();
        return run.output.trimmed().toStdString();
    }
};

TEST_P(FastPathAgrees, WithTheGeneralEvaluation)
{
    const FastPathCase& c = GetParam();
    const std::string fast = Evaluate(c.fast);
    const std::string slow = Evaluate(c.slow);
    EXPECT_EQ(slow, fast);
    if (fast.rfind("=", 0) == 0)
        EXPECT_EQ("=" + std::string(c.expected), fast);
    else
        EXPECT_NE(fast.find(std::string("ERROR Line 3: ") + c.expected), std::string::npos) << fast;
}

INSTANTIATE_TEST_SUITE_P(LangFastPath, FastPathAgrees, ::testing::ValuesIn(kFastPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangFastPath, LocalsChangedInTheLoopAreReadAfresh)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    // Locals that change on every pass, one of them wrapping, next to a call the short way leaves to the general
    // one: each pass reads them as they are now.
    const TemplateRun run = driver.Run("int64 Twice(int64 v) { return v + v; }\n"
                                       "local int64 i, s = 0; local uchar c = 250;\n"
                                       "for (i = 0; i < 10; i++) { c = c + 1; s += Twice(i) + c * 2 - (i < 5); }\n"
                                       "Printf(\"=%Ld\\n\", s);",
                                       options);
    ASSERT_EQ(0, run.startResult) << run.output.toStdString();
    // c runs 251..255 then wraps to 0..4: sum of 2c is 2 * (1265 + 10); Twice gives 90; five passes subtract 1.
    EXPECT_EQ(QStringLiteral("=2635"), run.output.trimmed());
}

// A look-up remembered from one pass of a loop stays right when a later declaration gives its name to another
// variable, in whichever list: from then on the name finds the newer one. Declarations of other names keep it.
struct RememberedLookUpCase
{
    const char* name;
    const char* source; // over the bytes 10, 20, 30, 40
    const char* expected;
};

void PrintTo(const RememberedLookUpCase& c, std::ostream* os)
{
    *os << c.name;
}

const RememberedLookUpCase kRememberedLookUpCases[] = {
    {"TheNewestDuplicateAtOnce", "local int i; for (i = 0; i < 3; i++) { uchar b; Printf(\"%d \", b); }", "10 20 30"},
    {"OtherDeclarationsKeepTheName",
     "local int t = 0; local int i; for (i = 0; i < 3; i++) { uchar b; t += b; Printf(\"%d \", t); }", "10 30 60"},
    {"AMemberShadowsAnOuterLocal",
     "local int x = 1;\n"
     "struct S { uchar z; local int k;\n"
     "  for (k = 0; k < 2; k++) { Printf(\"%d \", x); if (k == 0) { local int x = 5; } } };\n"
     "S s;",
     "1 5"},
    {"AnIntegerExpressionSeesTheShadowingMember",
     "local int a = 1, b = 2;\n"
     "struct S { uchar z; local int k, r;\n"
     "  for (k = 0; k < 2; k++) { r = a + b; Printf(\"%d \", r); if (k == 0) { local int a = 100; } } };\n"
     "S s;",
     "3 102"},
    {"AnIndexedNameFindsTheShadowingString",
     "local string t = \"AB\";\n"
     "struct S { uchar z; local int k;\n"
     "  for (k = 0; k < 2; k++) { Printf(\"%c \", t[1]); if (k == 0) { local string t = \"XY\"; } } };\n"
     "S s;",
     "B Y"},
    {"AnElementMemberAfterItsArrayIsShadowed",
     "struct P { uchar v; };\n"
     "P p[3];\n"
     "struct S { uchar z; local int k;\n"
     "  for (k = 0; k < 2; k++) { Printf(\"%d \", p[1].v); if (k == 0) { FSeek(1); P p[3]; } } };\n"
     "FSeek(0); S s;",
     "20 30"},
    // Outside every structure a name is never a member, so records whose member has its name leave it alone.
    {"ALocalNamedAsTheMemberOfEachRecord",
     "struct R { uchar size; };\n"
     "local int size = 0; local int i;\n"
     "for (i = 0; i < 3; i++) { R r; size = size + r.size; Printf(\"%d \", size); }",
     "10 30 60"},
    {"AFunctionsLocalNamedAsTheMemberOfEachRecord",
     "struct R { uchar n; };\n"
     "int Sum(int k) { local int n = 0; local int j;\n"
     "  for (j = 0; j < k; j++) { R r; n += r.n * 2; Printf(\"%d \", n); } return n; }\n"
     "Sum(3);",
     "20 60 120"},
    // An assignment between strings is no integer program; once integers take both names over, it is one.
    {"AStringAssignmentWhoseNamesIntegersTakeOver",
     "local string v = \"a\", w = \"b\";\n"
     "struct S { uchar z; local int k;\n"
     "  for (k = 0; k < 3; k++) { v += w;\n"
     "    if (k == 0) { Printf(\"%s \", v); local int v = 5, w = 1; } else Printf(\"%d \", v); } };\n"
     "S s;",
     "ab 6 7"},
    // Inside a structure a member declared later takes the name over from the outer local.
    {"AMemberDeclaredAfterAnOuterLocalOfItsName",
     "local int v = 7;\n"
     "struct S { local int k;\n"
     "  for (k = 0; k < 2; k++) { Printf(\"%d \", v + 1); if (k == 0) { uchar v; } } };\n"
     "S s;",
     "8 11"},
};

class RememberedLookUp : public ::testing::TestWithParam<RememberedLookUpCase>
{
};

TEST_P(RememberedLookUp, FindsTheVariableTheNameHasNow)
{
    const RememberedLookUpCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(QByteArray("\x0A\x14\x1E\x28", 4));
    const TemplateRun run = driver.Run(c.source);
    ASSERT_EQ(0, run.startResult) << run.output.toStdString();
    EXPECT_EQ(QString::fromLatin1(c.expected), run.output.trimmed());
}

INSTANTIATE_TEST_SUITE_P(LangFastPath, RememberedLookUp, ::testing::ValuesIn(kRememberedLookUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pool behind the variables and values of a run.
TEST(LangFastPath, PoolReusesFreedBlocksFromAnyThread)
{
    RVariablePool* pool = RVariablePool::Create(40);
    {
        const RVariablePool::Scope scope(RVariablePool::kValues, pool);
        std::vector<void*> blocks;
        for (int i = 0; i < 5000; ++i)
            blocks.push_back(RVariablePool::Allocate(RVariablePool::kValues, 40));
        // Too large for the blocks, or of the other kind: from the heap.
        void* large = RVariablePool::Allocate(RVariablePool::kValues, 41);
        void* other = RVariablePool::Allocate(RVariablePool::kVariables, 40);
        EXPECT_EQ(5000, pool->BlocksInUse());
        RVariablePool::Free(large);
        RVariablePool::Free(other);
        EXPECT_EQ(5000, pool->BlocksInUse());
        const Rint64 chunks = pool->ChunkCount();
        EXPECT_GT(chunks, 1);

        void* last = blocks.back();
        RVariablePool::Free(last);
        EXPECT_EQ(last, RVariablePool::Allocate(RVariablePool::kValues, 40));

        // Freed on another thread, as the results may be; the next run takes the same blocks again, in the order
        // of the first run (front to back through the chunks), not in the reverse order of freeing.
        const std::vector<void*> first = blocks;
        std::thread([&blocks] {
            for (void* block : blocks)
                RVariablePool::Free(block);
        }).join();
        EXPECT_EQ(0, pool->BlocksInUse());
        for (void*& block : blocks)
            block = RVariablePool::Allocate(RVariablePool::kValues, 40);
        EXPECT_EQ(first, blocks);
        EXPECT_EQ(chunks, pool->ChunkCount());
        for (void* block : blocks)
            RVariablePool::Free(block);
    }
    pool->Abandon();
}

TEST(LangFastPath, AnAbandonedPoolLastsUntilItsLastBlockIsFreed)
{
    RVariablePool* pool = RVariablePool::Create(16);
    void* block = nullptr;
    {
        const RVariablePool::Scope scope(RVariablePool::kVariables, pool);
        block = RVariablePool::Allocate(RVariablePool::kVariables, 16);
    }
    pool->Abandon();
    // Still usable: the owner went, the block did not (the address sanitizer sees a use after free otherwise).
    static_cast<char*>(block)[15] = 1;
    RVariablePool::Free(block);
}

// A structure's member list holds the members of a small structure inside itself (one allocation per record
// instead of two) and moves them to an array of its own beyond that, in order and found by name.
TEST(LangFastPath, MemberListsHoldAFewMembersInsideThemselves)
{
    static const char* const kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Members are added under their own names.
    std::vector<std::unique_ptr<RVariable>> owned;
    std::vector<RVariable*> items;
    for (const char* name : kNames) {
        owned.push_back(std::make_unique<RVariable>());
        owned.back()->name = name;
        items.push_back(owned.back().get());
    }
    auto list = std::make_unique<RMemberList>();
    list->SetCapacity(4); // as for a structure type of four members
    EXPECT_TRUE(list->HoldsMembersInline());
    EXPECT_EQ(list->GetCapacity(), RMemberList::InlineMembers);
    for (int i = 0; i < RMemberList::InlineMembers; ++i)
        list->Add(kNames[i], items[size_t(i)], false);
    EXPECT_TRUE(list->HoldsMembersInline());
    list->Add(kNames[8], items[8], false);
    list->Add(kNames[9], items[9], false);
    EXPECT_FALSE(list->HoldsMembersInline());
    ASSERT_EQ(list->GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list->Get(i), items[size_t(i)]) << i;
        EXPECT_EQ(list->Find(kNames[i]), items[size_t(i)]) << kNames[i];
    }
    EXPECT_EQ(list->Remove("e", 4), 1);
    EXPECT_EQ(list->Get(4), items[5]);

    list->Clear();
    list->Add("a", items[0], false);
    EXPECT_TRUE(list->HoldsMembersInline());
    EXPECT_EQ(list->Find("a"), items[0]);
}

// Members past the inline ones, in structures whose member count differs from one record to the next.
TEST(LangFastPath, StructuresGrowPastTheMembersTheyHoldInside)
{
    TemplateTestDriver driver;
    QByteArray bytes;
    for (int i = 0; i < 64; ++i)
        bytes.append(char(i));
    driver.SetData(bytes);
    // Records of 1, 10 and 19 bytes at 0, 1 and 11, each byte a member of its own (plus the local i).
    const TemplateRun run = driver.Run("local int n;\n"
                                       "struct GROWS { local int i; for (i = 0; i < n; i++) uchar b; };\n"
                                       "for (n = 1; n <= 19; n += 9) GROWS g;\n"
                                       "Printf(\"=%d %d %d %d\\n\", g[0].b[0], g[1].b[9], g[2].b[8], g[2].b[18]);");
    ASSERT_EQ(0, run.startResult) << run.output.toStdString();
    EXPECT_EQ(QStringLiteral("=0 10 19 29"), run.output.trimmed());
}

} // namespace
