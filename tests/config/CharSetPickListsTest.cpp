#include "ConfigFixture.h"
#include "RCharSet.h"
#include "RCharSetList.h"

namespace {

// A list of four sets A to D with the ranks given (B kept on top when asked), and a UTF-16 set E of rank 0.
class CharSetPickLists : public ConfigFixture
{
protected:
    void Use(const std::array<int, 4>& ranks, bool bOnTop = false)
    {
        RList sets;
        const char* const names[] = {"&A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            auto* set = new RCharSet(i + 1, names[i], "ISO-8859-1", "X", 0, i == 1 && bOnTop, 0);
            set->fRecent = ranks[size_t(i)];
            sets.Add(set);
        }
        sets.Add(new RCharSet(5, "E", "UTF-16", "U", 1, 0, 0));
        gCharSetList->Replace(sets);
    }
    QStringList Recent(int count, int includeOnTop = 0, int removeAmpersands = 1)
    {
        return fConfig->GetRecentCharSetList(removeAmpersands, count, includeOnTop);
    }
};

} // namespace

TEST_F(CharSetPickLists, RecentListsGoByRisingRank)
{
    const struct
    {
        const char* label;
        std::array<int, 4> ranks;
        bool bOnTop;
        int count;
        int include;
        QStringList expected;
    } cases[] = {
        {"all wanted", {2, 1, 3, 0}, false, 4, 0, {"B", "A", "C"}},
        {"two wanted", {2, 1, 3, 0}, false, 2, 0, {"B", "A"}},
        {"none wanted", {2, 1, 3, 0}, false, 0, 0, {}},
        {"on top left out", {2, 1, 3, 0}, true, 4, 0, {"A", "C"}},
        {"on top included", {2, 1, 3, 0}, true, 4, 1, {"B", "A", "C"}},
        {"a shared rank lists the earlier only", {1, 1, 0, 0}, false, 4, 0, {"A"}},
    };
    for (const auto& c : cases) {
        Use(c.ranks, c.bOnTop);
        EXPECT_EQ(Recent(c.count, c.include), c.expected) << c.label;
    }
    Use({1, 0, 0, 0});
    EXPECT_EQ(Recent(4, 0, 0), QStringList({"&A"})) << "ampersands kept";
}

TEST_F(CharSetPickLists, FullListPutsTopAndRecentFirstAndSplitsByteOrders)
{
    Use({2, 1, 0, 0}, true);
    EXPECT_EQ(fConfig->GetCharSetList(1, 1, 4, QStringLiteral("---"), 1),
              QStringList({"B", "A", "---", "A", "B", "C", "D", "E (Little Endian)", "E (Big Endian)"}));
    EXPECT_EQ(fConfig->GetCharSetList(0, 0, 0, QString(), 0), QStringList({"&A", "B", "C", "D", "E"}));
}
