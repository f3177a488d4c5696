// The block helpers: a form's block calls its class's readers; a panel's block hands them the panel the pointer
// holds when the block is read or written, so a block registered before its panel exists still reaches it; an
// options block reads into and writes from the options object itself, never a copy.

#include "RConfigBlocks.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct FakeForm
{
    static int ReadOptions(FILE*, int version) { return version + 1; }
    static int WriteOptions(FILE*, int version) { return version + 2; }
};

struct FakePanel
{
    int fNumber = 0;
    // The panel's number (0 without a panel) plus a step that tells the readers apart.
    static int ReadOptions(FILE*, int version, FakePanel* panel) { return (panel ? panel->fNumber : 0) + version; }
    static int WriteOptions(FILE*, int version, FakePanel* panel)
    {
        return (panel ? panel->fNumber : 0) + version + 100;
    }
};

FakePanel* gFakePanel = nullptr;

struct FakeOptions
{
    int width = 0;
    int ReadOptions(FILE*, int version)
    {
        width = version;
        return 0;
    }
    int WriteOptions(FILE*, int) const { return width; }
};

} // namespace

TEST(ConfigBlocks, AFormsBlockCallsItsClasssReaders)
{
    const RConfigBlockHandler handler = R_FormBlock<FakeForm>();
    EXPECT_EQ(handler.read(nullptr, 10), 11);
    EXPECT_EQ(handler.write(nullptr, 10), 12);
}

TEST(ConfigBlocks, APanelsBlockSeesThePanelMadeAfterItWasRegistered)
{
    gFakePanel = nullptr;
    const RConfigBlockHandler handler = R_PanelBlock(gFakePanel);
    EXPECT_EQ(handler.read(nullptr, 1), 1) << "no panel yet";
    FakePanel panel{40};
    gFakePanel = &panel;
    EXPECT_EQ(handler.read(nullptr, 1), 41);
    EXPECT_EQ(handler.write(nullptr, 1), 141);
    gFakePanel = nullptr;
    EXPECT_EQ(handler.write(nullptr, 1), 101) << "the panel went";
}

TEST(ConfigBlocks, AnOptionsBlockReadsIntoTheObjectItself)
{
    FakeOptions options;
    const RConfigBlockHandler handler = R_OptionsBlock(options);
    EXPECT_EQ(handler.read(nullptr, 640), 0);
    EXPECT_EQ(options.width, 640) << "read into a copy";
    options.width = 800;
    EXPECT_EQ(handler.write(nullptr, 1), 800) << "wrote a copy taken at registration";
}
