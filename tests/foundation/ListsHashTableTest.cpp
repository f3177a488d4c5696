#include "RHashTable.h"
#include "RQuickList.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

void* P(std::intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

// Items that carry their names, as the members of a structure do: such a list is its own index while short.
struct NamedItem
{
    std::string name;
};

class NamedItemList : public RQuickList
{
public:
    NamedItemList() : RQuickList([](const void* item) { return static_cast<const NamedItem*>(item)->name.c_str(); }) {}
};

int ChainLength(const RHashTable& table, int bucket)
{
    int n = 0;
    for (const RHashEntry* e = table.GetChain(bucket); e; e = e->Next)
        ++n;
    return n;
}

int EntryCount(const RHashTable& table)
{
    int n = 0;
    for (int i = 0; i < table.GetSize(); ++i)
        n += ChainLength(table, i);
    return n;
}

TEST(ListsHashTable, ByteTableStartsWithTheSeedAndStaysBelowTheTopBit)
{
    EXPECT_EQ(gHashTable[0], 0xB97F85u);
    for (std::uint32_t v : gHashTable)
        EXPECT_LT(v, 0x80000000u);
    EXPECT_EQ(RHashTable::Hash(""), 0xB97F85u);
    // Bytes above 0x7F index the top half of the table rather than before it.
    EXPECT_EQ(RHashTable::Hash("\xFF\x80"), 0xB97F85u ^ gHashTable[0xFF] ^ gHashTable[0x80]);
}

TEST(ListsHashTable, BucketCountIsAPowerOfTwoAboveOneOrElseTwo)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 4}, {6, 2}, {16, 16}, {128, 128}, {-8, 2}};
    for (auto [n, size] : cases) {
        RHashTable table(n);
        EXPECT_EQ(table.GetSize(), size) << n;
        EXPECT_EQ(EntryCount(table), 0);
    }
}

TEST(ListsHashTable, ThresholdsAreAboutSizeTimesLog2Size)
{
    const std::pair<int, int> cases[] = {{2, 2}, {4, 8}, {8, 23}, {16, 64}, {32, 160}, {1024, 10240}};
    for (auto [size, threshold] : cases)
        EXPECT_EQ(RHashTable(size).GetThreshold(), threshold) << size;
}

TEST(ListsHashTable, DoublesWhenTheAddCountReachesTheThreshold)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back("k" + std::to_string(i));
    RHashTable table(2);
    std::vector<int> sizes;
    for (int i = 0; i < 100; ++i) {
        table.Add(keys[i].c_str(), P(i + 1), false);
        sizes.push_back(table.GetSize());
    }
    // 2 adds fit 2 buckets, 8 fit 4, 23 fit 8, 64 fit 16.
    for (int i = 0; i < 100; ++i) {
        const int want = i < 2 ? 2 : i < 8 ? 4 : i < 23 ? 8 : i < 64 ? 16 : 32;
        EXPECT_EQ(sizes[i], want) << "after " << i + 1 << " adds";
    }
    EXPECT_EQ(table.GetAddCount(), 100);
    EXPECT_EQ(EntryCount(table), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(table.Find(keys[i].c_str()), P(i + 1)) << keys[i];
}

TEST(ListsHashTable, RemoveAndClearDoNotLowerTheAddCount)
{
    RHashTable table(4);
    const char* keys[] = {"a", "b", "c"};
    for (const char* key : keys)
        table.Add(key, P(1), false);
    EXPECT_EQ(table.Remove("b"), 1);
    EXPECT_EQ(table.Remove("b"), 0);
    EXPECT_EQ(table.GetAddCount(), 3);
    table.Clear();
    EXPECT_EQ(table.GetAddCount(), 3);
    EXPECT_EQ(table.GetSize(), 4);
    EXPECT_EQ(EntryCount(table), 0);
    EXPECT_EQ(table.Find("a"), nullptr);
}

TEST(ListsHashTable, PermutedKeysShareAChainAndAreStillTold)
{
    RHashTable table(16);
    table.Add("ab", P(1), false);
    table.Add("ba", P(2), false);
    EXPECT_EQ(RHashTable::Hash("ab"), RHashTable::Hash("ba"));
    const int bucket = table.Bucket("ab");
    EXPECT_EQ(ChainLength(table, bucket), 2);
    EXPECT_EQ(table.Find("ab"), P(1));
    EXPECT_EQ(table.Find("ba"), P(2));
    EXPECT_EQ(table.Find("aab"), nullptr);
}

