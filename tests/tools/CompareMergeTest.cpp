#include "CompareTestSupport.h"

// The three-way merge: a base and two versions derived from it become one output, with conflict blocks where both
// versions changed the same stretch differently.

namespace {

const QByteArray kBase = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";

QByteArray Replaced(const char* from, const char* to)
{
    return QByteArray(kBase).replace(from, to);
}

struct MergeCase
{
    const char* name;
    QByteArray b;
    QByteArray c;
    QByteArray expected;
    int conflicts;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

const MergeCase kMergeCases[] = {
    {"IdenticalFiles", kBase, kBase, kBase, 0},
    {"OnlyCChanged", kBase, Replaced("delta", "DELTA"), Replaced("delta", "DELTA"), 0},
    {"OnlyBChanged", Replaced("zeta", "ZETA!"), kBase, Replaced("zeta", "ZETA!"), 0},
    {"BothChangedApart", Replaced("beta", "BETA"), Replaced("kappa", "KAPPA"),
     QByteArray(kBase).replace("beta", "BETA").replace("kappa", "KAPPA"), 0},
    {"SameInsertionAppearsOnce", Replaced("eta theta", "eta NEW theta"), Replaced("eta theta", "eta NEW theta"),
     Replaced("eta theta", "eta NEW theta"), 0},
    {"SameChangeInBoth", Replaced("iota", "IOTA"), Replaced("iota", "IOTA"), Replaced("iota", "IOTA"), 0},
    {"DifferentChangesConflict", Replaced("gamma", "GAMMA"), Replaced("gamma", "ggggg"),
     Replaced("gamma", "<<<<<<<\nGAMMA\n=======\nggggg\n>>>>>>>"), 1},
};

class CompareMergeCases : public CompareFixture, public ::testing::WithParamInterface<MergeCase>
{
};

QByteArray Contents(RFile* file)
{
    QByteArray bytes(file->GetSize(), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

} // namespace

TEST_P(CompareMergeCases, MergeTheVersions)
{
    const MergeCase& c = GetParam();
    std::unique_ptr<RFile> output(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    RCompare merge;
    int conflicts = -1;
    ASSERT_EQ(0, merge.Merge(Open(kBase), Open(c.b), Open(c.c), output.get(), &conflicts, 10000, 4, 512, 0));
    EXPECT_EQ(c.expected, Contents(output.get()));
    EXPECT_EQ(c.conflicts, conflicts);
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

INSTANTIATE_TEST_SUITE_P(CompareMerge, CompareMergeCases, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

using CompareMerge = CompareFixture;

TEST_F(CompareMerge, FailedComparisonIsReported)
{
    std::unique_ptr<RFile> output(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    RCompare merge;
    int conflicts = -1;
    BoxCloser closer;
    EXPECT_EQ(-999,
              merge.Merge(Open(kBase), Open(kBase), Open(kBase), output.get(), &conflicts, 2147483647, 4, 512, 0));
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_TRUE(
        closer.seen[0].text.contains(QStringLiteral("Could not complete merge because the file comparison failed.")))
        << closer.seen[0].text.toStdString();
    EXPECT_EQ(0, conflicts);
}

TEST_F(CompareMerge, CancelIsSilent)
{
    gCache->SetMemLimit(1 << 20);
    const QByteArray base = RandomBytes(2 << 20, 3);
    RFile* fileBase = Open(base);
    RFile* fileB = Open(RandomEdits(base, 20, 4));
    RFile* fileC = Open(RandomEdits(base, 20, 5));
    std::unique_ptr<RFile> output(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    int reads = 0;
    fIO.onRead = [&reads] {
        if (++reads == 4)
            RProgress::FindProgress()->cancelState = 1;
    };
    BoxCloser closer;
    RCompare merge;
    int conflicts = -1;
    EXPECT_EQ(-90, merge.Merge(fileBase, fileB, fileC, output.get(), &conflicts, 10000, 4, 512, 0));
    fIO.onRead = nullptr;
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

// Random edits on both sides that never touch the same stretch merge into the base with both sets of edits.
TEST_F(CompareMerge, EditsApartMergeWithoutConflict)
{
    const QByteArray base = RandomBytes(200000, 9);
    QByteArray b = base;
    QByteArray c = base;
    QByteArray expected = base;
    // Edits at every 10000 bytes, B's in the even slots and C's in the odd ones, from the end so offsets hold.
    for (int slot = 19; slot >= 1; --slot) {
        const int at = slot * 10000;
        const QByteArray inserted = RandomBytes(30, unsigned(slot));
        (slot % 2 ? c : b).replace(at, 20, inserted);
        expected.replace(at, 20, inserted);
    }
    std::unique_ptr<RFile> output(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    RCompare merge;
    int conflicts = -1;
    ASSERT_EQ(0, merge.Merge(Open(base), Open(b), Open(c), output.get(), &conflicts, 10000, 4, 512, 0));
    EXPECT_EQ(0, conflicts);
    EXPECT_TRUE(Contents(output.get()) == expected);
}
