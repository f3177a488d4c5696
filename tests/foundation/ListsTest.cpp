#include "RList.h"
#include "RListInt.h"
#include "RListTSRange.h"
#include "RListUInt64.h"
#include "RStringList.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

void* P(std::intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

std::vector<std::intptr_t> Values(const RList& list)
{
    std::vector<std::intptr_t> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(reinterpret_cast<std::intptr_t>(list.Get(i)));
    return out;
}

void Fill(RList& list, int n)
{
    for (int i = 0; i < n; ++i)
        list.Add(P(100 + i));
}

TEST(ListsRList, AppendsGrowTheArrayToTwoThenDouble)
{
    RList list;
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.Items(), nullptr);
    const int expected[] = {2, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        list.Add(P(i));
        EXPECT_EQ(list.GetCapacity(), expected[i]) << "after append " << i + 1;
    }
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ListsRList, InsertMovesLaterItemsUpAndMinusOneAppends)
{
    RList list;
    list.Insert(-1, P(1));
    list.Insert(0, P(2)); // grows nothing: capacity 2
    list.Insert(1, P(3)); // full: copies around the gap
    list.Insert(-1, P(4));
    list.Insert(3, P(5)); // full again
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{2, 3, 1, 5, 4}));
    EXPECT_EQ(list.GetCapacity(), 8);
}

struct RangeCase
{
    const char* name;
    int capacity; // SetCapacity before filling, 0 for none
    int count;
    int index;
    int n;
    int wantCapacity;
};

TEST(ListsRList, InsertRangeGrowsAboveTheNewCount)
{
    const RangeCase cases[] = {
        {"3 slots on an empty list", 0, 0, 0, 3, 4},       {"0 slots on a full list of 4", 4, 4, 4, 0, 8},
        {"0 slots on an empty list", 0, 0, 0, 0, 2},       {"1 slot on an empty list", 0, 0, 0, 1, 2},
        {"2 slots on an empty list", 0, 0, 0, 2, 4},       {"room left", 4, 2, 1, 1, 4},
        {"exactly filling counts as full", 4, 2, 0, 2, 8}, {"doubles repeatedly", 4, 3, 3, 20, 32},
        {"from an odd capacity", 3, 3, 0, 3, 12},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RList list;
        if (c.capacity)
            list.SetCapacity(c.capacity);
        Fill(list, c.count);
        ASSERT_EQ(list.GetCapacity(), c.capacity);
        list.InsertRange(c.index, c.n);
        EXPECT_EQ(list.GetCount(), c.count + c.n);
        EXPECT_EQ(list.GetCapacity(), c.wantCapacity);
        for (int i = 0; i < c.index; ++i)
            EXPECT_EQ(list.Get(i), P(100 + i));
        for (int i = c.index; i < c.count; ++i)
            EXPECT_EQ(list.Get(i + c.n), P(100 + i));
    }
}

TEST(ListsRList, DeleteAndDeleteRangeCloseTheGap)
{
    RList list;
    Fill(list, 6);
    list.Delete(0);
    list.DeleteRange(1, 2);
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{101, 104, 105}));
    list.DeleteRange(1, 2);
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{101}));
    EXPECT_EQ(list.GetCapacity(), 8);
}

TEST(ListsRList, CapacityAndCountSetters)
{
    RList list;
    Fill(list, 5);
    list.SetCapacity(3);
    EXPECT_EQ(list.GetCapacity(), 3);
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{100, 101, 102}));

    list.SetCount(5); // grows to exactly 5
    EXPECT_EQ(list.GetCapacity(), 5);
    EXPECT_EQ(list.GetCount(), 5);
    list.Set(4, P(7));
    EXPECT_EQ(list.Get(4), P(7));
    list.SetCount(1);
    EXPECT_EQ(list.GetCapacity(), 5);

    list.SetCapacity(0);
    EXPECT_EQ(list.Items(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

// Records the virtual Delete so that Remove is seen to go through it.
class CountingList : public RList
{
public:
    std::vector<int> deleted;
    void Delete(int Index) override
    {
        deleted.push_back(Index);
        RList::Delete(Index);
    }
};

TEST(ListsRList, FindAndRemoveUseTheFirstEqualPointer)
{
    CountingList list;
    for (int v : {5, 6, 5, 7})
        list.Add(P(v));
    EXPECT_EQ(list.Find(P(5)), 0);
    EXPECT_EQ(list.Find(P(7)), 3);
    EXPECT_EQ(list.Find(P(9)), -1);
    EXPECT_EQ(list.Remove(P(5)), 0);
    EXPECT_EQ(list.Remove(P(9)), -1);
    EXPECT_EQ(list.deleted, std::vector<int>{0});
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{6, 5, 7}));
}

