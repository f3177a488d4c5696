#include "CompareTestSupport.h"
#include "RTheme.h"

// The records of a comparison while the compared files are edited: each edit adjusts them in place and names the
// stretch of the other file to repaint. Also the read side: sorted rows, lookup and colouring.

namespace {

using Records = std::vector<RCompareRecord>;

enum EditKind
{
    kDelete = 1,
    kInsert = 2,
    kChange = 3
};

struct EditingCase
{
    const char* name;
    Records before;
    Rint64 sizeA, sizeB; // compared ranges, both from 0
    int edit;
    Rint64 pos, size;
    int side;
    Records after;
    Rint64 repaintStart, repaintSize;
    Rint64 sizeAfter; // the edited side's compared size afterwards
};

void PrintTo(const EditingCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditingCase kEditingCases[] = {
    {"InsertIntoAMatchCutsIt",
     {Match(0, 0, 100)},
     100,
     100,
     kInsert,
     50,
     3,
     0,
     {Match(0, 0, 50), OnlyA(50, 3, 50), Match(53, 50, 50)},
     0,
     0,
     103},
    {"InsertIntoAMatchOfB",
     {Match(0, 0, 100)},
     100,
     100,
     kInsert,
     50,
     3,
     1,
     {Match(0, 0, 50), OnlyB(50, 50, 3), Match(50, 53, 50)},
     0,
     0,
     103},
    {"InsertAtAMatchAfterADifferenceWidensIt",
     {Diff(0, 10, 0, 12), Match(10, 12, 90)},
     100,
     102,
     kInsert,
     10,
     2,
     0,
     {Diff(0, 12, 0, 12), Match(12, 12, 90)},
     0,
     0,
     102},
    {"InsertIntoOnlyInBMakesADifference",
     {Match(0, 0, 10), OnlyB(10, 10, 4), Match(10, 14, 10)},
     20,
     24,
     kInsert,
     10,
     2,
     0,
     {Match(0, 0, 10), Diff(10, 2, 10, 4), Match(12, 14, 10)},
     10,
     4,
     22},
    {"InsertAtTheEndAfterAMatch",
     {Match(0, 0, 10)},
     10,
     10,
     kInsert,
     10,
     4,
     0,
     {Match(0, 0, 10), OnlyA(10, 4, 10)},
     0,
     0,
     14},
    {"DeleteAllOfAnOnlyInARecord",
     {Match(0, 0, 10), OnlyA(10, 5, 10), Diff(15, 5, 10, 3), Match(20, 13, 10)},
     30,
     23,
     kDelete,
     10,
     5,
     0,
     {Match(0, 0, 10), Diff(10, 5, 10, 3), Match(15, 13, 10)},
     0,
     0,
     25},
    {"DeleteBetweenTwoMatchesJoinsThem",
     {Match(0, 0, 10), OnlyA(10, 5, 10), Match(15, 10, 10)},
     25,
     20,
     kDelete,
     10,
     5,
     0,
     {Match(0, 0, 20)},
     0,
     20,
     20},
    {"DeleteAcrossADifferenceAndAMatch",
     {Diff(0, 10, 0, 10), Match(10, 10, 40)},
     50,
     50,
     kDelete,
     5,
     10,
     0,
     {Diff(0, 5, 0, 15), Match(5, 15, 35)},
     0,
     15,
     40},
    {"DeleteInsideAMatchOfB",
     {Match(0, 0, 40)},
     40,
     40,
     kDelete,
     10,
     4,
     1,
     {Match(0, 0, 10), OnlyA(10, 4, 10), Match(14, 10, 26)},
     10,
     4,
     36},
    {"OverwriteInsideAMatch",
     {Match(0, 0, 100)},
     100,
     100,
     kChange,
     40,
     1,
     0,
     {Match(0, 0, 40), Diff(40, 1, 40, 1), Match(41, 41, 59)},
     40,
     1,
     100},
    {"OverwriteInsideAMatchOfB",
     {Match(0, 0, 100)},
     100,
     100,
     kChange,
     0,
     2,
     1,
     {Diff(0, 2, 0, 2), Match(2, 2, 98)},
     0,
     2,
     100},
    {"OverwriteFromADifferenceIntoAMatch",
     {Diff(0, 5, 0, 5), Match(5, 5, 10)},
     15,
     15,
     kChange,
     4,
     3,
     0,
     {Diff(0, 7, 0, 7), Match(7, 7, 8)},
     0,
     7,
     15},
    {"OverwriteInsideADifferenceChangesNothing",
     {Diff(0, 5, 0, 5), Match(5, 5, 10)},
     15,
     15,
     kChange,
     1,
     2,
     0,
     {Diff(0, 5, 0, 5), Match(5, 5, 10)},
     0,
     0,
     15},
    {"InsertBeyondTheLastRecord", {Match(0, 0, 10)}, 10, 10, kInsert, 11, 5, 0, {Match(0, 0, 10)}, 0, 0, 10},
    {"DeleteBeyondTheLastRecord", {Match(0, 0, 10)}, 10, 10, kDelete, 12, 5, 1, {Match(0, 0, 10)}, 0, 0, 10},
    {"OverwriteBeyondTheLastRecord", {Match(0, 0, 10)}, 10, 10, kChange, 10, 1, 0, {Match(0, 0, 10)}, 0, 0, 10},
};

class CompareEditingCases : public ::testing::TestWithParam<EditingCase>
{
};

} // namespace

TEST_P(CompareEditingCases, AdjustTheRecords)
{
    const EditingCase& c = GetParam();
    RCompare compare;
    compare.AssignRecords(c.before, 0, c.sizeA, 0, c.sizeB);
    Rint64 start = 0;
    Rint64 size = 0;
    const int changed = compare.UpdateRanges(c.edit, c.pos, c.size, c.side, &start, &size);
    EXPECT_EQ(c.after, compare.GetRecords());
    EXPECT_EQ(c.before != c.after, changed != 0);
    EXPECT_EQ(c.repaintSize, size);
    if (c.repaintSize) {
        EXPECT_EQ(c.repaintStart, start);
    }
    EXPECT_EQ(c.sizeAfter, compare.GetCompareSize(c.side));
    EXPECT_EQ(c.side ? c.sizeA : c.sizeB, compare.GetCompareSize(c.side ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(CompareEditing, CompareEditingCases, ::testing::ValuesIn(kEditingCases),
                         [](const ::testing::TestParamInfo<EditingCase>& info) { return info.param.name; });

namespace {

// A theme whose Difference and Only In pairs are known.
class CompareEditing : public CompareFixture
{
protected:
    void SetUp() override
    {
        CompareFixture::SetUp();
        fSaved = gTheme;
        fTheme = std::make_unique<RTheme>();
        for (int slot = 44; slot <= 47; ++slot)
            fTheme->SetColor(slot, 0x100000 + slot);
        gTheme = fTheme.get();
    }
    void TearDown() override
    {
        gTheme = fSaved;
        CompareFixture::TearDown();
    }

    // The colouring the records call for, laid over a base colour.
    static std::vector<RTextColor> Expected(const Records& records, Rint64 size, int side, RTextColor base)
    {
        std::vector<RTextColor> colors(size_t(size), base);
        for (const RCompareRecord& r : records) {
            if (r.kind == RCompareRecord::kMatch)
                continue;
            const RTextColor pair =
                r.kind == RCompareRecord::kDifference ? RTextColor(0x10002C, 0x10002D) : RTextColor(0x10002E, 0x10002F);
            for (Rint64 i = r.Start(side); i < r.Start(side) + r.Size(side); ++i)
                colors[size_t(i)].ApplyColor(pair);
        }
        return colors;
    }

    RTheme* fSaved = nullptr;
    std::unique_ptr<RTheme> fTheme;
};

} // namespace

TEST_F(CompareEditing, SortBySizeKeepsRecordOrderOnTies)
{
    RCompare compare;
    compare.AssignRecords({Diff(0, 5, 0, 1), Diff(5, 3, 1, 9), Diff(8, 5, 10, 2)}, 0, 13, 0, 12);
    EXPECT_EQ(1, compare.GetSortedRow(2, 0, 0));
    EXPECT_EQ(0, compare.GetSortedRow(2, 1, 0));
    EXPECT_EQ(2, compare.GetSortedRow(2, 2, 0));
    EXPECT_EQ(1, compare.GetSortedRow(2, 0, 1)); // record 0 shows at row 1
    EXPECT_EQ(0, compare.GetSortedRow(2, 3, 0)); // out of range
    // Same mode and count: the old order stays even though the sizes changed.
    compare.AssignRecords({Diff(0, 1, 0, 1), Diff(1, 9, 1, 9), Diff(10, 5, 10, 2)}, 0, 15, 0, 12);
    EXPECT_EQ(1, compare.GetSortedRow(2, 0, 0));
    // Another mode sorts again: by size in B.
    EXPECT_EQ(0, compare.GetSortedRow(3, 0, 0));
    EXPECT_EQ(2, compare.GetSortedRow(3, 1, 0));
    EXPECT_EQ(1, compare.GetSortedRow(3, 2, 0));
    // By kind, and in record order for any other mode.
    compare.AssignRecords({OnlyB(0, 0, 2), Match(0, 2, 9), Diff(9, 1, 11, 1), OnlyA(10, 1, 12)}, 0, 11, 0, 12);
    const int byKind[] = {1, 2, 3, 0};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(byKind[row], compare.GetSortedRow(1, row, 0)) << row;
        EXPECT_EQ(row, compare.GetSortedRow(7, row, 0)) << row;
    }
}

TEST_F(CompareEditing, FindRangeLooksUpThePosition)
{
    RCompare compare;
    EXPECT_EQ(-1, compare.FindRange(0, 0, 0));
    compare.AssignRecords({Match(0, 0, 10)}, 0, 10, 0, 10);
    EXPECT_EQ(0, compare.FindRange(0, 0, 1));
    EXPECT_EQ(0, compare.FindRange(50, 1, 0));
    compare.AssignRecords({Match(0, 0, 10), OnlyB(10, 10, 4), OnlyA(10, 2, 14), Match(12, 14, 5)}, 0, 17, 0, 19);
    EXPECT_EQ(1, compare.FindRange(10, 0, 1)); // the first of the records starting at 10 in A
    EXPECT_EQ(0, compare.FindRange(9, 0, 1));
    EXPECT_EQ(3, compare.FindRange(13, 0, 0));
    EXPECT_EQ(1, compare.FindRange(12, 1, 0));
    EXPECT_EQ(2, compare.FindRange(14, 1, 1));
}

TEST_F(CompareEditing, ColorAreaLaysThePairsOverDifferences)
{
    RCompare compare;
    const Records records = {Match(0, 0, 4), Diff(4, 2, 4, 3), OnlyA(6, 2, 7), Match(8, 7, 4), OnlyB(12, 11, 1)};
    compare.AssignRecords(records, 0, 12, 0, 12);
    const RTextColor base(1, -1);
    for (int side = 0; side < 2; ++side) {
        const std::vector<RTextColor> expected = Expected(records, 12, side, base);
        // Every window of the 12 bytes, so that stretches starting inside a record are covered.
        for (Rint64 from = 0; from < 12; ++from)
            for (Rint64 count = 1; from + count <= 12; ++count) {
                std::vector<RTextColor> colors(size_t(count), base);
                compare.ColorArea(from, count, colors.data(), side);
                EXPECT_EQ(std::vector<RTextColor>(expected.begin() + from, expected.begin() + from + count), colors)
                    << side << " " << from << " " << count;
            }
    }
    EXPECT_EQ(RTextColor(0x10002C, 0x10002D), Expected(records, 12, 0, base)[4]);
    EXPECT_EQ(base, Expected(records, 12, 0, base)[0]);
}

// A thousand random edits of both sides against the true bytes: the records always describe the two byte strings,
// and the colouring follows them.
TEST_F(CompareEditing, RandomEditsKeepTheRecordsTrue)
{
    std::mt19937 random(77);
    QByteArray sides[2] = {RandomBytes(3000, 1), QByteArray()};
    sides[1] = RandomEdits(sides[0], 10, 2);
    // The records of a real comparison to start from.
    RCompare compare;
    ASSERT_EQ(0, Compare(compare, 1, sides[0], sides[1]));
    for (int step = 0; step < 1000; ++step) {
        const int side = int(random() % 2);
        QByteArray& bytes = sides[side];
        const int edit = 1 + int(random() % 3);
        const int size = 1 + int(random() % 40);
        const Rint64 pos = Rint64(random() % unsigned(bytes.size() + 1));
        Rint64 start = 0;
        Rint64 repaint = 0;
        if (edit == kInsert) {
            bytes.insert(pos, RandomBytes(size, random()));
            compare.InsertBytes(pos, size, side, &start, &repaint);
        } else if (pos < bytes.size()) {
            const Rint64 count = std::min<Rint64>(size, bytes.size() - pos);
            if (edit == kDelete) {
                bytes.remove(pos, count);
                compare.DeleteBytes(pos, count, side, &start, &repaint);
            } else {
                bytes.replace(pos, count, RandomBytes(count, random()));
                compare.ChangeBytes(pos, count, side, &start, &repaint);
            }
        }
        ASSERT_EQ(bytes.size(), compare.GetCompareSize(side)) << "step " << step;
        ASSERT_EQ("", CheckRecords(compare.GetRecords(), sides[0], sides[1], 0, sides[0].size(), 0, sides[1].size()))
            << "step " << step << " edit " << edit << " at " << pos << " side " << side;
        if (step % 50 == 0)
            for (int s = 0; s < 2; ++s) {
                std::vector<RTextColor> colors(size_t(sides[s].size()), RTextColor(3, 3));
                compare.ColorArea(0, sides[s].size(), colors.data(), s);
                ASSERT_EQ(Expected(compare.GetRecords(), sides[s].size(), s, RTextColor(3, 3)), colors)
                    << "step " << step;
            }
    }
}

TEST_F(CompareEditing, EditsWithoutRecordsChangeNothing)
{
    RCompare compare;
    Rint64 start = 0;
    Rint64 size = 0;
    for (int type : {1, 2, 3})
        EXPECT_EQ(0, compare.UpdateRanges(type, 0, 5, 0, &start, &size));
    EXPECT_EQ(0, size);
}
