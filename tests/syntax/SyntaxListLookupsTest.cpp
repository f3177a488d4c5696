#include "RList.h"
#include "RSyntax.h"
#include "RSyntaxList.h"

#include <gtest/gtest.h>

namespace {

struct Entry
{
    const char* name;
    int id;
    int rank = 0;
    int keepOnTop = 0;
    int visible = 1;
};

class SyntaxListLookups : public ::testing::Test
{
protected:
    void Fill(std::initializer_list<Entry> entries)
    {
        for (const Entry& e : entries) {
            auto* syntax = new RSyntax;
            syntax->fName = QString::fromUtf8(e.name);
            syntax->SetID(e.id);
            syntax->fRecentRank = e.rank;
            syntax->fKeepOnTop = e.keepOnTop;
            syntax->fVisible = e.visible;
            syntax->fInjectionName = QString::fromUtf8(e.name).toLower();
            fList.Insert(-1, syntax);
        }
    }
    int IdOf(const QString& name) const
    {
        const RSyntax* found = fList.FindSyntax(name);
        return found ? found->fID : 0;
    }

    RSyntaxList fList;
};

} // namespace

TEST_F(SyntaxListLookups, ByNameAnExactMatchWinsOverAnEarlierAcceleratorMatch)
{
    Fill({{"G&o", 1}, {"Go", 2}, {"&Rust", 3}, {"&&", 4}, {"C", 5}});
    const struct
    {
        const char* name;
        int id;
    } cases[] = {
        {"Go", 2},    // exact, though "G&o" comes first
        {"G&o", 1},   // exact
        {"Rust", 3},  // second pass
        {"&Rust", 3}, // first pass
        {"", 4},      // only ampersands
        {"rust", 0},  // case counts
        {"Rust ", 0}, // no trimming
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdOf(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST_F(SyntaxListLookups, AMenuEntryFindsItsSyntaxWithTheAcceleratorsOfBothSidesLeftOut)
{
    Fill({{"G&o", 1}, {"Go", 2}, {"&Rust", 3}, {"&&", 4}, {"C&&", 5}});
    const struct
    {
        const char* text;
        int id;
    } cases[] = {
        {"Go", 2},    // exact, though "G&o" comes first
        {"G&o", 1},   // exact
        {"&Go", 1},   // neither exact: the first that is "Go" without its "&"
        {"R&ust", 3}, // the entry's accelerator sits elsewhere
        {"&C", 5},    // doubled ampersands go too
        {"", 0},      // an empty entry names nothing, not the ampersands-only syntax
        {"rust", 0},  // case counts
    };
    for (const auto& c : cases) {
        const RSyntax* found = fList.FindSyntaxForEntry(QString::fromUtf8(c.text));
        EXPECT_EQ(found ? found->fID : 0, c.id) << c.text;
    }
}

TEST_F(SyntaxListLookups, AnEmptyNameFindsAnEmptyNameFirst)
{
    Fill({{"C", 1}, {"", 2}, {"&", 3}});
    EXPECT_EQ(IdOf(QString()), 2);
    fList.Clear();
    Fill({{"C", 1}});
    EXPECT_EQ(IdOf(QString()), 0);
}

TEST_F(SyntaxListLookups, ByIdTheFirstOfTheIdAndItsIndex)
{
    Fill({{"A", 7}, {"B", 3}, {"C", 7}});
    EXPECT_EQ(fList.FindSyntax(7), fList.Get(0));
    EXPECT_EQ(fList.FindSyntaxIndex(7), 0);
    EXPECT_EQ(fList.FindSyntaxIndex(3), 1);
    EXPECT_EQ(fList.FindSyntaxIndex(9), -1);
    EXPECT_EQ(fList.FindSyntax(9), nullptr);
    EXPECT_EQ(fList.FindSyntaxInjectionID(QStringLiteral("b")), 3);
    EXPECT_EQ(fList.FindSyntaxInjectionID(QStringLiteral("B")), 0);
    EXPECT_EQ(fList.FindSyntaxInjectionID(QString()), 0);
}

TEST_F(SyntaxListLookups, CopiesAreDeepAndInOrderAndEmptyTheTarget)
{
    Fill({{"A", 1, 2}, {"B", 2, 0, 1}});
    fList.Get(0)->fDLLFile = QStringLiteral("($SYNTAX_DLL_DIR)/a.so");
    RList working;
    auto* stale = new RSyntax;
    working.Add(stale);
    RSyntaxList::CopySyntaxes(working, fList);
    ASSERT_EQ(working.GetCount(), 2);
    auto* first = static_cast<RSyntax*>(working.Get(0));
    EXPECT_NE(first, fList.Get(0));
    EXPECT_EQ(first->fName, QStringLiteral("A"));
    EXPECT_EQ(first->fRecentRank, 2);
    EXPECT_EQ(first->fDLLFile, QStringLiteral("($SYNTAX_DLL_DIR)/a.so"));
    EXPECT_EQ(static_cast<RSyntax*>(working.Get(1))->fKeepOnTop, 1);
    first->fName = QStringLiteral("Changed");
    EXPECT_EQ(fList.Get(0)->fName, QStringLiteral("A"));

    RSyntaxList back;
    back.Insert(-1, new RSyntax);
    RSyntaxList::CopySyntaxes(back, working);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.Get(0)->fName, QStringLiteral("Changed"));
    EXPECT_EQ(back.Get(1)->fID, 2);
    RSyntaxList::ClearSyntaxes(working);
    EXPECT_EQ(working.GetCount(), 0);
}

TEST_F(SyntaxListLookups, AWorkingListTakesAnEntryByNameWithoutAccelerators)
{
    RList working;
    for (const char* name : {"&Bash", "C", "&Go"}) {
        auto* syntax = new RSyntax;
        syntax->fName = QString::fromUtf8(name);
        working.Add(syntax);
    }
    auto* added = new RSyntax;
    added->fName = QStringLiteral("c");
    EXPECT_EQ(RSyntaxList::AddSyntaxInOrder(working, added), 2) << "after the equal name";
    RSyntaxList::ClearSyntaxes(working);
}

struct PickCase
{
    const char* label;
    std::vector<Entry> entries;
    int count;
    QStringList expected;
};

class SyntaxListLookupsPick : public SyntaxListLookups, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(SyntaxListLookupsPick, RecentSyntaxesInListOrder)
{
    const PickCase& c = GetParam();
    for (const Entry& e : c.entries)
        Fill({e});
    EXPECT_EQ(fList.GetRecentSyntaxList(1, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, SyntaxListLookupsPick,
                         ::testing::Values(
                             // Ranks 1 and 2 fill up; rank 3 is held only by a hidden one, so rank 4 is never reached.
                             PickCase{"StopsAtARankNoVisibleHolds",
                                      {{"P", 1, 2}, {"Q", 2, 0, 1}, {"R", 3, 1}, {"S", 4, 3, 0, 0}, {"T", 5, 4}},
                                      12,
                                      {"P", "Q", "R"}},
                             PickCase{"MoreKeptOnTopThanWantedAreAllListed",
                                      {{"A", 1, 0, 1}, {"B", 2, 1}, {"C", 3, 0, 1}, {"D", 4, 0, 1}},
                                      2,
                                      {"A", "C", "D"}},
                             PickCase{"TheCountCutsTheRanks", {{"A", 1, 3}, {"B", 2, 1}, {"C", 3, 2}}, 2, {"B", "C"}},
                             PickCase{"AmpersandsGo", {{"&Go", 1, 1}}, 12, {"Go"}},
                             PickCase{"NoneWanted", {{"A", 1, 1}}, 0, {}},
                             PickCase{"HiddenKeptOnTopIsLeftOut", {{"A", 1, 0, 1, 0}, {"B", 2, 1}}, 12, {"B"}}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.label); });

TEST_F(SyntaxListLookups, MovingToTheTopShiftsOnlyTheRanksItPasses)
{
    Fill({{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}, {"D", 4, 4}, {"E", 5, 0}});
    fList.MoveSyntaxToRecentTop(fList.FindSyntax(3));
    std::vector<int> ranks;
    for (const RSyntax* syntax : fList.Items())
        ranks.push_back(syntax->fRecentRank);
    EXPECT_EQ(ranks, (std::vector<int>{2, 3, 1, 4, 0}));
    fList.MoveSyntaxToRecentTop(fList.FindSyntax(5));
    ranks.clear();
    for (const RSyntax* syntax : fList.Items())
        ranks.push_back(syntax->fRecentRank);
    EXPECT_EQ(ranks, (std::vector<int>{3, 4, 2, 5, 1}));
}
