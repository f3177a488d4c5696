#include "RListTSRange.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

TSRange Range(uint32_t start, uint32_t end)
{
    return TSRange{{0, start}, {0, end}, start, end};
}

std::vector<std::pair<uint32_t, uint32_t>> Spans(const RListTSRange& list)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list.Get(i).start_byte, list.Get(i).end_byte);
    return out;
}

using SpanList = std::vector<std::pair<uint32_t, uint32_t>>;

TEST(ListsTSRange, FirstArrayHasEightSlots)
{
    RListTSRange list;
    list.Add(Range(0, 1));
    EXPECT_EQ(list.GetCapacity(), 8);
    for (uint32_t i = 1; i < 9; ++i)
        list.Add(Range(i, i + 1));
    EXPECT_EQ(list.GetCapacity(), 16);

    RListTSRange gap;
    gap.InsertRange(0, 3);
    EXPECT_EQ(gap.GetCapacity(), 8);
    EXPECT_EQ(gap.GetCount(), 3);
}

TEST(ListsTSRange, InsertingAnItemOfTheListItselfCopiesItFirst)
{
    RListTSRange list;
    for (uint32_t i = 0; i < 3; ++i)
        list.Add(Range(i * 10, i * 10 + 5));
    list.Insert(0, list.Get(1)); // the slot moves while it is read
    for (int i = 0; i < 5; ++i)
        list.Add(list.Get(0)); // the last of these reallocates
    EXPECT_EQ(Spans(list),
              (SpanList{{10, 15}, {0, 5}, {10, 15}, {20, 25}, {10, 15}, {10, 15}, {10, 15}, {10, 15}, {10, 15}}));
    list.Delete(1);
    list.DeleteRange(2, 6);
    EXPECT_EQ(Spans(list), (SpanList{{10, 15}, {10, 15}}));
}

struct MergeCase
{
    const char* name;
    std::vector<TSRange> old;
    Rint64 from;
    Rint64 to;
    SpanList expected;
};

TEST(ListsTSRange, MergeRangesReplacesTheTouchedOldRanges)
{
    const std::vector<TSRange> old = {Range(0, 5), Range(8, 12), Range(20, 30)};
    const MergeCase cases[] = {
        {"one range touched", old, 9, 15, {{0, 5}, {100, 101}, {102, 103}, {20, 30}}},
        {"an end equal to from touches", old, 12, 15, {{0, 5}, {100, 101}, {102, 103}, {20, 30}}},
        {"a start equal to to does not", old, 9, 20, {{0, 5}, {100, 101}, {102, 103}, {20, 30}}},
        {"all touched", old, 0, 31, {{100, 101}, {102, 103}}},
        {"after every range", old, 40, 50, {{0, 5}, {8, 12}, {20, 30}, {100, 101}, {102, 103}}},
        {"before every range", old, 0, 0, {{100, 101}, {102, 103}, {0, 5}, {8, 12}, {20, 30}}},
        {"in a hole between ranges", old, 6, 7, {{0, 5}, {100, 101}, {102, 103}, {8, 12}, {20, 30}}},
        {"no old ranges", {}, 0, 100, {{100, 101}, {102, 103}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RListTSRange list;
        list.Add(Range(100, 101));
        list.Add(Range(102, 103));
        list.MergeRanges(c.old.data(), int(c.old.size()), c.from, c.to);
        EXPECT_EQ(Spans(list), c.expected);
        EXPECT_LE(list.GetCount(), list.GetCapacity());
    }
}

TEST(ListsTSRange, MergeRangesGrowsPastTheFirstArray)
{
    std::vector<TSRange> old;
    for (uint32_t i = 0; i < 20; ++i)
        old.push_back(Range(i * 10, i * 10 + 5));
    RListTSRange list;
    list.Add(Range(1000, 1001));
    list.MergeRanges(old.data(), int(old.size()), 52, 58);
    ASSERT_EQ(list.GetCount(), 20);
    EXPECT_EQ(list.Get(5).start_byte, 1000u);
    EXPECT_EQ(list.Get(6).start_byte, 60u);
    EXPECT_EQ(list.Get(19).start_byte, 190u);
    EXPECT_EQ(list.GetCapacity(), 32);
}

TSNode Node(uint32_t tag)
{
    TSNode node{};
    node.context[0] = tag;
    node.context[3] = tag * 2;
    node.id = reinterpret_cast<const void*>(std::uintptr_t(tag) << 4);
    return node;
}

bool SameNode(const TSNode& a, const TSNode& b)
{
    return std::memcmp(&a, &b, sizeof(TSNode)) == 0;
}

TEST(ListsTSNode, OwnsCopiesOfItsNodes)
{
    RListTSNode list;
    TSNode source = Node(1);
    list.AddNode(source);
    source.context[0] = 99;
    EXPECT_TRUE(SameNode(*list.GetNode(0), Node(1)));
    EXPECT_NE(list.GetNode(0), &source);

    for (uint32_t tag = 2; tag <= 6; ++tag)
        list.AddNode(Node(tag));
    list.Delete(0);
    list.DeleteRange(1, 2);
    list.PopNode();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(SameNode(*list.GetNode(0), Node(2)));
    EXPECT_TRUE(SameNode(*list.GetNode(1), Node(5)));
    // Remove goes through the virtual Delete, which frees the node.
    EXPECT_EQ(list.Remove(list.GetNode(1)), 1);

    RListTSNode copy;
    copy.AddNode(Node(42));
    copy.Copy(list);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_TRUE(SameNode(*copy.GetNode(0), Node(2)));
    EXPECT_NE(copy.GetNode(0), list.GetNode(0));
    copy.Copy(copy);
    EXPECT_EQ(copy.GetCount(), 1);
}

TEST(ListsTSNode, ClearKeepsTheArrayAndPopOnEmptyDoesNothing)
{
    RListTSNode list;
    for (uint32_t tag = 0; tag < 3; ++tag)
        list.AddNode(Node(tag));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 4);
    list.PopNode();
    EXPECT_EQ(list.GetCount(), 0);

    // Through the base class, Clear still frees the nodes (the leak checker would see them).
    list.AddNode(Node(7));
    RList& base = list;
    base.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
