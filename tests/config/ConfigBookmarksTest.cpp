// The bookmark sets the configuration keeps, one per file name, and which of them a newly opened view may take.

#include "RBookmark.h"
#include "RCompile.h"
#include "RConfig.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(ConfigBookmarks, SetsAreFoundByExactNameAndMatchedOnlyWhenFree)
{
    RConfig config;
    const QString name = QStringLiteral("/d/A.bin");
    RBookmark* set = config.NewBookmark(name);
    RBookmark* twin = config.NewBookmark(name);
    ASSERT_NE(nullptr, set->GetCompile());
    EXPECT_EQ(0, set->GetCompile()->GetNumVariables());
    EXPECT_NE(set->GetCompile(), twin->GetCompile());
    EXPECT_EQ(nullptr, config.FindBookmark(QStringLiteral("/d/a.bin")));
    EXPECT_EQ(set, config.MatchBookmark(name));

    QObject first;
    set->owner = &first;
    EXPECT_EQ(twin, config.MatchBookmark(name)) << "the next free set of the name";
    EXPECT_EQ(set, config.FindBookmark(name)) << "finding ignores who uses a set";
    QObject second;
    twin->owner = &second;
    EXPECT_EQ(nullptr, config.MatchBookmark(name));
}

TEST(ConfigBookmarks, DeleteRemovesOnlyListedSets)
{
    RConfig config;
    RBookmark* kept = config.NewBookmark(QStringLiteral("/d/kept.bin"));
    RBookmark* dropped = config.NewBookmark(QStringLiteral("/d/dropped.bin"));
    RBookmark stranger;
    config.DeleteBookmark(&stranger);
    config.DeleteBookmark(nullptr);
    EXPECT_EQ(2, config.GetNumBookmarks());

    config.DeleteBookmark(dropped);
    EXPECT_EQ(1, config.GetNumBookmarks());
    EXPECT_EQ(nullptr, config.FindBookmark(QStringLiteral("/d/dropped.bin")));
    EXPECT_EQ(kept, config.FindBookmark(QStringLiteral("/d/kept.bin")));
}

} // namespace
