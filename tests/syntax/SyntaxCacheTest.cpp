#include "SyntaxTreeFixture.h"

struct LimitCase
{
    const char* name;
    int percentMode, percent, megabytes, blockSize;
    Ruint64 physical;
    Rint64 limit;
};

class SyntaxCacheLimit : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(SyntaxCacheLimit, IsATenthOfTheAmountAndNeverBelowThreeBlocks)
{
    const LimitCase& c = GetParam();
    EXPECT_EQ(RSyntaxCache::ComputeMemLimit(c.percentMode, c.percent, c.megabytes, c.blockSize, c.physical), c.limit);
}

INSTANTIATE_TEST_SUITE_P(SyntaxCache, SyntaxCacheLimit,
                         ::testing::Values(LimitCase{"DefaultsOn16GiB", 1, 5, 0, 3, 16ull << 30,
                                                     (Rint64(16) << 30) * 5 / 100 / 10},
                                           LimitCase{"DefaultsOnLittleMemory", 1, 5, 0, 3, 100ull << 20, 9437184},
                                           LimitCase{"TenPercentOf64GiB", 1, 10, 0, 3, 64ull << 30, 687194767},
                                           LimitCase{"ZeroMegabytes", 0, 5, 0, 7, 64ull << 30, 7 * 3 * 1048576},
                                           LimitCase{"Megabytes", 0, 5, 2000, 3, 0, 2000 * 1048576ll / 10}),
                         [](const auto& info) { return std::string(info.param.name); });

class SyntaxCacheEviction : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
        gSyntaxCache = new RSyntaxCache();
        gSyntaxCache->SetMemoryLimit(1);
    }
    RSyntax* fC = nullptr;
};

TEST_F(SyntaxCacheEviction, TheNewestTwoPiecesSurviveAndAnEvictedOneIsParsedAgainWhenShown)
{
    const QByteArray text = "int x = 1;\n";
    RSyntaxTree* first = TreeOver(OpenBytes(text), fC);
    RSyntaxTree* second = TreeOver(OpenBytes(text), fC);
    RSyntaxTree* third = TreeOver(OpenBytes(text), fC);
    first->ParseBytes(0, 1);
    EXPECT_EQ(first->GetNumRanges(), 1);
    second->ParseBytes(0, 1);
    EXPECT_EQ(first->GetNumRanges(), 1);
    EXPECT_EQ(gSyntaxCache->GetTotalSize(), 2 * text.size());
    third->ParseBytes(0, 1);
    EXPECT_EQ(first->GetNumRanges(), 0);
    EXPECT_EQ(second->GetNumRanges(), 1);
    EXPECT_EQ(gSyntaxCache->GetTotalSize(), 2 * text.size());
    EXPECT_EQ(gSyntaxCache->GetHead(), third->GetRange(0));

    // Shown again: a new piece, parsed like the first. Painting never waits for the maps the parse thread may still
    // be building; then it parses nothing.
    Settle();
    std::vector<RTextColor> colours(size_t(text.size()), RTextColor(gColorNone, gColorNone));
    first->ApplySyntaxHighlighting(0, text.size(), reinterpret_cast<const unsigned char*>(text.data()), colours.data());
    ASSERT_EQ(first->GetNumRanges(), 1);
    Settle();
    EXPECT_NE(TreeText(first->GetRange(0)).find("declaration"), std::string::npos);
    // Deleting the trees takes their pieces out of the cache.
    fTrees.clear();
    EXPECT_EQ(gSyntaxCache->GetHead(), nullptr);
    EXPECT_EQ(gSyntaxCache->GetTotalSize(), 0);
}
