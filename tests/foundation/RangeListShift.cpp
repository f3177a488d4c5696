#include "RRangeList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

const RTextColor kA(1, 2);
const RTextColor kB(3, 4);

// The list as one sorted vector whose every later record moves on an insert or delete: the plain way the
// chunked list must agree with, record for record.
class VectorModel
{
public:
    struct Rec
    {
        Rint64 start;
        Rint64 size;
        RTextColor color;
        Rint64 End() const { return start + size; }
        bool operator==(const Rec& o) const { return start == o.start && size == o.size && color == o.color; }
    };
    std::vector<Rec> recs;

    int LowerBound(Rint64 p) const
    {
        return int(std::lower_bound(recs.begin(), recs.end(), p, [](const Rec& r, Rint64 v) { return r.start < v; }) -
                   recs.begin());
    }
    int UpperBound(Rint64 p) const
    {
        return int(std::upper_bound(recs.begin(), recs.end(), p, [](Rint64 v, const Rec& r) { return v < r.start; }) -
                   recs.begin());
    }
    int FindRange(Rint64 p) const
    {
        if (recs.empty())
            return -1;
        const int i = UpperBound(p);
        return i == 0 ? 0 : i - 1;
    }
    bool IsInRange(Rint64 p) const
    {
        const int i = FindRange(p);
        return i >= 0 && recs[size_t(i)].start <= p && p < recs[size_t(i)].End();
    }
    void InsertBytes(Rint64 p, Rint64 n)
    {
        const int i = LowerBound(p);
        if (i > 0 && recs[size_t(i - 1)].End() > p)
            recs[size_t(i - 1)].size += n;
        for (size_t j = size_t(i); j < recs.size(); ++j)
            recs[j].start += n;
    }
    bool ClearBytes(Rint64 start, Rint64 size, bool whole, bool keepEmpty)
    {
        const Rint64 end = start + size;
        bool deleted = false;
        int walk = LowerBound(start);
        if (walk > 0) {
            Rec& r = recs[size_t(walk - 1)];
            const Rint64 rEnd = r.End();
            if (rEnd > start) {
                if (whole) {
                    recs.erase(recs.begin() + (walk - 1));
                    --walk;
                    deleted = true;
                } else if (end < rEnd) {
                    r.size = start - r.start;
                    recs.insert(recs.begin() + walk, Rec{end, rEnd - end, r.color});
                    ++walk;
                } else {
                    r.size = start - r.start;
                }
            }
        }
        for (size_t i = size_t(walk); i < recs.size() && recs[i].start < end;) {
            Rec& r = recs[i];
            if (keepEmpty && r.size == 0 && r.start == start) {
                ++i;
                continue;
            }
            if (!whole && r.End() > end) {
                r.size = r.End() - end;
                r.start = end;
                break;
            }
            recs.erase(recs.begin() + Rint64(i));
            deleted = true;
        }
        return deleted;
    }
    bool DeleteBytes(Rint64 start, Rint64 size, bool whole, bool keepEmpty)
    {
        if (recs.empty())
            return false;
        const bool deleted = ClearBytes(start, size, whole, keepEmpty);
        for (Rec& r : recs)
            if (r.start > start)
                r.start -= size;
        return deleted;
    }
    void ChangeBytes(Rint64 start, Rint64 size, const RTextColor& color, bool join, bool same)
    {
        ClearBytes(start, size, false, false);
        const Rec fresh{start, size, color};
        const int index = FindRange(start);
        if (index < 0) {
            recs.push_back(fresh);
            return;
        }
        Rec& r = recs[size_t(index)];
        const Rint64 end = start + size;
        if (join) {
            if (r.End() == start && (!same || r.color == color)) {
                r.size += size;
                const size_t next = size_t(index) + 1;
                if (next < recs.size() && recs[next].start == r.End() && (!same || recs[next].color == r.color)) {
                    r.size += recs[next].size;
                    recs.erase(recs.begin() + Rint64(next));
                }
                return;
            }
            if (r.start == end && (!same || r.color == color)) {
                r.start = start;
                r.size += size;
                return;
            }
        }
        recs.insert(recs.begin() + index + (r.start < start ? 1 : 0), fresh);
    }
    std::vector<Rec> CopyOut(Rint64 start, Rint64 size) const
    {
        std::vector<Rec> out;
        const Rint64 end = start + size;
        int i = LowerBound(start);
        if (i > 0 && recs[size_t(i - 1)].End() > start)
            out.push_back({0, std::min(size, recs[size_t(i - 1)].End() - start), recs[size_t(i - 1)].color});
        for (; i < int(recs.size()) && recs[size_t(i)].start < end; ++i) {
            const Rec& r = recs[size_t(i)];
            if (r.End() >= end) {
                out.push_back({r.start - start, end - r.start, r.color});
                break;
            }
            out.push_back({r.start - start, r.size, r.color});
        }
        return out;
    }
    void Paste(Rint64 start, Rint64 size, const std::vector<Rec>& source)
    {
        ClearBytes(start, size, false, false);
        int e = UpperBound(start) - 1;
        for (size_t k = 0; k < source.size(); ++k) {
            const Rint64 at = start + source[k].start;
            if (k == 0 && e >= 0 && recs[size_t(e)].End() == at) {
                recs[size_t(e)].size += source[k].size;
                continue;
            }
            recs.insert(recs.begin() + (++e), Rec{at, source[k].size, source[k].color});
        }
    }
};

