#include "RRangeList.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <vector>

namespace {

const RTextColor kA(1, 2);
const RTextColor kB(3, 4);

struct Span
{
    Rint64 start;
    Rint64 size;
    RTextColor color = kA;

    bool operator==(const Span& o) const { return start == o.start && size == o.size && color == o.color; }
};

void PrintTo(const Span& s, std::ostream* os)
{
    *os << "[" << s.start << "," << s.start + s.size << ") {" << s.color.fore << "," << s.color.back << "}";
}

std::vector<Span> Spans(const RRangeList& list)
{
    std::vector<Span> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back({list.Get(i)->start, list.Get(i)->size, list.Get(i)->color});
    return out;
}

void Fill(RRangeList& list, const std::vector<Span>& spans)
{
    for (const Span& s : spans)
        list.AddRange(s.start, s.size, s.color);
}

struct EditCase
{
    const char* name;
    std::vector<Span> before;
    std::function<int(RRangeList&)> edit;
    std::vector<Span> after;
    int result;
};

TEST(RangeListEdits, EditsMoveSplitTrimAndJoinRanges)
{
    const std::vector<Span> twoRanges = {{10, 10}, {30, 10}};
    const EditCase cases[] = {
        {"insert inside a range grows it",
         twoRanges,
         [](RRangeList& l) { return l.InsertBytes(15, 5); },
         {{10, 15}, {35, 10}},
         0},
        {"insert at a range's end neither grows nor moves it",
         twoRanges,
         [](RRangeList& l) { return l.InsertBytes(20, 5); },
         {{10, 10}, {35, 10}},
         0},
        {"insert at a range's start moves it",
         twoRanges,
         [](RRangeList& l) { return l.InsertBytes(30, 5); },
         {{10, 10}, {35, 10}},
         0},
        {"insert before every range moves all",
         twoRanges,
         [](RRangeList& l) { return l.InsertBytes(0, 5); },
         {{15, 10}, {35, 10}},
         0},

        {"clear inside a range splits it",
         {{10, 20, kB}},
         [](RRangeList& l) { return int(l.ClearBytes(15, 5)); },
         {{10, 5, kB}, {20, 10, kB}},
         false},
        {"clear with whole ranges deletes the range",
         {{10, 20}},
         [](RRangeList& l) { return int(l.ClearBytes(15, 5, true)); },
         {},
         true},
        {"clear over a range's tail cuts it",
         {{10, 10}},
         [](RRangeList& l) { return int(l.ClearBytes(15, 10)); },
         {{10, 5}},
         false},
        {"clear over a range's head trims it",
         twoRanges,
         [](RRangeList& l) { return int(l.ClearBytes(25, 10)); },
         {{10, 10}, {35, 5}},
         false},
        {"clear spanning ranges deletes the covered one",
         twoRanges,
         [](RRangeList& l) { return int(l.ClearBytes(5, 30)); },
         {{35, 5}},
         true},
        {"clear spanning ranges with whole ranges deletes both",
         twoRanges,
         [](RRangeList& l) { return int(l.ClearBytes(15, 20, true)); },
         {},
         true},
        {"clear of the gap between ranges changes nothing", twoRanges,
         [](RRangeList& l) { return int(l.ClearBytes(20, 10)); }, twoRanges, false},
        {"empty record at start survives with keep empty",
         {{50, 0}, {55, 10}},
         [](RRangeList& l) { return int(l.ClearBytes(50, 10, false, true)); },
         {{50, 0}, {60, 5}},
         false},
        {"empty record at start is deleted without keep empty",
         {{50, 0}, {55, 10}},
         [](RRangeList& l) { return int(l.ClearBytes(50, 10)); },
         {{60, 5}},
         true},

        {"delete inside a range leaves two meeting records",
         {{10, 20}},
         [](RRangeList& l) { return int(l.DeleteBytes(15, 5)); },
         {{10, 5}, {15, 10}},
         false},
        {"delete across ranges cuts and moves",
         twoRanges,
         [](RRangeList& l) { return int(l.DeleteBytes(15, 10)); },
         {{10, 5}, {20, 10}},
         false},
        {"delete of one byte in a find hit removes the hit",
         twoRanges,
         [](RRangeList& l) { return int(l.DeleteBytes(12, 1, true)); },
         {{29, 10}},
         true},
        {"delete before every range moves all",
         twoRanges,
         [](RRangeList& l) { return int(l.DeleteBytes(0, 5)); },
         {{5, 10}, {25, 10}},
         false},
        {"delete keeps an empty record at start in place",
         {{50, 0}, {60, 5}},
         [](RRangeList& l) { return int(l.DeleteBytes(50, 5, false, true)); },
         {{50, 0}, {55, 5}},
         false},
        {"delete on an empty list", {}, [](RRangeList& l) { return int(l.DeleteBytes(0, 5)); }, {}, false},

        {"change with join extends the range before",
         {{0, 10}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true); },
         {{0, 15}},
         0},
        {"change with join bridges two ranges",
         {{0, 10}, {15, 5}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true); },
         {{0, 20}},
         0},
        {"join without same colour keeps the range's pair",
         {{0, 10, kB}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true); },
         {{0, 15, kB}},
         0},
        {"join with same colour only next to another colour",
         {{0, 10, kB}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true, true); },
         {{0, 10, kB}, {10, 5, kA}},
         0},
        {"join with same colour only and a matching pair",
         {{0, 10}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true, true); },
         {{0, 15}},
         0},
        {"same colour only does not bridge into another colour",
         {{0, 10}, {15, 5, kB}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true, true); },
         {{0, 15}, {15, 5, kB}},
         0},
        {"join extends the first range backwards",
         {{15, 5}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA, true); },
         {{10, 10}},
         0},
        {"without join a neighbour stays separate",
         {{0, 10}},
         [](RRangeList& l) { return l.ChangeBytes(10, 5, kA); },
         {{0, 10}, {10, 5}},
         0},
        {"change inside a range of another colour",
         {{0, 30}},
         [](RRangeList& l) { return l.ChangeBytes(10, 10, kB); },
         {{0, 10}, {10, 10, kB}, {20, 10}},
         0},
        {"change before the first range",
         {{20, 5}},
         [](RRangeList& l) { return l.ChangeBytes(0, 5, kB); },
         {{0, 5, kB}, {20, 5}},
         0},
        {"change on an empty list appends",
         {},
         [](RRangeList& l) { return l.ChangeBytes(4, 2, kB, true); },
         {{4, 2, kB}},
         0},
        {"none to zero turns a missing foreground into 0",
         {},
         [](RRangeList& l) { return l.ChangeBytes(0, 5, RTextColor(-1, 9), false, false, true); },
         {{0, 5, RTextColor(0, 9)}},
         0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        RRangeList list(0);
        Fill(list, c.before);
        EXPECT_EQ(c.edit(list), c.result);
        EXPECT_EQ(Spans(list), c.after);
    }
}