TEST(ListsRList, SortUsesTheCallersComparison)
{
    RList list;
    for (int v : {3, 1, 2, 5, 4})
        list.Add(P(v));
    list.Sort([](const void* a, const void* b) {
        const auto x = *static_cast<const std::intptr_t*>(a);
        const auto y = *static_cast<const std::intptr_t*>(b);
        return x < y ? 1 : x > y ? -1 : 0;
    });
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{5, 4, 3, 2, 1}));
    RList empty;
    empty.Sort(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ListsRList, ClearFreesTheArrayButNotTheItems)
{
    int item = 0;
    RList list;
    list.Add(&item);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.Items(), nullptr);
    list.Add(&item);
    EXPECT_EQ(list.GetCapacity(), 2);
}

// Keeps its arrays itself, gives at least four slots, and checks that the list hands each array back exactly once,
// after asking for the next.
class OwnArrayList : public RList
{
public:
    ~OwnArrayList() override
    {
        FreeArray();
        EXPECT_TRUE(live.empty());
    }

    std::vector<void**> live;
    std::vector<int> asked;
    bool failNext = false;

protected:
    void** NewArray(int& NewCapacity) override
    {
        if (failNext)
            throw std::bad_alloc();
        asked.push_back(NewCapacity);
        NewCapacity = std::max(NewCapacity, 4);
        live.push_back(new void*[size_t(NewCapacity)]);
        return live.back();
    }
    void DeleteArray(void** Array) noexcept override
    {
        if (!Array)
            return;
        const auto found = std::find(live.begin(), live.end(), Array);
        EXPECT_NE(found, live.end()) << "an array freed twice or never made by this list";
        if (found != live.end())
            live.erase(found);
        delete[] Array;
    }
};

TEST(ListsRList, ASubclassSuppliesEveryArrayAndGetsEachBackOnce)
{
    OwnArrayList list;
    list.Add(P(100));
    EXPECT_EQ(list.GetCapacity(), 4); // the room it was given, not the two it asked for
    for (int v = 101; v < 105; ++v)
        list.Add(P(v));
    list.Insert(0, P(7));
    list.InsertRange(2, 5);
    EXPECT_EQ(list.asked, (std::vector<int>{2, 8, 16}));
    EXPECT_EQ(list.live, std::vector<void**>{list.Items()});
    EXPECT_EQ(list.GetCount(), 11);
    EXPECT_EQ(list.Get(1), P(100));
    EXPECT_EQ(list.Get(7), P(101));
    EXPECT_EQ(list.Get(10), P(104));

    list.SetCapacity(3);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCapacity(), 4);
    list.Add(P(9)); // fits the room given
    EXPECT_EQ(list.asked.size(), 4u);

    // A failed allocation leaves the items and the array as they were.
    list.failNext = true;
    EXPECT_THROW(list.Add(P(10)), std::bad_alloc);
    EXPECT_THROW(list.InsertRange(0, 4), std::bad_alloc);
    list.failNext = false;
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetCapacity(), 4);
    EXPECT_EQ(list.Get(0), P(7));
    EXPECT_EQ(list.Get(3), P(9));

    list.Clear();
    EXPECT_TRUE(list.live.empty());
    list.Add(P(1)); // the destructor gives this one back
}

TEST(ListsRList, CapacitiesBeyondAnIntFailWithoutWrapping)
{
    EXPECT_EQ(R_GrowListCapacity(0, 8), 8);
    EXPECT_EQ(R_GrowListCapacity(1 << 29, 2), 1 << 30);
    EXPECT_THROW(R_GrowListCapacity(1 << 30, 2), std::length_error);
    EXPECT_EQ(R_FitListCapacity(1 << 30, 2, (1 << 30) + 5), INT_MAX);
    EXPECT_THROW(R_FitListCapacity(2, 2, INT_MAX), std::length_error);
    EXPECT_THROW(R_FitListCapacity(2, 2, Rint64(INT_MAX) + 10), std::length_error);

    RList list;
    Fill(list, 3);
    EXPECT_THROW(list.InsertRange(1, INT_MAX - 2), std::length_error);
    EXPECT_THROW(list.SetCapacity(-1), std::bad_alloc);
    EXPECT_EQ(Values(list), (std::vector<std::intptr_t>{100, 101, 102}));
    EXPECT_EQ(list.GetCapacity(), 4);
}

// Random inserts and deletes, single and ranged, against a vector.
TEST(ListsRList, RandomEditsMatchAVector)
{
    std::mt19937 rng(20240611);
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    RList list;
    std::vector<std::intptr_t> model;
    std::intptr_t next = 1;
    for (int step = 0; step < 4000; ++step) {
        const int count = int(model.size());
        const int op = pick(0, 9);
        if (op <= 3 || count == 0) {
            const int index = pick(-1, count);
            list.Insert(index, P(next));
            model.insert(index == -1 ? model.end() : model.begin() + index, next);
            ++next;
        } else if (op <= 5) {
            const int index = pick(0, count);
            const int n = pick(0, 9);
            list.InsertRange(index, n);
            for (int i = 0; i < n; ++i) {
                list.Set(index + i, P(next));
                model.insert(model.begin() + index + i, next++);
            }
        } else if (op <= 7) {
            const int index = pick(0, count - 1);
            list.Delete(index);
            model.erase(model.begin() + index);
        } else {
            const int index = pick(0, count - 1);
            const int n = pick(0, count - index);
            list.DeleteRange(index, n);
            model.erase(model.begin() + index, model.begin() + index + n);
        }
        ASSERT_LE(list.GetCount(), list.GetCapacity());
        ASSERT_EQ(Values(list), model) << "step " << step;
        if (step % 1000 == 999) {
            list.Clear();
            model.clear();
        }
    }
}