TEST(ListsHashTable, DuplicateKeysShadowUntilRemoved)
{
    RHashTable table(2);
    // Separate buffers: entries compare key text, not key pointers.
    char first[] = "x";
    char second[] = "x";
    table.Add(first, P(1), false);
    table.Add(second, P(2), false);
    EXPECT_EQ(EntryCount(table), 2);
    EXPECT_EQ(table.Find("x"), P(2));
    EXPECT_EQ(table.Remove("x"), 1);
    EXPECT_EQ(table.Find("x"), P(1));
    EXPECT_EQ(table.FindRec("x")->Key, first);
    EXPECT_EQ(table.Remove("x"), 1);
    EXPECT_EQ(table.Find("x"), nullptr);
}

TEST(ListsHashTable, ShadowingSurvivesGrowth)
{
    RHashTable table(2);
    table.Add("x", P(1), false);
    table.Add("x", P(2), false);
    std::vector<std::string> fillers;
    for (int i = 0; i < 30; ++i)
        fillers.push_back("f" + std::to_string(i));
    for (const std::string& key : fillers)
        table.Add(key.c_str(), P(9), false);
    ASSERT_EQ(table.GetSize(), 16);
    EXPECT_EQ(table.Find("x"), P(2));
    table.Remove("x");
    EXPECT_EQ(table.Find("x"), P(1));
}

TEST(ListsHashTable, ReplaceTakesTheNewKeyAndDataWithoutANewEntry)
{
    RHashTable table(2);
    char first[] = "name";
    char second[] = "name";
    table.Add(first, P(1), true); // nothing to replace: a new entry
    table.Add(second, P(2), true);
    EXPECT_EQ(table.GetAddCount(), 1);
    EXPECT_EQ(EntryCount(table), 1);
    EXPECT_EQ(table.FindRec("name")->Key, second);
    EXPECT_EQ(table.Find("name"), P(2));
}

// Random adds and removes of short keys (many collide) against a multimap of stacks.
TEST(ListsHashTable, RandomAddsAndRemovesMatchAModel)
{
    std::mt19937 rng(7);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        std::string key;
        for (int n = 1 + int(rng() % 3); n > 0; --n)
            key += char('a' + rng() % 4);
        keys.push_back(key);
    }
    std::map<std::string, std::vector<std::intptr_t>> model;
    RHashTable table(2);
    for (int step = 0; step < 3000; ++step) {
        const std::string& key = keys[rng() % keys.size()];
        if (rng() % 3 != 0) {
            const bool replace = rng() % 4 == 0;
            table.Add(key.c_str(), P(step + 1), replace);
            auto& stack = model[key];
            if (replace && !stack.empty())
                stack.back() = step + 1;
            else
                stack.push_back(step + 1);
        } else {
            auto& stack = model[key];
            EXPECT_EQ(table.Remove(key.c_str()), stack.empty() ? 0 : 1);
            if (!stack.empty())
                stack.pop_back();
        }
        for (const auto& [name, stack] : model)
            ASSERT_EQ(table.Find(name.c_str()), stack.empty() ? nullptr : P(stack.back())) << name << " step " << step;
    }
}

TEST(ListsQuickList, IndexesTheListByName)
{
    RQuickList list;
    EXPECT_EQ(list.Find("a"), nullptr);
    EXPECT_EQ(list.GetTable(), nullptr);
    EXPECT_EQ(list.Remove("a", 0), 0);

    list.Add("a", P(1), false);
    EXPECT_EQ(list.GetTable(), nullptr); // a few names are found without a table
    list.Add("b", P(2), false);
    list.Add("a", P(3), true); // replaces in the table, still appended to the list
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Get(2), P(3));
    EXPECT_EQ(list.Find("a"), P(3));
    EXPECT_EQ(list.Find("b"), P(2));
}

TEST(ListsQuickList, RemoveTakesTheNameAndTheGivenSlot)
{
    RQuickList list;
    list.Add("a", P(1), false);
    list.Add("b", P(2), false);
    list.Add("c", P(3), false);

    EXPECT_EQ(list.Remove("b", 1), 1);
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(1), P(3));

    // -1: the name goes, the slot stays, and the result says nothing was removed from the list.
    EXPECT_EQ(list.Remove("a", -1), 0);
    EXPECT_EQ(list.Find("a"), nullptr);
    EXPECT_EQ(list.GetCount(), 2);

    EXPECT_EQ(list.Remove("zz", 0), 0);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(ListsQuickList, ClearEmptiesTheIndexToo)
{
    RQuickList list;
    list.Add("a", P(1), false);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Find("a"), nullptr);
    list.Add("a", P(2), false);
    EXPECT_EQ(list.Find("a"), P(2));
    EXPECT_EQ(list.Find(P(2)), 0); // the list's own pointer search is still there
}

// The same model against the list: a name added again shadows its older data until removed. Runs either go on
// long after the index moved from inline to a table, or start afresh each time it moved, so that adds, replaces
// and removes of duplicates meet both forms of the index and the move between them.
struct QuickListModelCase
{
    int keyCount;
    bool restartWhenTabled;
    bool namedItems; // a list of items that carry their names
};