// Colouring in file order fills one chunk to the brim and goes on in a new one; a look-up remembered from before
// must not send later records back into the full chunk.
TEST(RangeListEdits, ChangeBytesInOrderPastOneChunk)
{
    RRangeList list;
    for (int i = 0; i < 1000; i++)
        list.ChangeBytes(Rint64(i) * 8, 4, kA);
    ASSERT_EQ(list.GetCount(), 1000);
    for (int i = 0; i < 1000; i += 97) {
        EXPECT_EQ(list.Get(i)->start, Rint64(i) * 8);
        EXPECT_EQ(list.FindRange(Rint64(i) * 8 + 2), i);
    }
}

TEST(RangeListEdits, FindRangeIsTheLastStartAtOrBeforePosition)
{
    RRangeList empty;
    EXPECT_EQ(empty.FindRange(10), -1);

    RRangeList one;
    one.AddRange(50, 10, kA);
    for (Rint64 position : {0, 50, 99})
        EXPECT_EQ(one.FindRange(position), 0) << position;

    RRangeList list;
    Fill(list, {{10, 10}, {20, 5}, {30, 10}});
    const std::pair<Rint64, int> table[] = {{5, 0}, {10, 0}, {19, 0}, {20, 1}, {29, 1}, {30, 2}, {99, 2}};
    for (auto [position, index] : table)
        EXPECT_EQ(list.FindRange(position), index) << position;

    EXPECT_TRUE(list.IsInRange(24));
    EXPECT_FALSE(list.IsInRange(25));
    EXPECT_FALSE(list.IsInRange(5));
    EXPECT_FALSE(list.IsInRange(12, 5));
    EXPECT_FALSE(list.IsInRange(12, -1));
}

