#include "ChildPeak.h"
#include "RCache.h"
#include "RFile.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// A script that overwrites gigabytes of a fill it inserted costs the pieces it cuts, not a byte per byte.

namespace {

constexpr Rint64 kGiB = Rint64(1) << 30;
constexpr long long kPeakBar = 64ll << 20;
// 8 GiB of zeros inserted after the 8 bytes of data, then 3 GiB of them overwritten from inside to inside.
constexpr char kSource[] = "InsertBytes(8, 0x200000000, 0);\nOverwriteBytes(0x40000005, 0xC0000000, 0xA5);";

class FillChangeScript : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex("0102030405060708")); }

    int ByteAt(Rint64 position) const
    {
        unsigned char byte = 0;
        return driver.Document()->file->ReadBytes(position, 1, &byte, 0) == 1 ? byte : -1;
    }

    TemplateTestDriver driver;
};

TEST_F(FillChangeScript, OverwriteOfAnInsertedFillReadsBackAndUndoesInOneStep)
{
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run(kSource, options);
    ASSERT_EQ(0, run.startResult) << run.output.toStdString();
    RFile* file = driver.Document()->file;
    EXPECT_EQ(8 + 8 * kGiB, file->GetSize());
    const struct
    {
        Rint64 at;
        int byte;
    } probes[] = {{7, 0x08},
                  {8, 0},
                  {0x40000004, 0},
                  {0x40000005, 0xA5},
                  {0x40000005 + 3 * kGiB - 1, 0xA5},
                  {0x40000005 + 3 * kGiB, 0},
                  {8 + 8 * kGiB - 1, 0}};
    for (const auto& p : probes)
        EXPECT_EQ(p.byte, ByteAt(p.at)) << p.at;
    EXPECT_LT(file->GetBlockCount(), 8);

    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(8, file->GetSize());
    EXPECT_EQ(0x08, ByteAt(7));
}

TEST_F(FillChangeScript, OverwriteOfAnInsertedFillRaisesThePeakByLessThan64MiB)
{
    const long long growth = ChildPeakGrowth([this] {
        // A cache that would take hundreds of megabytes if the overwrite loaded what it covers.
        gCache->SetMemLimit(512ll << 20);
        TemplateRunOptions options;
        options.isScript = 1;
        return driver.Run(kSource, options).startResult == 0 && ByteAt(0x40000005) == 0xA5;
    });
    ASSERT_GE(growth, 0) << "the child failed";
    EXPECT_LT(growth, kPeakBar);
}

} // namespace