std::vector<VectorModel::Rec> Contents(const RRangeList& list)
{
    std::vector<VectorModel::Rec> out;
    RRangeList::Locker lock(list);
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back({list.Get(i)->start, list.Get(i)->size, list.Get(i)->color});
    return out;
}

// Thousands of records, so that edits cross, split, merge and empty the list's chunks; every answer of the
// list must be the model's after every step. The two largest lists keep nodes in the blocks a large list takes
// them from rather than the heap, the largest most of its leaves and dozens of inner nodes, which lie in blocks
// of their own; edits give nodes back and take them again, and a list cleared after it was large grows as far
// once more.
TEST(RangeListShift, RandomEditsAgreeWithAPlainVector)
{
    struct Case
    {
        unsigned seed;
        int records;
        int steps;
    };
    for (const Case c :
         {Case{1, 3000, 3000}, Case{2, 3000, 3000}, Case{3, 3000, 3000}, Case{4, 40000, 400}, Case{5, 100000, 80}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " records " << c.records);
        std::mt19937_64 rng(c.seed);
        auto pick = [&rng](Rint64 lo, Rint64 hi) { return std::uniform_int_distribution<Rint64>(lo, hi)(rng); };
        RRangeList list(1);
        VectorModel model;
        Rint64 fileSize = 0;
        const auto fill = [&] {
            for (int i = 0; i < c.records; ++i) {
                const Rint64 size = pick(0, 4) == 0 ? 0 : pick(1, 20);
                const RTextColor color = pick(0, 1) ? kA : kB;
                list.AddRange(fileSize, size, color);
                model.recs.push_back({fileSize, size, color});
                fileSize += size + pick(0, 12);
            }
        };
        fill();
        RRangeList saved(1);
        std::vector<VectorModel::Rec> savedModel;
        Rint64 savedSize = 1; // a paste puts back as many bytes as were copied, as undo does
        for (int step = 0; step < c.steps; ++step) {
            const int op = int(pick(0, 11));
            const Rint64 start = pick(0, fileSize);
            // Mostly small edits, now and then one that spans many chunks.
            const Rint64 size = pick(0, 30) == 0 ? pick(1, fileSize / 3 + 1) : pick(1, 16);
            const bool whole = pick(0, 1) != 0;
            const bool keep = pick(0, 1) != 0;
            const RTextColor color = pick(0, 1) ? kA : kB;
            SCOPED_TRACE(testing::Message() << "step " << step << " op " << op << " at " << start << " size " << size);
            switch (op) {
            case 0:
            case 1:
            case 2:
                list.InsertBytes(start, size);
                model.InsertBytes(start, size);
                fileSize += size;
                break;
            case 3:
            case 4:
            case 5:
                EXPECT_EQ(model.DeleteBytes(start, size, whole, keep), list.DeleteBytes(start, size, whole, keep));
                fileSize = std::max<Rint64>(fileSize - size, 1);
                break;
            case 6:
                EXPECT_EQ(model.ClearBytes(start, size, whole, keep), list.ClearBytes(start, size, whole, keep));
                break;
            case 7:
            case 8:
                list.ChangeBytes(start, size, color, op == 8);
                model.ChangeBytes(start, size, color, op == 8, false);
                break;
            case 9:
                list.ChangeBytes(start, size, color, true, true);
                model.ChangeBytes(start, size, color, true, true);
                break;
            case 10: {
                saved.Clear();
                savedSize = size;
                list.CopyToList(start, size, saved);
                savedModel = model.CopyOut(start, size);
                ASSERT_EQ(savedModel, Contents(saved));
                break;
            }
            case 11:
                list.PasteFromList(start, savedSize, saved);
                model.Paste(start, savedSize, savedModel);
                break;
            }
            ASSERT_EQ(int(model.recs.size()), list.GetCount());
            for (int probe = 0; probe < 8; ++probe) {
                const Rint64 at = pick(-2, fileSize + 2);
                ASSERT_EQ(model.FindRange(at), list.FindRange(at)) << "at " << at;
                ASSERT_EQ(model.IsInRange(at), list.IsInRange(at)) << "at " << at;
            }
            if (step % 25 == 0 || op >= 10) {
                ASSERT_EQ(model.recs, Contents(list));
            }
            // Look-ups that walk the file up and down, as paint does, pass from each chunk into its neighbours.
            if (step % 250 == 0 && c.records <= 3000) {
                for (Rint64 at = -2; at <= fileSize + 2; at += 3) {
                    ASSERT_EQ(model.FindRange(at), list.FindRange(at)) << "up at " << at;
                    ASSERT_EQ(model.IsInRange(at), list.IsInRange(at)) << "up at " << at;
                }
                for (Rint64 at = fileSize + 2; at >= -2; at -= 2) {
                    ASSERT_EQ(model.IsInRange(at), list.IsInRange(at)) << "down at " << at;
                    ASSERT_EQ(model.FindRange(at), list.FindRange(at)) << "down at " << at;
                }
            }
        }
        ASSERT_EQ(model.recs, Contents(list));
        list.Clear();
        model.recs.clear();
        fileSize = 0;
        EXPECT_EQ(-1, list.FindRange(0));
        fill();
        list.InsertBytes(fileSize / 2, 5);
        model.InsertBytes(fileSize / 2, 5);
        EXPECT_EQ(model.DeleteBytes(fileSize / 3, 40, false, false), list.DeleteBytes(fileSize / 3, 40));
        ASSERT_EQ(model.recs, Contents(list));
    }
}