TEST(RangeListEdits, AddRangeInsertsAtTheGivenIndexWithoutSorting)
{
    RRangeList list;
    list.AddRange(30, 5, kA);
    list.AddRange(10, 5, kB, 0);
    list.AddRange(90, 5, kA, -1);
    list.AddRange(20, 5, kA, 1);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{10, 5, kB}, {20, 5}, {30, 5}, {90, 5}}));
    EXPECT_EQ(list.DeleteRange(1), 0);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{10, 5, kB}, {30, 5}, {90, 5}}));
}

TEST(RangeListEdits, ColoursAndComparisons)
{
    RRangeList list;
    Fill(list, {{0, 5}, {10, 5, kB}});
    EXPECT_TRUE(list.Compare(1, 10, 5));
    EXPECT_FALSE(list.Compare(1, 10, 6));
    EXPECT_FALSE(list.Compare(2, 10, 5));
    EXPECT_TRUE(list.Compare(0, 5, 10, 5));
    EXPECT_TRUE(list.Compare(10, 5, 0, 5));
    EXPECT_FALSE(list.Compare(0, 5, 10, 4));
    list.AddRange(20, 1, kA);
    EXPECT_FALSE(list.Compare(0, 5, 10, 5));

    const RTextColor c(7, 8);
    list.SetAllColors(kA, c);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{0, 5, c}, {10, 5, kB}, {20, 1, c}}));
    list.SetAllColors(kB);
    EXPECT_EQ(Spans(list), (std::vector<Span>{{0, 5, kB}, {10, 5, kB}, {20, 1, kB}}));
}