class ListsQuickListModel : public ::testing::TestWithParam<QuickListModelCase>
{
};

TEST_P(ListsQuickListModel, RandomAddsAndRemovesOfDuplicatesMatchAModel)
{
    const QuickListModelCase param = GetParam();
    std::mt19937 rng(11);
    std::vector<std::string> keys;
    for (int i = 0; i < param.keyCount; ++i)
        keys.push_back(std::string(1 + i % 3, char('a' + i)));
    std::map<std::string, std::vector<std::intptr_t>> model;
    std::unique_ptr<RQuickList> owned =
        param.namedItems ? std::make_unique<NamedItemList>() : std::make_unique<RQuickList>();
    RQuickList& list = *owned;
    // The data of step s is item s; a list of named items is given each item's own name.
    std::vector<NamedItem> items(4001);
    auto data = [&](std::intptr_t id) { return param.namedItems ? static_cast<void*>(&items[size_t(id)]) : P(id); };
    int moves = 0;
    for (int step = 0; step < 4000; ++step) {
        if (param.restartWhenTabled && list.GetTable()) {
            ++moves;
            list.Clear();
            model.clear();
        }
        const std::string& key = keys[rng() % keys.size()];
        auto& stack = model[key];
        if (rng() % 3 != 0) {
            const bool replace = rng() % 4 == 0;
            items[size_t(step + 1)].name = key;
            list.Add(param.namedItems ? items[size_t(step + 1)].name.c_str() : key.c_str(), data(step + 1), replace);
            EXPECT_EQ(list.Get(list.GetCount() - 1), data(step + 1));
            if (replace && !stack.empty())
                stack.back() = step + 1;
            else
                stack.push_back(step + 1);
        } else {
            EXPECT_EQ(list.Remove(key.c_str(), -1), 0);
            if (!stack.empty())
                stack.pop_back();
        }
        for (const auto& [name, names] : model)
            ASSERT_EQ(list.Find(name.c_str()), names.empty() ? nullptr : data(names.back()))
                << name << " step " << step;
    }
    EXPECT_TRUE(param.restartWhenTabled ? moves > 10 : list.GetTable() != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, ListsQuickListModel,
                         ::testing::Values(QuickListModelCase{12, false, false}, QuickListModelCase{3, true, false},
                                           QuickListModelCase{12, true, false}, QuickListModelCase{12, false, true},
                                           QuickListModelCase{3, true, true}, QuickListModelCase{12, true, true}),
                         [](const ::testing::TestParamInfo<QuickListModelCase>& info) {
                             return "Keys" + std::to_string(info.param.keyCount) +
                                    (info.param.restartWhenTabled ? "Restarting" : "Growing") +
                                    (info.param.namedItems ? "NamedItems" : "");
                         });

// A list of named items with only plain adds, the way structures fill theirs: the newest of a name answers, through
// the move to a table and back after Clear.
TEST(ListsQuickList, NamedItemsAreTheirOwnIndexUntilTheListGrows)
{
    static const char* const kNames[] = {"a", "b", "a", "c", "d", "e", "f", "g", "a", "h"};
    std::vector<NamedItem> items;
    for (const char* name : kNames)
        items.push_back(NamedItem{name});
    NamedItemList list;
    for (size_t i = 0; i < items.size(); ++i) {
        list.Add(items[i].name.c_str(), &items[i], false);
        EXPECT_EQ(list.GetTable() != nullptr, int(i) >= RQuickList::InlineNames) << i;
        EXPECT_EQ(list.Find("a"), &items[i >= 8 ? 8 : i >= 2 ? 2 : 0]) << i;
        EXPECT_EQ(list.Find(kNames[i]), &items[i]) << i;
    }
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.Remove("a", 8), 1);
    EXPECT_EQ(list.Find("a"), &items[2]);
    list.Clear();
    EXPECT_EQ(list.Find("a"), nullptr);
    list.Add(items[1].name.c_str(), &items[1], false);
    EXPECT_EQ(list.GetTable(), nullptr);
    EXPECT_EQ(list.Find("b"), &items[1]);
}

// Whoever remembers what a name found may keep the answer while the name's count stands still: every change that
// could give another answer moves it, whichever form the index has.
struct NameCountCase
{
    const char* name;
    std::function<void(RQuickList& list, std::vector<NamedItem>& items)> change;
    bool namedItems;
    bool emptiesIndex = false;
};

