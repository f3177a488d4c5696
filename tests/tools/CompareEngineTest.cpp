#include "CompareTestSupport.h"
#include "RCompareEngine.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>

// The comparison engine: both comparison types over small fixtures, its limits and errors, and an oracle over
// random edits.

namespace {

struct EngineCase
{
    const char* name;
    int type;
    QByteArray a;
    QByteArray b;
    Rint64 startA, sizeA, startB, sizeB;
    Rint64 lookahead, minimum, quick;
    std::vector<RCompareRecord> expected;
};

void PrintTo(const EngineCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Text(const char* text)
{
    return QByteArray(text);
}

// 4000 random bytes with 5 bytes put in at 2000.
QByteArray WithInsert(const QByteArray& a, int at, int count)
{
    QByteArray b = a;
    b.insert(at, QByteArray(count, 'X'));
    return b;
}

const QByteArray kRandom = RandomBytes(4000, 11);
const QByteArray kOther = RandomBytes(4000, 12);
const QByteArray kAlternating = QByteArray("aXbXcXdXeXfX");

const EngineCase kEngineCases[] = {
    {"IdenticalAtLeastMinimumIsOneMatch",
     2,
     Text("0123456789"),
     Text("0123456789"),
     0,
     10,
     0,
     10,
     10000,
     8,
     512,
     {Match(0, 0, 10)}},
    {"IdenticalShorterThanMinimumIsOneDifference",
     2,
     Text("0123"),
     Text("0123"),
     0,
     4,
     0,
     4,
     10000,
     8,
     512,
     {Diff(0, 4, 0, 4)}},
    {"BothEmptyGiveNoRecord", 1, Text("abc"), Text("abc"), 1, 0, 2, 0, 10000, 8, 512, {}},
    {"EmptyAIsOnlyInBAtStartA", 1, Text("abcdef"), Text("abcdef"), 3, 0, 1, 4, 10000, 8, 512, {OnlyB(3, 1, 4)}},
    {"EmptyBIsOnlyInA", 2, Text("abcdef"), Text("abcdef"), 1, 4, 5, 0, 10000, 8, 512, {OnlyA(1, 4, 5)}},
    {"SimpleRangesKeepTheirStarts",
     2,
     Text("xx0123456789"),
     Text("0123456789ab"),
     2,
     10,
     0,
     12,
     10000,
     8,
     512,
     {Match(2, 0, 10), OnlyB(12, 10, 2)}},
    {"SimpleTenAndTwelveAgreeing",
     2,
     Text("0123456789"),
     Text("0123456789ab"),
     0,
     10,
     0,
     12,
     10000,
     8,
     512,
     {Match(0, 0, 10), OnlyB(10, 10, 2)}},
    {"SimpleShortEqualRunsJoinTheDifference",
     2,
     Text("aXXXXbXXXXc"),
     Text("zXXXXyXXXXw"),
     0,
     11,
     0,
     11,
     10000,
     8,
     512,
     {Diff(0, 11, 0, 11)}},
    {"SimpleRunsAtMinimumOne",
     2,
     Text("aXXbX"),
     Text("zXXyX"),
     0,
     5,
     0,
     5,
     10000,
     1,
     512,
     {Diff(0, 1, 0, 1), Match(1, 1, 2), Diff(3, 1, 3, 1), Match(4, 4, 1)}},
    {"SynchronizingInsertInTheMiddle",
     1,
     kRandom,
     WithInsert(kRandom, 2000, 5),
     0,
     4000,
     0,
     4005,
     10000,
     8,
     512,
     {Match(0, 0, 2000), OnlyB(2000, 2000, 5), Match(2000, 2005, 2000)}},
    {"SynchronizingRemovalInTheMiddle",
     1,
     WithInsert(kRandom, 1000, 7),
     kRandom,
     0,
     4007,
     0,
     4000,
     10000,
     8,
     512,
     {Match(0, 0, 1000), OnlyA(1000, 7, 1000), Match(1007, 1000, 3000)}},
    {"SynchronizingOneByteMoreAtTheEnd",
     1,
     kRandom,
     kRandom + "Z",
     0,
     4000,
     0,
     4001,
     10000,
     8,
     512,
     {Match(0, 0, 4000), OnlyB(4000, 4000, 1)}},
    {"SynchronizingOneByteMoreAtTheStart",
     1,
     "Z" + kRandom,
     kRandom,
     0,
     4001,
     0,
     4000,
     10000,
     8,
     512,
     {OnlyA(0, 1, 0), Match(1, 0, 4000)}},
    {"SynchronizingUnrelatedThenCommon",
     1,
     kOther.left(300) + kRandom.left(200),
     kRandom.mid(1000, 300) + kRandom.left(200),
     0,
     500,
     0,
     500,
     16,
     8,
     512,
     {Diff(0, 300, 0, 300), Match(300, 300, 200)}},
    {"SynchronizingUnrelatedIsOneDifference",
     1,
     kOther.left(1000),
     kRandom.left(900),
     0,
     1000,
     0,
     900,
     16,
     8,
     512,
     {Diff(0, 1000, 0, 900)}},
    {"SynchronizingRanges", 1, kRandom, kRandom, 100, 50, 200, 60, 10000, 8, 512, {Diff(100, 50, 200, 60)}},
    {"SynchronizingIdenticalQuick", 1, kRandom, kRandom, 0, 4000, 0, 4000, 10000, 8, 16, {Match(0, 0, 4000)}},
};

class CompareEngineCases : public CompareFixture, public ::testing::WithParamInterface<EngineCase>
{
};

} // namespace

TEST_P(CompareEngineCases, GiveTheRecords)
{
    const EngineCase& c = GetParam();
    RCompare compare;
    ASSERT_EQ(0, compare.CompareFiles(c.type, Open(c.a), Open(c.b), c.startA, c.sizeA, c.startB, c.sizeB, c.lookahead,
                                      c.minimum, c.quick, 0, 0));
    EXPECT_EQ(c.expected, compare.GetRecords());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

INSTANTIATE_TEST_SUITE_P(CompareEngine, CompareEngineCases, ::testing::ValuesIn(kEngineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) { return info.param.name; });

using CompareEngine = CompareFixture;

TEST_F(CompareEngine, UnrelatedRangesGiveUpHalfALookAheadAtATime)
{
    // The record limit shows the steps: each fallback step adds to the one difference, so a limit of one record
    // still holds all of it, and the common tail after it needs a second record.
    const QByteArray a = kOther.left(1000) + kRandom.left(500);
    const QByteArray b = kRandom.mid(2000, 1000) + kRandom.left(500);
    RCompare compare;
    EXPECT_EQ(-2, Compare(compare, 1, a, b, 100, 8, 512, 1));
    ASSERT_EQ(1, compare.GetNumRecords());
    const RCompareRecord& first = compare.GetRecords()[0];
    EXPECT_EQ(RCompareRecord::kDifference, first.kind);
    // Whole steps of 50 bytes a side reached the common tail.
    EXPECT_EQ(0, first.sizeA % 50);
    EXPECT_GE(first.sizeA, 950);
    EXPECT_LE(first.sizeA, 1000);
}

TEST_F(CompareEngine, QuickMatchOfZeroIsOff)
{
    const QByteArray a = RandomBytes(20000, 3);
    const QByteArray b = RandomEdits(a, 20, 4);
    RCompare off;
    RCompare zero;
    ASSERT_EQ(0, Compare(off, 1, a, b, 10000, 8, 1048576));
    ASSERT_EQ(0, Compare(zero, 1, a, b, 10000, 8, 0));
    EXPECT_EQ(off.GetRecords(), zero.GetRecords());
}

TEST_F(CompareEngine, RecordLimitKeepsExactlyTheLimit)
{
    for (int type : {1, 2}) {
        RCompare compare;
        EXPECT_EQ(-2, Compare(compare, type, kAlternating, "a-b-c-d-e-f-", 10000, 1, 512, 3)) << type;
        EXPECT_EQ(3, compare.GetNumRecords()) << type;
    }
    // Only the low 32 bits of the limit count.
    RCompare wide;
    EXPECT_EQ(-2, Compare(wide, 2, kAlternating, "a-b-c-d-e-f-", 10000, 1, 512, (Rint64(1) << 32) + 2));
    EXPECT_EQ(2, wide.GetNumRecords());
}

TEST_F(CompareEngine, ImproperLimitsFailBeforeReading)
{
    const struct
    {
        const char* what;
        Rint64 startA, sizeA, startB, sizeB;
    } cases[] = {
        {"A past its end", 5, 6, 0, 1},    {"B past its end", 0, 1, 10, 1}, {"negative start A", -1, 2, 0, 1},
        {"negative start B", 0, 1, -3, 1}, {"negative size", 0, -1, 0, 1},  {"huge size", 1, INT64_MAX, 0, 1},
    };
    RFile* a = Open("0123456789");
    RFile* b = Open("0123456789");
    for (const auto& c : cases) {
        RCompare compare;
        const int reads = fIO.reads;
        for (int type : {1, 2})
            EXPECT_EQ(-5, compare.CompareFiles(type, a, b, c.startA, c.sizeA, c.startB, c.sizeB, 10000, 8, 512, 0, 0))
                << c.what;
        EXPECT_EQ(reads, fIO.reads) << c.what;
        EXPECT_EQ(0, compare.GetNumRecords());
    }
}

TEST_F(CompareEngine, CancelKeepsTheRecordsFoundSoFar)
{
    gCache->SetMemLimit(1 << 20);
    const QByteArray a = RandomBytes(3 << 20, 5);
    QByteArray b = a;
    for (int at = 1000; at < b.size(); at += 100000)
        b[at] = char(b[at] ^ 1);
    for (int type : {1, 2}) {
        RCompare compare;
        RFile* fileA = Open(a);
        RFile* fileB = Open(b);
        // Cancelled from inside a read, wherever the engine does its reads.
        std::atomic<int> reads{0};
        fIO.onRead = [&reads] {
            if (++reads == 6)
                RProgress::FindProgress()->cancelState = 1;
        };
        EXPECT_EQ(-90, compare.CompareFiles(type, fileA, fileB, 0, a.size(), 0, b.size(), 10000, 1, 512, 0, 0));
        fIO.onRead = nullptr;
        EXPECT_GT(compare.GetNumRecords(), 0) << type;
        EXPECT_EQ(0, RProgress::FindProgress()->depth.load()) << type;
        // What was found is sound as far as it goes.
        const RCompareRecord& last = compare.GetRecords().back();
        EXPECT_EQ("", CheckRecords(compare.GetRecords(), a, b, 0, last.EndA(), 0, last.EndB())) << type;
    }
}

TEST_F(CompareEngine, FailingReadGivesMinusOne)
{
    gCache->SetMemLimit(1 << 20);
    const QByteArray a = RandomBytes(2 << 20, 6);
    for (int type : {1, 2}) {
        RCompare compare;
        RFile* fileA = Open(a);
        RFile* fileB = Open(a);
        ASSERT_TRUE(fileA->IsBigFile());
        BoxCloser closer;
        fIO.failFromRead = fIO.reads + 3;
        EXPECT_EQ(-1, compare.CompareFiles(type, fileA, fileB, 0, a.size(), 0, a.size(), 10000, 8, 512, 0, 0));
        fIO.failFromRead = -1;
        EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
    }
}

TEST_F(CompareEngine, IgnoreCaseComparesLetters)
{
    for (int type : {1, 2}) {
        RCompare compare;
        RFile* a = Open("Hello, World! 0123");
        RFile* b = Open("HELLO, world! 0123");
        ASSERT_EQ(0, compare.CompareFiles(type, a, b, 0, 18, 0, 18, 10000, 8, 512, 1, 0));
        EXPECT_EQ((std::vector<RCompareRecord>{Match(0, 0, 18)}), compare.GetRecords()) << type;
        ASSERT_EQ(0, compare.CompareFiles(type, a, b, 0, 18, 0, 18, 10000, 8, 512, 0, 0));
        EXPECT_NE((std::vector<RCompareRecord>{Match(0, 0, 18)}), compare.GetRecords()) << type;
    }
}

// Random edits of 1 MiB: whatever the records say, they must describe the two files exactly.
TEST_F(CompareEngine, OracleOverRandomEdits)
{
    const QByteArray a = RandomBytes(1 << 20, 21);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const QByteArray b = RandomEdits(a, int(seed * 25), seed);
        for (int type : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " type " << type);
            RCompare compare;
            ASSERT_EQ(0, Compare(compare, type, a, b));
            EXPECT_EQ("", CheckRecords(compare.GetRecords(), a, b, 0, a.size(), 0, b.size()));
            // A synchronizing comparison finds the edits, not a shifted mess.
            if (type == 1) {
                EXPECT_LT(compare.GetNumRecords(), int(seed * 25) * 2 + 3);
            }
        }
    }
}