// Records added and removed by index, in random order, from empty to thousands and back to empty: the tree grows
// and shrinks through every height, splits and merges nodes at both ends and in the middle, and ranges move
// while it does. Starts written through Get between their neighbours' must be found by the next look-ups.
TEST(RangeListShift, IndexEditsFromEmptyToThousandsAndBack)
{
    struct Case
    {
        int records;
        unsigned seed;
    };
    const Case cases[] = {{1, 1}, {3, 2}, {70, 3}, {5000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "records " << c.records << " seed " << c.seed);
        std::mt19937_64 rng(c.seed);
        auto pick = [&rng](Rint64 lo, Rint64 hi) { return std::uniform_int_distribution<Rint64>(lo, hi)(rng); };
        RRangeList list(1);
        VectorModel model;
        auto check = [&](int step) {
            ASSERT_EQ(int(model.recs.size()), list.GetCount()) << "step " << step;
            const Rint64 end = model.recs.empty() ? 10 : model.recs.back().End() + 10;
            for (int probe = 0; probe < 16; ++probe) {
                const Rint64 at = pick(-5, end);
                ASSERT_EQ(model.FindRange(at), list.FindRange(at)) << "step " << step << " at " << at;
                ASSERT_EQ(model.IsInRange(at), list.IsInRange(at)) << "step " << step << " at " << at;
            }
        };
        // Each new record goes to its sorted place: starts 16 apart leave room for moves and writes.
        std::vector<Rint64> starts;
        for (int i = 0; i < c.records; ++i)
            starts.push_back(Rint64(i) * 16);
        std::shuffle(starts.begin(), starts.end(), rng);
        for (size_t k = 0; k < starts.size(); ++k) {
            const Rint64 start = starts[k];
            const int index = model.LowerBound(start);
            const Rint64 size = pick(1, 8);
            const RTextColor color = pick(0, 1) ? kA : kB;
            list.AddRange(start, size, color, index);
            model.recs.insert(model.recs.begin() + index, {start, size, color});
            if (k % 7 == 0) {
                ASSERT_NO_FATAL_FAILURE(check(int(k)));
            }
        }
        ASSERT_EQ(model.recs, Contents(list));
        // All records move at once, then each one down by a byte through its pointer: every node's first start
        // is written behind the tree's back, and the look-ups must route by the new ones.
        list.InsertBytes(0, 7);
        model.InsertBytes(0, 7);
        ASSERT_EQ(model.recs, Contents(list));
        for (int i = 0; i < int(model.recs.size()); ++i) {
            --model.recs[size_t(i)].start;
            list.Get(i)->start -= 1;
            // Asked right away, while the look-up before still remembers the neighbouring leaf.
            ASSERT_EQ(i, list.FindRange(model.recs[size_t(i)].start)) << i;
        }
        for (int i = 0; i < int(model.recs.size()); ++i) {
            ASSERT_EQ(i, list.FindRange(model.recs[size_t(i)].start)) << i;
            ASSERT_TRUE(list.IsInRange(model.recs[size_t(i)].start)) << i;
        }
        // A move of all that reading the last record leaves pending above the others, while the list shrinks.
        list.InsertBytes(0, 3);
        model.InsertBytes(0, 3);
        ASSERT_EQ(model.recs.back().start, list.Get(list.GetCount() - 1)->start);
        for (int step = 0; !model.recs.empty(); ++step) {
            const int op = int(pick(0, 5));
            const int index = int(pick(0, Rint64(model.recs.size()) - 1));
            if (op == 0) {
                // Moves every record from index on, the first of a node included.
                const Rint64 at = model.recs[size_t(index)].start;
                const Rint64 by = pick(1, 3);
                list.InsertBytes(at, by);
                model.InsertBytes(at, by);
            } else if (op == 1) {
                // A start written in place between its neighbours' ends and starts.
                const Rint64 low = index == 0 ? 0 : model.recs[size_t(index - 1)].End();
                const Rint64 high = index + 1 < int(model.recs.size()) ? model.recs[size_t(index + 1)].start : low + 50;
                VectorModel::Rec& r = model.recs[size_t(index)];
                if (high - r.size > low) {
                    const Rint64 old = r.start;
                    r.start = pick(low, high - r.size);
                    list.Get(index)->start = r.start;
                    for (const Rint64 at : {old - 1, old, r.start - 1, r.start, r.End()}) {
                        ASSERT_EQ(model.FindRange(at), list.FindRange(at)) << "written, at " << at;
                        ASSERT_EQ(model.IsInRange(at), list.IsInRange(at)) << "written, at " << at;
                    }
                }
            } else {
                // Removals outnumber the rest, so the list ends empty.
                const int count = int(std::min<Rint64>(pick(1, 40), Rint64(model.recs.size()) - index));
                for (int k = 0; k < count; ++k)
                    list.DeleteRange(index);
                model.recs.erase(model.recs.begin() + index, model.recs.begin() + index + count);
            }
            ASSERT_NO_FATAL_FAILURE(check(step));
            if (step % 10 == 0 || model.recs.size() < 300) {
                ASSERT_EQ(model.recs, Contents(list)) << "step " << step;
            }
        }
        // Empty, and usable again.
        EXPECT_EQ(-1, list.FindRange(0));
        EXPECT_FALSE(list.IsInRange(0));
        list.InsertBytes(0, 5);
        list.AddRange(3, 2, kA);
        EXPECT_TRUE(list.IsInRange(4));
        EXPECT_EQ(0, list.FindRange(100));
        EXPECT_TRUE(list.Compare(0, 3, 2));
    }
}

