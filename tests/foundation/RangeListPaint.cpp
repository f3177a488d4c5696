#include "RRangeList.h"
#include "RTheme.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const RTextColor kA(1, 2);
const RTextColor kB(3, 4);
const RColor kStyleFore = 0x123456;
const int kStyle = 3;

class RangeListPaint : public testing::Test
{
protected:
    void SetUp() override
    {
        fSaved = gTheme;
        fTheme.SetColor(RTheme::kFirstStyleSlot + 2 * (kStyle - 1), kStyleFore);
        gTheme = &fTheme;
    }
    void TearDown() override { gTheme = fSaved; }

    RTheme fTheme;
    RTheme* fSaved = nullptr;
};

std::vector<RColor> Fores(const std::vector<RTextColor>& cells)
{
    std::vector<RColor> out;
    for (const RTextColor& c : cells)
        out.push_back(c.fore);
    return out;
}

std::vector<RColor> Backs(const std::vector<RTextColor>& cells)
{
    std::vector<RColor> out;
    for (const RTextColor& c : cells)
        out.push_back(c.back);
    return out;
}

TEST_F(RangeListPaint, PairFormLaysColoursOverAndLeavesMissingOnes)
{
    RRangeList list;
    list.AddRange(2, 2, RTextColor(-1, 7));
    list.AddRange(5, 2, RTextColor(8, -1));
    list.AddRange(9, 4, kB);
    // Exactly the window's size: a write past either end is an ASan report.
    std::vector<RTextColor> cells(10, RTextColor(10, 20));
    list.ColorArea(0, 10, cells.data());
    EXPECT_EQ(Fores(cells), (std::vector<RColor>{10, 10, 10, 10, 10, 8, 8, 10, 10, 3}));
    EXPECT_EQ(Backs(cells), (std::vector<RColor>{20, 20, 7, 7, 20, 20, 20, 20, 20, 4}));

    // A window that starts inside a range and ends inside another.
    std::vector<RTextColor> part(4, RTextColor(0, 0));
    list.ColorArea(3, 3, part.data());
    EXPECT_EQ(Backs(part), (std::vector<RColor>{7, 0, 0, 0}));
    EXPECT_EQ(Fores(part), (std::vector<RColor>{0, 0, 8, 0}));
}

TEST_F(RangeListPaint, OnlyThePairFormResolvesThemeStyles)
{
    const RColor styled = R_MakeStyledColor(kStyle);
    RRangeList list;
    list.AddRange(1, 2, RTextColor(styled, -1));

    std::vector<RTextColor> cells(4, RTextColor(0, 0));
    list.ColorArea(0, 4, cells.data());
    EXPECT_EQ(Fores(cells), (std::vector<RColor>{0, kStyleFore, kStyleFore, 0}));

    std::vector<RColor> fore(4, 0);
    std::vector<RColor> back(4, 0);
    list.ColorArea(0, 4, fore.data(), back.data());
    EXPECT_EQ(fore, (std::vector<RColor>{0, styled, styled, 0}));
    EXPECT_EQ(back, (std::vector<RColor>{0, 0, 0, 0}));
}