TEST(RangeListEdits, Extents)
{
    RRangeList empty;
    RRangeList list;
    Fill(list, {{0, 5}, {10, 5}});
    RRangeList other;
    Fill(other, {{0, 5, kB}, {10, 6}});

    Rint64 start = 0;
    Rint64 size = -1;
    EXPECT_FALSE(empty.ComputeExtents(&start, &size));
    ASSERT_TRUE(list.ComputeExtents(&start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 15);

    // Equal starts with different sizes count; colours do not.
    size = -1;
    ASSERT_TRUE(list.ComputeChangedExtents(other, &start, &size));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(size, 6);

    size = -1;
    EXPECT_FALSE(list.ComputeChangedExtents(list, &start, &size));
    EXPECT_EQ(size, -1);

    // A record without a partner counts, from either side and at either end.
    RRangeList shifted;
    Fill(shifted, {{2, 3}, {10, 5}, {40, 2}});
    size = -1;
    ASSERT_TRUE(list.ComputeChangedExtents(shifted, &start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 42);

    size = -1;
    ASSERT_TRUE(empty.ComputeChangedExtents(other, &start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 16);
    size = -1;
    ASSERT_TRUE(other.ComputeChangedExtents(empty, &start, &size));
    EXPECT_EQ(size, 16);

    start = 100;
    size = 10;
    EXPECT_FALSE(empty.EnlargeExtents(&start, &size));
    ASSERT_TRUE(list.EnlargeExtents(&start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 110);
    size = -1;
    ASSERT_TRUE(list.EnlargeExtents(&start, &size));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, 15);

    start = 20;
    size = 5;
    RRangeList::AddRangeToExtent({22, 1, kA, nullptr}, &start, &size);
    EXPECT_EQ(start, 20);
    EXPECT_EQ(size, 5);
}

// Byte-level model: each cell holds the id of the record covering it (0 for none). Record identity matters
// because inserts grow only a range that straddles the position, and joins depend on which ranges meet.
class ByteModel
{
public:
    void Insert(Rint64 pos, Rint64 size)
    {
        int id = 0;
        if (pos > 0 && pos < Rint64(fCells.size()) && fCells[pos - 1] == fCells[pos])
            id = fCells[pos];
        fCells.insert(fCells.begin() + pos, size_t(size), id);
    }

    void Delete(Rint64 start, Rint64 size)
    {
        Clear(start, size);
        fCells.erase(fCells.begin() + start, fCells.begin() + start + size);
    }

    void Change(Rint64 start, Rint64 size, const RTextColor& color, bool join, bool sameColorOnly)
    {
        Clear(start, size);
        const Rint64 end = start + size;
        const int before = start > 0 ? fCells[start - 1] : 0;
        const int after = end < Rint64(fCells.size()) ? fCells[end] : 0;
        bool anyBefore = false;
        for (Rint64 i = 0; i <= start && i < Rint64(fCells.size()); ++i)
            anyBefore = anyBefore || fCells[i] != 0;
        int id = NewId(color);
        if (join && before && (!sameColorOnly || fColors[before] == color)) {
            id = before;
            if (after && (!sameColorOnly || fColors[after] == fColors[before]))
                Relabel(end, after, before);
        } else if (join && !anyBefore && after && (!sameColorOnly || fColors[after] == color)) {
            id = after;
        }
        std::fill(fCells.begin() + start, fCells.begin() + end, id);
    }

    void Clear(Rint64 start, Rint64 size)
    {
        const Rint64 end = start + size;
        // A range split by the clear continues after it as a new record.
        if (start > 0 && end < Rint64(fCells.size()) && fCells[start - 1] != 0 && fCells[start - 1] == fCells[end])
            Relabel(end, fCells[end], NewId(fColors[fCells[end]]));
        std::fill(fCells.begin() + start, fCells.begin() + end, 0);
    }

    Rint64 Size() const { return Rint64(fCells.size()); }

    // Checks the list against the model: the same cells covered with the same colours, and one record per run.
    void Verify(const RRangeList& list) const
    {
        std::vector<int> seen(fCells.size(), 0);
        Rint64 lastEnd = 0;
        for (int i = 0; i < list.GetCount(); ++i) {
            const RRangeRecord& r = *list.Get(i);
            ASSERT_GT(r.size, 0);
            ASSERT_GE(r.start, lastEnd) << "records overlap or are out of order at " << i;
            ASSERT_LE(r.End(), Size());
            lastEnd = r.End();
            const int id = fCells[r.start];
            ASSERT_NE(id, 0) << "record " << i << " covers a cell the model leaves free";
            EXPECT_EQ(r.color, fColors[id]);
            for (Rint64 p = r.start; p < r.End(); ++p)
                ASSERT_EQ(fCells[p], id) << "record " << i << " spans two model ranges at " << p;
            if (r.start > 0) {
                ASSERT_NE(fCells[r.start - 1], id) << "model range continues before record " << i;
            }
            if (r.End() < Size()) {
                ASSERT_NE(fCells[r.End()], id) << "model range continues after record " << i;
            }
            std::fill(seen.begin() + r.start, seen.begin() + r.End(), 1);
        }
        for (Rint64 p = 0; p < Size(); ++p)
            ASSERT_EQ(seen[p] != 0, fCells[p] != 0) << "cell " << p;
    }

    std::vector<int> fCells = std::vector<int>(64, 0);

private:
    int NewId(const RTextColor& color)
    {
        fColors.push_back(color);
        return int(fColors.size()) - 1;
    }

    void Relabel(Rint64 from, int oldId, int newId)
    {
        for (Rint64 p = from; p < Size() && fCells[p] == oldId; ++p)
            fCells[p] = newId;
    }

    std::vector<RTextColor> fColors = {RTextColor()};
};

TEST(RangeListEdits, RandomEditsMatchByteModel)
{
    std::mt19937 rng(12345);
    auto pick = [&rng](Rint64 lo, Rint64 hi) { return std::uniform_int_distribution<Rint64>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        RRangeList list(1);
        ByteModel model;
        for (int step = 0; step < 150; ++step) {
            const Rint64 fileSize = model.Size();
            const int op = int(pick(0, 9));
            const Rint64 start = pick(0, fileSize - 1);
            const Rint64 size = pick(1, std::min<Rint64>(12, fileSize - start));
            const RTextColor color = pick(0, 1) ? kA : kB;
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step << " op " << op << " at " << start
                                            << " size " << size);
            if (op <= 1) {
                if (fileSize > 300)
                    continue;
                list.InsertBytes(start, size);
                model.Insert(start, size);
            } else if (op <= 3) {
                if (fileSize < 20)
                    continue;
                list.DeleteBytes(start, size);
                model.Delete(start, size);
            } else if (op == 4) {
                list.ClearBytes(start, size);
                model.Clear(start, size);
            } else {
                const bool join = op >= 7;
                const bool same = op == 9;
                list.ChangeBytes(start, size, color, join, same);
                model.Change(start, size, color, join, same);
            }
            model.Verify(list);
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
    }
}

} // namespace
