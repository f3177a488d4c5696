#include "SaveFixture.h"

#include <tuple>

namespace {

enum Way
{
    kInPlace,
    kOverOtherFile
};

// Small, so that the loop stays quick; the scattered overwrites still leave gaps, and so several writes.
constexpr Rint64 kSize = 512 * 1024;

class SaveFault : public SaveFixture, public ::testing::WithParamInterface<std::tuple<int, int>>
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        fOther = fDir.Path(QStringLiteral("other.bin"));
    }

    RFile* Start()
    {
        fOtherBytes = RandomBytes(70000, 21);
        fDir.Write(QStringLiteral("other.bin"), fOtherBytes);
        return Prepare(std::get<0>(GetParam()), kSize);
    }
    int Save(RFile* file)
    {
        return std::get<1>(GetParam()) == kInPlace ? file->QuickSave(QString(), nullptr)
                                                   : file->SaveFile(fOther, nullptr);
    }
    QString Target() const { return std::get<1>(GetParam()) == kInPlace ? fPath : fOther; }
    QByteArray TargetBefore() const { return std::get<1>(GetParam()) == kInPlace ? fOriginal : fOtherBytes; }

    // The code a failure at this step must give: the journal and the sibling file stand for the temporary
    // file, the target's own writes, syncs and truncation for the source operations.
    int ExpectedCode(const FaultIO::Step& step) const
    {
        const bool onTarget = step.path == QFile::encodeName(Target()).toStdString();
        if (std::get<1>(GetParam()) == kInPlace && !onTarget)
            return -105;
        switch (step.op) {
        case FaultIO::kWrite:
        case FaultIO::kSync:
            return -102;
        case FaultIO::kTruncate:
            return -106;
        case FaultIO::kRename:
            return -104;
        }
        return 0;
    }
    // The step after which the new file stands: the last sync of the rewritten file, or the rename.
    static int CommitStep(const std::vector<FaultIO::Step>& steps, const std::string& target, int way)
    {
        int commit = -1;
        for (int i = 0; i < int(steps.size()); ++i) {
            if (way == kInPlace ? steps[i].op == FaultIO::kSync && steps[i].path == target
                                : steps[i].op == FaultIO::kRename)
                commit = i;
        }
        return commit;
    }

    QString fOther;
    QByteArray fOtherBytes;
};

// The journal is on the medium (with its name) before the first byte of the file is overwritten, and goes only
// after the new bytes and size are.
void ExpectDurableOrder(const FaultIO& io, const std::string& target)
{
    const auto at = [&](int point) {
        const auto it = std::find(io.points.begin(), io.points.end(), point);
        return it == io.points.end() ? -1 : io.pointSteps[size_t(it - io.points.begin())];
    };
    const int sealed = at(RFileIO::kSaveJournalSealed);
    const int written = at(RFileIO::kSaveInPlaceWritten);
    ASSERT_GT(sealed, 0);
    ASSERT_GT(written, sealed);
    std::string journal;
    bool folderSynced = false;
    for (int i = 0; i < int(io.steps.size()); ++i) {
        const FaultIO::Step& step = io.steps[size_t(i)];
        if (i < sealed && step.op == FaultIO::kWrite)
            journal = step.path;
        if (i < sealed && step.op == FaultIO::kSync && step.path != journal)
            folderSynced = true;
        if (step.path == target && step.op != FaultIO::kSync) {
            EXPECT_GE(i, sealed);
            EXPECT_LT(i, written);
        }
    }
    EXPECT_NE(target, journal);
    EXPECT_TRUE(folderSynced);
    const FaultIO::Step& seal = io.steps[size_t(sealed - 1)];
    EXPECT_TRUE(seal.op == FaultIO::kSync && seal.path == journal);
    const FaultIO::Step& last = io.steps[size_t(written - 1)];
    EXPECT_TRUE(last.op == FaultIO::kSync && last.path == target);
    const auto removed = std::find_if(io.unlinks.begin(), io.unlinks.end(),
                                      [&](const std::pair<std::string, int>& u) { return u.first == journal; });
    ASSERT_NE(removed, io.unlinks.end());
    EXPECT_GE(removed->second, written);
}

TEST_P(SaveFault, EveryStepFailsCleanly)
{
    const int way = std::get<1>(GetParam());
    RFile* file = Start();
    ASSERT_EQ(0, Save(file));
    const std::vector<FaultIO::Step> steps = fFault.steps;
    const int commit = CommitStep(steps, QFile::encodeName(Target()).toStdString(), way);
    ASSERT_GE(commit, 0);
    if (way == kInPlace)
        ExpectDurableOrder(fFault, QFile::encodeName(fPath).toStdString());
    Close(file);

    struct Fault
    {
        const char* name;
        int error;
        bool isShort;
    };
    const Fault faults[] = {{"EIO", EIO, false}, {"ENOSPC", ENOSPC, false}, {"short write", ENOSPC, true}};
    const QStringList names = {QStringLiteral("data.bin"), QStringLiteral("other.bin")};
    for (int n = 0; n < int(steps.size()); ++n) {
        for (const Fault& fault : faults) {
            if (fault.isShort && steps[size_t(n)].op != FaultIO::kWrite)
                continue;
            SCOPED_TRACE(testing::Message() << "step " << n << " (op " << steps[size_t(n)].op << " on "
                                            << steps[size_t(n)].path << "), " << fault.name);
            file = Start();
            fFault.steps.clear();
            fFault.failAt = n;
            fFault.failErrno = fault.error;
            fFault.failShort = fault.isShort;
            const int result = Save(file);
            fFault.failAt = -1;

            if (n > commit) {
                EXPECT_EQ(0, result);
                EXPECT_TRUE(ModelBytes() == ReadAll(Target()));
            } else {
                EXPECT_EQ(ExpectedCode(steps[size_t(n)]), result);
                EXPECT_TRUE(TargetBefore() == ReadAll(Target()));
            }
            if (way == kOverOtherFile) {
                EXPECT_TRUE(fOriginal == ReadAll(fPath));
            }
            EXPECT_TRUE(fModel == Read(file));
            ExpectValidList(file);
            EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), names));
            EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));

            EXPECT_EQ(0, Save(file));
            EXPECT_TRUE(ModelBytes() == ReadAll(Target()));
            Close(file);
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SaveFault,
                         ::testing::Combine(::testing::Values(kInsertAtStart, kDeleteSecondHalf, kScatteredOverwrites,
                                                              kAppend),
                                            ::testing::Values(kInPlace, kOverOtherFile)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(ScenarioName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == kInPlace ? "_InPlace" : "_OverOtherFile");
                         });

} // namespace
