// The recovery dialog's remembered size and column widths: the configuration block and when the dialog takes and
// gives them.

#include "FormRecovery.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

QByteArray OptionInts(std::initializer_list<int> values)
{
    MemStream out;
    for (int value : values)
        R_WriteInt(value, out.f());
    return out.Bytes();
}

class RecoveryDialogOptions : public ::testing::Test
{
protected:
    void SetUp() override { TFormRecovery::fOptions = TFormRecoveryOptions(); }
    void TearDown() override { TFormRecovery::fOptions = TFormRecoveryOptions(); }

    static std::vector<int> Widths(const TFormRecoveryOptions& options)
    {
        return {std::begin(options.columnWidths), std::end(options.columnWidths)};
    }
};

struct ReadCase
{
    const char* name;
    int version;
    QByteArray bytes;
    int result;
    int width;
    int height;
    std::vector<int> widths;
    long consumed; // bytes the read took from the stream
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveryDialogOptionsRead : public RecoveryDialogOptions, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(RecoveryDialogOptionsRead, TakesWhatTheVersionHolds)
{
    const ReadCase& c = GetParam();
    MemStream in(c.bytes);
    TFormRecoveryOptions options;
    EXPECT_EQ(c.result, options.ReadOptions(in.f(), c.version));
    EXPECT_EQ(c.width, options.width);
    EXPECT_EQ(c.height, options.height);
    EXPECT_EQ(c.widths, Widths(options));
    if (c.consumed >= 0) {
        EXPECT_EQ(c.consumed, std::ftell(in.f()));
    }
}

const std::vector<int> kRecoveryDialogDefaults{175, 128, 180, 50, 120};

INSTANTIATE_TEST_SUITE_P(
    , RecoveryDialogOptionsRead,
    ::testing::Values(
        // Older files have no block: nothing is read and the defaults stay.
        ReadCase{"OlderFileKeepsTheDefaults", 17010, OptionInts({600, 500, 5, 1, 2, 3, 4, 5}), 0, 0, 0,
                 kRecoveryDialogDefaults, 0},
        ReadCase{"FiveWidths", 17011, OptionInts({600, 500, 5, 1, 2, 3, 4, 5}), 0, 600, 500, {1, 2, 3, 4, 5}, 32},
        // Extra widths are read past so that the next block starts where it should.
        ReadCase{"ExtraWidthsAreDropped",
                 17013,
                 OptionInts({600, 500, 7, 1, 2, 3, 4, 5, 6, 7}),
                 0,
                 600,
                 500,
                 {1, 2, 3, 4, 5},
                 40},
        ReadCase{
            "FewerWidthsKeepTheRest", 17013, OptionInts({600, 500, 2, 9, 8}), 0, 600, 500, {9, 8, 180, 50, 120}, 20},
        // A cut block fails and changes nothing.
        ReadCase{"CutBlockFails", 17013, OptionInts({600, 500, 5, 1, 2}), -1, 0, 0, kRecoveryDialogDefaults, -1},
        ReadCase{"DamagedCountEndsAtTheEnd", 17013, OptionInts({600, 500, 0x7fffffff, 1}), -1, 0, 0,
                 kRecoveryDialogDefaults, -1}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(RecoveryDialogOptions, WrittenBlockReadsBack)
{
    TFormRecovery::fOptions.width = 640;
    TFormRecovery::fOptions.height = 480;
    TFormRecovery::fOptions.columnWidths[3] = 66;
    MemStream out;
    ASSERT_EQ(0, TFormRecovery::fOptions.WriteOptions(out.f(), 17013));
    EXPECT_EQ(OptionInts({640, 480, 5, 175, 128, 180, 66, 120}), out.Bytes());

    MemStream in(out.Bytes());
    TFormRecoveryOptions back;
    ASSERT_EQ(0, back.ReadOptions(in.f(), 17013));
    EXPECT_EQ(640, back.width);
    EXPECT_EQ(480, back.height);
    EXPECT_EQ(Widths(TFormRecovery::fOptions), Widths(back));
}

TEST_F(RecoveryDialogOptions, TheDialogTakesAndGivesBackItsSizeAndColumns)
{
    TFormRecovery::fOptions.width = 700;
    TFormRecovery::fOptions.height = 520;
    const int stored[5] = {101, 102, 103, 44, 105};
    std::copy(std::begin(stored), std::end(stored), TFormRecovery::fOptions.columnWidths);

    FormRecovery = new TFormRecovery;
    EXPECT_EQ(QSize(700, 520), FormRecovery->size());
    // Before the first show the dialog leaves what was read untouched, even when written.
    FormRecovery->TreeFiles->header()->resizeSection(0, 300);
    MemStream before;
    ASSERT_EQ(0, TFormRecovery::fOptions.WriteOptions(before.f(), 17013));
    EXPECT_EQ(OptionInts({700, 520, 5, 101, 102, 103, 44, 105}), before.Bytes());

    FormRecovery->show();
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stored[i], FormRecovery->TreeFiles->header()->sectionSize(i)) << i;

    // Writing the configuration stores what the user changed while it ran.
    FormRecovery->TreeFiles->header()->resizeSection(2, 222);
    FormRecovery->resize(800, 610);
    MemStream after;
    ASSERT_EQ(0, TFormRecovery::fOptions.WriteOptions(after.f(), 17013));
    EXPECT_EQ(OptionInts({800, 610, 5, 101, 102, 222, 44, 105}), after.Bytes());
    delete FormRecovery.data();
}

} // namespace