TEST(ListsRListInt, CopyLeavesHeadroomOnlyWhenItMustGrow)
{
    RListInt source;
    for (int v : {4, -1, 9})
        source.Add(v);

    RListInt small;
    small.Add(1);
    small.Copy(source);
    EXPECT_EQ(small.GetCapacity(), 8);
    ASSERT_EQ(small.GetCount(), 3);
    EXPECT_EQ(small.Get(1), -1);

    RListInt large;
    large.SetCapacity(10);
    for (int v : {7, 7, 7, 7, 7})
        large.Add(v);
    large.Copy(source);
    EXPECT_EQ(large.GetCapacity(), 10);
    EXPECT_EQ(large.GetCount(), 3);
    EXPECT_EQ(large.Find(9), 2);
    EXPECT_EQ(large.Find(7), -1);

    large.Copy(large);
    EXPECT_EQ(large.GetCount(), 3);
}

TEST(ListsRListInt, EditsKeepTheValues)
{
    RListInt list;
    for (int v : {1, 2, 3, 4, 5})
        list.Insert(-1, v);
    list.Insert(0, 0);
    list.InsertRange(2, 2);
    list.Set(2, 10);
    list.Set(3, 11);
    list.DeleteRange(4, 2);
    list.Delete(list.GetCount() - 1);
    std::vector<int> got(list.Items(), list.Items() + list.GetCount());
    EXPECT_EQ(got, (std::vector<int>{0, 1, 10, 11, 4}));
}

struct QuickFindCase
{
    std::vector<Ruint64> items;
    Ruint64 value;
    int expected;
};

TEST(ListsQuickFind, FindsTheLastItemAtMostTheValue)
{
    const std::vector<Ruint64> three = {10, 20, 30};
    const QuickFindCase cases[] = {
        {three, 5, 0},
        {three, 10, 0},
        {three, 15, 0},
        {three, 20, 1},
        {three, 25, 1},
        {three, 30, 2},
        {three, 99, 2},
        {three, ~Ruint64(0), 2},
        {{10}, 0, 0},
        {{10}, 10, 0},
        {{10}, 99, 0},
        {{}, 10, -1},
        {{10, 20, 20, 20, 30}, 20, 2}, // the first equal item the search meets
        {{10, 20, 30, 40, 50, 60, 70, 80}, 79, 6},
        {{10, 20, 30, 40, 50, 60, 70, 80}, 11, 0},
        {{Ruint64(1) << 62, Ruint64(3) << 62}, Ruint64(1) << 63, 0},
    };
    for (const QuickFindCase& c : cases) {
        RListUInt64 list;
        for (Ruint64 v : c.items)
            list.Add(v);
        EXPECT_EQ(list.QuickFind(c.value), c.expected) << "value " << c.value << " in " << c.items.size();
    }
}

TEST(ListsQuickFind, FindComparesValues)
{
    RListUInt64 list;
    for (Ruint64 v : {Ruint64(5), ~Ruint64(0), Ruint64(5)})
        list.Add(v);
    EXPECT_EQ(list.Find(5), 0);
    EXPECT_EQ(list.Find(~Ruint64(0)), 1);
    EXPECT_EQ(list.Find(6), -1);
}

// Each class stops on a bad index with the condition and its own source file.
TEST(ListsDeathTest, BadIndicesAbortNamingTheConditionAndFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        std::function<void()> call;
        const char* pattern;
    };
    const Case cases[] = {
        {[] {
             RList list;
             list.Add(nullptr);
             list.Insert(2, nullptr);
         },
         "Index >= 0 && Index <= Count, file .*RList\\.cpp"},
        {[] {
             RListInt list;
             list.Delete(0);
         },
         "Index >= 0 && Index < Count, file .*RListInt\\.cpp"},
        {[] {
             RListUInt64 list;
             list.InsertRange(-2, 1);
         },
         "Index >= 0 && Index <= Count, file .*RListUInt64\\.cpp"},
        {[] {
             RListTSRange list;
             list.DeleteRange(0, 0);
         },
         "Index >= 0 && Index < Count, file .*RListTSRange\\.cpp"},
        {[] {
             RStringList list;
             list.Insert(1, nullptr);
         },
         "Index >= 0 && Index <= Count, file .*RStringList\\.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.call(), c.pattern);
}

} // namespace
