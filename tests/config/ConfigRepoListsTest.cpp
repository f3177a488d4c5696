#include "RConfig.h"

#include <gtest/gtest.h>

// The repository's ignore, watch and conflict lists: exact names, one entry per name, order kept.
TEST(ConfigRepoLists, ConflictsAreAddedOnceAndRemovedInOrder)
{
    RConfig config;
    EXPECT_EQ(config.AddRepositoryConflict("/home/u/A.bt"), 0);
    EXPECT_EQ(config.AddRepositoryConflict("/home/u/A.bt"), 0);
    EXPECT_EQ(config.fRepositoryConflicts, QList<QString>{"/home/u/A.bt"});
    EXPECT_EQ(config.RemoveRepositoryConflict("/home/u/missing.bt"), 0);
    EXPECT_EQ(config.fRepositoryConflicts, QList<QString>{"/home/u/A.bt"});

    config.AddRepositoryConflict("/home/u/B.bt");
    config.AddRepositoryConflict("/home/u/C.bt");
    EXPECT_EQ(config.RemoveRepositoryConflict("/home/u/A.bt"), 0);
    EXPECT_EQ(config.fRepositoryConflicts, (QList<QString>{"/home/u/B.bt", "/home/u/C.bt"}));
}

TEST(ConfigRepoLists, LookupsAreCaseSensitive)
{
    RConfig config;
    config.AddRepositoryConflict("/home/u/A.bt");
    config.fRepositoryIgnore = {"ZIP.bt", "BMP.bt"};
    config.fRepositoryWatch = {"WAV.bt"};
    EXPECT_EQ(config.FindRepositoryConflict("/home/u/A.bt"), 0);
    EXPECT_EQ(config.FindRepositoryConflict("/home/u/a.bt"), -1);
    EXPECT_EQ(config.FindRepositoryIgnore("BMP.bt"), 1);
    EXPECT_EQ(config.FindRepositoryIgnore("bmp.bt"), -1);
    EXPECT_EQ(config.FindRepositoryWatch("WAV.bt"), 0);
    EXPECT_EQ(config.FindRepositoryWatch("Wav.bt"), -1);
}