TEST_F(RangeListPaint, RawFormsStoreRecordOrGivenPair)
{
    RRangeList list;
    list.AddRange(0, 2, RTextColor(5, -1));
    list.AddRange(4, 3, RTextColor(-1, 6));
    std::vector<RColor> fore(6, 0);
    std::vector<RColor> back(6, 0);
    list.ColorArea(0, 6, fore.data(), back.data());
    EXPECT_EQ(fore, (std::vector<RColor>{5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(back, (std::vector<RColor>{0, 0, 0, 0, 6, 6}));

    list.ColorArea(0, 6, fore.data(), back.data(), RTextColor(-1, 9));
    EXPECT_EQ(fore, (std::vector<RColor>{5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(back, (std::vector<RColor>{9, 9, 0, 0, 9, 9}));
}

TEST_F(RangeListPaint, ApplyMaskMarksInsideFirstAndLastCells)
{
    enum
    {
        In = 1,
        First = 2,
        Last = 4
    };
    struct Case
    {
        const char* name;
        Rint64 start, size, areaStart;
        int width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"range inside, width 2", 3, 3, 0, 2, {0, 0, 0, In | First, In | Last, In | Last, 0, 0, 0, 0}},
        {"range inside, width 1", 3, 3, 0, 1, {0, 0, 0, In | First, In, In | Last, 0, 0, 0, 0}},
        {"range begins before the area", 0, 5, 3, 2, {In | Last, In | Last, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one-cell range at the area's start", 3, 1, 3, 2, {In | First | Last, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"range ends after the area", 8, 10, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0, In | First, In}},
        {"range covers the whole area", 0, 20, 5, 2, {In, In, In, In, In, In, In, In, In, In}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RRangeList list;
        list.AddRange(c.start, c.size, kA);
        std::vector<int> flags(10, 0);
        list.ApplyMask(c.areaStart, 10, flags.data(), In, First, Last, c.width);
        EXPECT_EQ(flags, c.expected);
    }
}

TEST_F(RangeListPaint, EmptyRecordsPaintNothingAndStayInBounds)
{
    RRangeList list;
    list.AddRange(5, 0, kA);
    list.AddRange(5, 2, kB);
    list.AddRange(9, 0, kA);
    std::vector<int> flags(4, 0);
    list.ApplyMask(5, 4, flags.data(), 1, 2, 4, 2);
    EXPECT_EQ(flags, (std::vector<int>{1 | 2 | 4, 1 | 4, 0, 0}));

    std::vector<RTextColor> cells(4, RTextColor(0, 0));
    list.ColorArea(5, 4, cells.data());
    EXPECT_EQ(Fores(cells), (std::vector<RColor>{3, 3, 0, 0}));
}

TEST(RangeListUndo, CopyToListAndPasteFromListRestoreADeletedSpan)
{
    RRangeList list(1);
    list.AddRange(0, 5, kA);
    list.AddRange(10, 10, kB);
    list.AddRange(25, 5, kA);
    list.AddRange(40, 10, kB);

    RRangeList saved(1);
    list.CopyToList(12, 18, saved);
    ASSERT_EQ(saved.GetCount(), 2);
    EXPECT_TRUE(saved.Compare(0, 0, 8));
    EXPECT_TRUE(saved.Compare(1, 13, 5));
    EXPECT_EQ(saved.Get(0)->color, kB);
    EXPECT_EQ(saved.Get(1)->color, kA);

    list.DeleteBytes(12, 18);
    list.InsertBytes(12, 18);
    list.PasteFromList(12, 18, saved);
    ASSERT_EQ(list.GetCount(), 4);
    const std::pair<Rint64, Rint64> expected[] = {{0, 5}, {10, 10}, {25, 5}, {40, 10}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list.Compare(i, expected[i].first, expected[i].second)) << i;
    EXPECT_EQ(list.Get(2)->color, kA);
    EXPECT_EQ(list.Get(2)->data, nullptr);
}

TEST(RangeListUndo, CopyToListClipsAndAppends)
{
    RRangeList list;
    list.AddRange(0, 4, kA);
    list.AddRange(6, 10, kB);
    RRangeList target;
    target.AddRange(100, 1, kA);
    list.CopyToList(2, 6, target);
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_TRUE(target.Compare(0, 100, 1));
    EXPECT_TRUE(target.Compare(1, 0, 2));
    EXPECT_TRUE(target.Compare(2, 4, 2));

    // An area inside one range gives one record of the area's size.
    RRangeList inner;
    list.CopyToList(8, 3, inner);
    ASSERT_EQ(inner.GetCount(), 1);
    EXPECT_TRUE(inner.Compare(0, 0, 3));
}

TEST(RangeListUndo, PasteIntoAnEmptyListAndIntoAGap)
{
    RRangeList saved;
    saved.AddRange(0, 2, kA);
    saved.AddRange(4, 2, kB);

    RRangeList empty;
    empty.PasteFromList(10, 6, saved);
    EXPECT_TRUE(empty.Compare(10, 2, 14, 2));

    RRangeList list;
    list.AddRange(0, 3, kA);
    list.AddRange(20, 3, kA);
    list.PasteFromList(10, 6, saved);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.Compare(1, 10, 2));
    EXPECT_TRUE(list.Compare(2, 14, 2));
    EXPECT_TRUE(list.Compare(3, 20, 3));

    // Pasting an empty list only clears the area.
    RRangeList none;
    list.PasteFromList(0, 12, none);
    EXPECT_TRUE(list.Compare(14, 2, 20, 3));
}

} // namespace