TEST_F(CompareEngine, LookAheadBelowTwoFinishes)
{
    const QByteArray a = RandomBytes(1 << 20, 31);
    const QByteArray b = RandomBytes(1 << 20, 32);
    for (Rint64 lookahead : {0, 1}) {
        RCompare compare;
        ASSERT_EQ(0, Compare(compare, 1, a, b, lookahead, 8, 512));
        EXPECT_EQ("", CheckRecords(compare.GetRecords(), a, b, 0, a.size(), 0, b.size())) << lookahead;
    }
}

TEST_F(CompareEngine, UnallocatableLookAheadGivesOutOfMemory)
{
    RFile* a = Open(kRandom);
    RFile* b = Open(kRandom);
    RCompare compare;
    EXPECT_EQ(-999, compare.CompareFiles(1, a, b, 0, 4000, 0, 4000, 2147483647, 8, 512, 0, 0));
    // A look-ahead whose window fits but whose path table does not.
    RCompare::SetAllocationLimit(1 << 20);
    EXPECT_EQ(-999, compare.CompareFiles(1, a, b, 0, 4000, 0, 4000, 100000, 8, 512, 0, 0));
    RCompare::SetAllocationLimit(1000);
    EXPECT_EQ(-999, compare.CompareFiles(2, a, b, 0, 4000, 0, 4000, 10, 8, 512, 0, 0));
    RCompare::SetAllocationLimit(0);
    EXPECT_EQ(0, compare.CompareFiles(1, a, b, 0, 4000, 0, 4000, 10000, 8, 512, 0, 0));
}