void PrintTo(const NameCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListsQuickListNameCount : public ::testing::TestWithParam<NameCountCase>
{
};

constexpr const char* kProbe = "probe";

void AddNamed(RQuickList& list, std::vector<NamedItem>& items, size_t i, bool replace = false)
{
    list.Add(items[i].name.c_str(), &items[i], replace);
}

// Fills the list with nine other names, enough that its index is a table.
void FillOthers(RQuickList& list, std::vector<NamedItem>& items)
{
    for (size_t i = 1; i <= 9; ++i)
        AddNamed(list, items, i);
}

const NameCountCase kNameCountCases[] = {
    {"AddInline", [](RQuickList& l, std::vector<NamedItem>& it) { AddNamed(l, it, 0); }, false},
    {"AddToATable",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         FillOthers(l, it);
         AddNamed(l, it, 0);
     },
     false},
    {"ReplaceInline",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 0);
         AddNamed(l, it, 10, true);
     },
     false},
    {"RemoveInline",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 0);
         l.Remove(kProbe, -1);
     },
     false},
    {"RemoveFromATable",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         FillOthers(l, it);
         AddNamed(l, it, 0);
         l.Remove(kProbe, l.GetCount() - 1);
     },
     false},
    {"ClearOfOtherNames",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 1);
         l.Clear();
     },
     false, true},
    {"AddNamedItem", [](RQuickList& l, std::vector<NamedItem>& it) { AddNamed(l, it, 0); }, true},
    {"NamedItemsMoveToATable",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 0);
         FillOthers(l, it);
     },
     true},
    {"RemoveNamedItem",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 0);
         l.Remove(kProbe, 0);
     },
     true},
    {"ClearOfOtherNamedItems",
     [](RQuickList& l, std::vector<NamedItem>& it) {
         AddNamed(l, it, 1);
         l.Clear();
     },
     true, true},
};

TEST_P(ListsQuickListNameCount, MovesOnEveryChangeOfTheName)
{
    const NameCountCase& c = GetParam();
    std::vector<NamedItem> items{{kProbe}};
    for (int i = 1; i <= 9; ++i)
        items.push_back(NamedItem{"other" + std::to_string(i)});
    items.push_back(NamedItem{kProbe});
    const int counter = RQuickList::NameCounter(kProbe);
    std::unique_ptr<RQuickList> list =
        c.namedItems ? std::make_unique<NamedItemList>() : std::make_unique<RQuickList>();
    Ruint64 before = RQuickList::NameChanges(counter);
    const Ruint64 outsideMembers = RQuickList::NameChanges(counter, false);
    c.change(*list, items);
    EXPECT_GT(RQuickList::NameChanges(counter), before);
    // Named items (a structure's members) count apart: the count without them moves only when an index goes.
    if (c.namedItems && !c.emptiesIndex)
        EXPECT_EQ(RQuickList::NameChanges(counter, false), outsideMembers);
    else
        EXPECT_GT(RQuickList::NameChanges(counter, false), outsideMembers);
    // A list that ends with names in it moves the counts too, since its names may go with it.
    const bool holdsNames =
        std::any_of(items.begin(), items.end(), [&](const NamedItem& item) { return list->Find(item.name.c_str()); });
    if (holdsNames) {
        before = RQuickList::NameChanges(counter);
        list.reset();
        EXPECT_GT(RQuickList::NameChanges(counter), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ListsQuickListNameCount, ::testing::ValuesIn(kNameCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListsQuickList, RemovingTheNewestDuplicateTakesItsSlotAndShowsTheOlder)
{
    RQuickList list;
    // Enough other names that the index is a table.
    static const char* const others[] = {"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8", "o9"};
    static_assert(std::size(others) > RQuickList::InlineNames);
    for (const char* other : others)
        list.Add(other, P(100), false);
    ASSERT_NE(list.GetTable(), nullptr);
    char first[] = "x";
    char second[] = "x";
    list.Add(first, P(1), false);
    list.Add("y", P(2), false);
    list.Add(second, P(3), false);
    // One table entry per name: declaring one name a million times neither grows nor rehashes the table.
    EXPECT_EQ(list.GetTable()->GetAddCount(), 11);
    EXPECT_EQ(list.Remove("x", 11), 1);
    EXPECT_EQ(list.GetCount(), 11);
    EXPECT_EQ(list.Find("x"), P(1));
    EXPECT_EQ(list.GetTable()->FindRec("x")->Key, first);
    EXPECT_EQ(list.Remove("x", 9), 1);
    EXPECT_EQ(list.Find("x"), nullptr);
    EXPECT_EQ(list.Find("y"), P(2));
    // Gone for good, also for a name added again afterwards.
    list.Add("x", P(4), false);
    EXPECT_EQ(list.Find("x"), P(4));
    EXPECT_EQ(list.Remove("x", -1), 0);
    EXPECT_EQ(list.Find("x"), nullptr);
}

} // namespace
