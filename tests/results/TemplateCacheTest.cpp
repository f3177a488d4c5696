#include "FormEdit.h"
#include "RCompile.h"
#include "RTemplateCache.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A run that reports its own deletion.
class CountedCompile : public RCompile
{
public:
    CountedCompile(const QString& name, int line, int bytes, int sharing, int* deleted) : fDeleted(deleted)
    {
        fileName = name;
        highlightLineFunction = line;
        highlightBytesFunction = bytes;
        instanceSharing = sharing;
    }
    ~CountedCompile() override { ++*fDeleted; }

private:
    int* fDeleted;
};

struct UncachedCase
{
    const char* name;
    int line, bytes, sharing;
};

class TemplateCacheUncached : public ::testing::TestWithParam<UncachedCase>
{
};

TEST_P(TemplateCacheUncached, RunIsNeitherCachedNorMarked)
{
    const UncachedCase& c = GetParam();
    int deleted = 0;
    CountedCompile run(QStringLiteral("/t/a.bt"), c.line, c.bytes, c.sharing, &deleted);
    RTemplateCache cache;
    EXPECT_EQ(cache.UpdateCache(&run, {}), 0);
    EXPECT_EQ(cache.GetNumTemplates(), 0);
    EXPECT_EQ(run.cached, 0);
}

INSTANTIATE_TEST_SUITE_P(TemplateCache, TemplateCacheUncached,
                         ::testing::Values(UncachedCase{"NoRealtimeFunction", -1, -1, 1},
                                           UncachedCase{"LineFunctionWithoutSharing", 0, -1, 0},
                                           UncachedCase{"BytesFunctionWithoutSharing", -1, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateCache, FirstSharableRunsAreAppendedAndMarked)
{
    int deleted = 0;
    RTemplateCache cache;
    auto* line = new CountedCompile(QStringLiteral("/t/a.bt"), 3, -1, 1, &deleted);
    auto* bytes = new CountedCompile(QStringLiteral("/t/b.bt"), -1, 4, 1, &deleted);
    EXPECT_EQ(cache.UpdateCache(line, {}), 1);
    EXPECT_EQ(cache.UpdateCache(bytes, {}), 1);
    ASSERT_EQ(cache.GetNumTemplates(), 2);
    EXPECT_EQ(cache.GetTemplate(0), line);
    EXPECT_EQ(cache.GetTemplate(1), bytes);
    EXPECT_EQ(line->cached, 1);
    EXPECT_EQ(bytes->cached, 1);
    EXPECT_EQ(cache.GetTemplate(2), nullptr);
    EXPECT_EQ(cache.GetTemplate(-1), nullptr);
}

TEST(TemplateCache, FindIsCaseSensitive)
{
    int deleted = 0;
    RTemplateCache cache;
    auto* run = new CountedCompile(QStringLiteral("/t/Head.bt"), 0, -1, 1, &deleted);
    cache.AddTemplate(run);
    EXPECT_EQ(cache.FindTemplate(QStringLiteral("/t/Head.bt")), run);
    EXPECT_EQ(cache.FindTemplateIndex(QStringLiteral("/t/Head.bt")), 0);
    EXPECT_EQ(cache.FindTemplate(QStringLiteral("/t/head.bt")), nullptr);
    EXPECT_EQ(cache.FindTemplateIndex(QStringLiteral("/T/HEAD.BT")), -1);
}

// A second run of a cached file takes the old one's place; every listed document that showed the old run shows
// the new one and repaints, others stay as they were.
TEST(TemplateCache, NewerRunSwitchesDocumentsAndFreesTheOldRun)
{
    int deleted = 0;
    RTemplateCache cache;
    auto* other = new CountedCompile(QStringLiteral("/t/other.bt"), 0, -1, 1, &deleted);
    auto* old = new CountedCompile(QStringLiteral("/t/a.bt"), 0, -1, 1, &deleted);
    cache.UpdateCache(other, {});
    cache.UpdateCache(old, {});

    TFormEdit first, second, unrelated;
    first.SetTemplate(old);
    second.SetTemplate(old);
    unrelated.SetTemplate(other);
    QSignalSpy firstRepaint(&first, &TFormEdit::onInvalidateAll);
    QSignalSpy unrelatedRepaint(&unrelated, &TFormEdit::onInvalidateAll);

    auto* newer = new CountedCompile(QStringLiteral("/t/a.bt"), 0, -1, 1, &deleted);
    EXPECT_EQ(cache.UpdateCache(newer, {&first, &second, &unrelated}), 1);

    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(cache.GetNumTemplates(), 2);
    EXPECT_EQ(cache.GetTemplate(1), newer);
    EXPECT_EQ(newer->cached, 1);
    EXPECT_EQ(first.GetTemplate(), newer);
    EXPECT_EQ(second.GetTemplate(), newer);
    EXPECT_EQ(unrelated.GetTemplate(), other);
    ASSERT_EQ(firstRepaint.count(), 1);
    EXPECT_EQ(firstRepaint.at(0).at(0).toInt(), 1);
    EXPECT_EQ(unrelatedRepaint.count(), 0);

    // Documents never delete a cached run: the cache frees both when it goes.
    first.SetTemplate(nullptr);
    EXPECT_EQ(deleted, 1);
}

TEST(TemplateCache, RemoveDeletesTheRun)
{
    int deleted = 0;
    RTemplateCache cache;
    cache.AddTemplate(new CountedCompile(QStringLiteral("/t/a.bt"), 0, -1, 1, &deleted));
    cache.AddTemplate(new CountedCompile(QStringLiteral("/t/b.bt"), 0, -1, 1, &deleted));
    EXPECT_EQ(cache.RemoveTemplate(0), 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(cache.FindTemplateIndex(QStringLiteral("/t/b.bt")), 0);
    EXPECT_EQ(cache.RemoveTemplate(5), -1);
    EXPECT_EQ(cache.GetNumTemplates(), 1);
}

} // namespace