// The bytes inside the differences of a simple comparison with minimum 1 are the positions cmp -l lists.
TEST_F(CompareEngine, SimpleDifferencesAreWhatCmpLists)
{
    const QString cmp = QStandardPaths::findExecutable(QStringLiteral("cmp"));
    if (cmp.isEmpty())
        GTEST_SKIP() << "cmp is not installed";
    const QByteArray a = RandomBytes(300000, 41);
    QByteArray b = a;
    std::mt19937 random(42);
    for (int i = 0; i < 500; ++i) {
        const int at = int(random() % unsigned(b.size()));
        b[at] = char(b[at] + 1 + int(random() % 255));
    }
    RCompare compare;
    RFile* fileA = Open(a);
    RFile* fileB = Open(b);
    ASSERT_EQ(0, compare.CompareFiles(2, fileA, fileB, 0, a.size(), 0, b.size(), 10000, 1, 512, 0, 0));
    std::vector<Rint64> ours;
    for (const RCompareRecord& r : compare.GetRecords())
        if (r.kind == RCompareRecord::kDifference)
            for (Rint64 i = 0; i < r.sizeA; ++i)
                ours.push_back(r.startA + i + 1);
    QProcess process;
    process.start(cmp, {QStringLiteral("-l"), fileA->GetName(), fileB->GetName()});
    ASSERT_TRUE(process.waitForFinished(60000));
    std::vector<Rint64> theirs;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            theirs.push_back(line.trimmed().split(' ').first().toLongLong());
    EXPECT_EQ(theirs, ours);
}

TEST_F(CompareEngine, InstalledFactoryMakesTheEngine)
{
    const RComparePassFactory saved = R_GetComparePassFactory();
    R_InstallCompareEngine();
    std::unique_ptr<RComparePass> pass = R_GetComparePassFactory()();
    R_SetComparePassFactory(saved);
    ASSERT_NE(nullptr, dynamic_cast<RCompare*>(pass.get()));
    ASSERT_EQ(0, pass->CompareFiles(2, Open("abcdefghij"), Open("abcdefghXY"), 0, 10, 0, 10, 10000, 8, 512, 0, 0));
    ASSERT_EQ(2, pass->GetNumRecords());
    int kind = -1;
    Rint64 values[4] = {};
    pass->GetRecord(1, &kind, &values[0], &values[1], &values[2], &values[3]);
    EXPECT_EQ(RCompareRecord::kDifference, kind);
    EXPECT_EQ((std::vector<Rint64>{8, 2, 8, 2}), std::vector<Rint64>(values, values + 4));
    // The document's narrow interface is the same object.
    RCompareRanges* ranges = dynamic_cast<RCompare*>(pass.get());
    EXPECT_EQ(2, ranges->GetNumRecords());
}