// Every record's neighbourhood of calls that the shift touches: a write of a start through Get (the first
// record of a chunk included) is seen by later look-ups, and painting and copying see the moved starts.
TEST(RangeListShift, StartsWrittenThroughGetAndLookUpsAfterShifts)
{
    RRangeList list(1);
    constexpr int kRecords = 5000;
    for (int i = 0; i < kRecords; ++i)
        list.AddRange(Rint64(i) * 10, 5, i % 2 ? kA : kB);
    list.InsertBytes(0, 7);
    list.InsertBytes(25000 + 7, 3); // inside the list: records from 2500 on move again
    for (int i = 0; i < kRecords; ++i) {
        const Rint64 expected = Rint64(i) * 10 + 7 + (i >= 2500 ? 3 : 0);
        ASSERT_EQ(expected, list.Get(i)->start) << i;
    }
    // Every record moves one byte up through its pointer, after the shifts left chunks unsettled again.
    list.DeleteBytes(0, 2);
    for (int i = 0; i < kRecords; ++i)
        list.Get(i)->start += 1;
    for (int i = 0; i < kRecords; i += 97) {
        const Rint64 start = Rint64(i) * 10 + 6 + (i >= 2500 ? 3 : 0);
        EXPECT_EQ(i, list.FindRange(start)) << i;
        EXPECT_TRUE(list.IsInRange(start + 4)) << i;
        EXPECT_FALSE(list.IsInRange(start + 5)) << i;
    }
    std::vector<RTextColor> cells(30, RTextColor(0, 0));
    list.ColorArea(Rint64(4000) * 10 + 9, 30, cells.data());
    for (int cell = 0; cell < 30; ++cell) {
        const bool covered = cell % 10 < 5;
        const RTextColor expected = !covered ? RTextColor(0, 0) : (4000 + cell / 10) % 2 ? kA : kB;
        EXPECT_EQ(expected, cells[size_t(cell)]) << cell;
    }
}

} // namespace
