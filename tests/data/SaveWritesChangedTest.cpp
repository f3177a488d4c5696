#include "SaveFixture.h"

#include <sys/wait.h>

// A save in place writes the stretches that changed, not the pieces an overwrite loaded: the new bytes of each
// changed 512-byte stretch into the file, its old bytes into the journal, and nothing for the rest.

namespace {

constexpr Rint64 kStretch = RSaveJournal::kStretch;

class SaveWritesChanged : public SaveFixture
{
protected:
    // Writes fOriginal as the file and opens it; the model follows.
    RFile* OpenOriginal(Rint64 size)
    {
        fOriginal = RandomBytes(size, 5);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        fModel = ToVector(fOriginal);
        return OpenFile(fPath);
    }
    void Change(RFile* file, Rint64 at, const QByteArray& bytes)
    {
        ASSERT_EQ(bytes.size(), file->ChangeBytes(at, bytes.size(),
                                                  reinterpret_cast<const unsigned char*>(bytes.constData()), -1, 1));
        std::copy(bytes.begin(), bytes.end(), fModel.begin() + at);
    }
    // The bytes written anywhere but into the file itself: the journal.
    Rint64 JournalBytes() const
    {
        const std::string own = QFile::encodeName(fPath).toStdString();
        Rint64 total = 0;
        for (const auto& [path, bytes] : fFault.bytesWritten)
            total += path == own ? 0 : bytes;
        return total;
    }
    // The stretches in which the file and the model differ.
    Rint64 ChangedStretches() const
    {
        Rint64 count = 0;
        for (Rint64 at = 0; at < Rint64(fModel.size()); at += kStretch) {
            const Rint64 n = std::min<Rint64>(kStretch, Rint64(fModel.size()) - at);
            count += std::memcmp(fModel.data() + at, fOriginal.constData() + at, size_t(n)) != 0 ? 1 : 0;
        }
        return count;
    }
};

struct Pattern
{
    const char* what;
    std::function<void(RFile*)> edit;
    Rint64 stretches; // that the save must write
};

TEST_F(SaveWritesChanged, EachChangedStretchOnceAndNothingElse)
{
    constexpr Rint64 kSize = Rint64(4) << 20;
    const Pattern patterns[] = {
        {"one byte", [this](RFile* f) { Change(f, 100000, "\x01"); }, 1},
        {"two bytes across a stretch boundary", [this](RFile* f) { Change(f, 200 * kStretch - 1, "\x01\x02"); }, 2},
        {"adjacent runs count their stretches once",
         [this](RFile* f) {
             Change(f, 3000, QByteArray(100, 'a'));
             Change(f, 3100, QByteArray(600, 'b'));
             Change(f, 3050, QByteArray(10, 'c'));
         },
         3},
        {"changes in the same stretch",
         [this](RFile* f) {
             Change(f, 10 * kStretch + 3, "x");
             Change(f, 10 * kStretch + 400, "y");
         },
         1},
        {"every 4th byte of 1 MiB, as one operation",
         [this](RFile* f) {
             QByteArray bytes = fOriginal.left(1 << 20);
             for (qsizetype at = 0; at < bytes.size(); at += 4)
                 bytes[at] = char(~bytes[at]);
             Change(f, 0, bytes);
         },
         (1 << 20) / kStretch},
        {"the last, short stretch", [this](RFile* f) { Change(f, kSize - 1, "\x7f"); }, 1},
        {"scattered pieces far apart",
         [this](RFile* f) {
             for (int i = 0; i < 50; ++i)
                 Change(f, Rint64(i) * 80000 + 7, "zz");
         },
         50},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.what);
        RFile* file = OpenOriginal(kSize);
        p.edit(file);
        // Where the new bytes differ from the old ones; an overwrite with what was there changes nothing.
        const Rint64 changed = ChangedStretches();
        ASSERT_EQ(p.stretches, changed);
        fFault.bytesWritten.clear();
        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        const Rint64 lastShort = kSize % kStretch;
        EXPECT_LE(fFault.BytesTo(fPath), changed * kStretch);
        EXPECT_GE(fFault.BytesTo(fPath), (changed - 1) * kStretch + (lastShort ? lastShort : kStretch));
        // The old bytes of the same stretches, and the journal's header, tables and records.
        EXPECT_LE(JournalBytes(), changed * kStretch + (64 << 10));
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        EXPECT_TRUE(fModel == Read(file));
        // Undo after the save reads the old bytes back, from wherever the save left them.
        while (file->GetUndoStack()->GetUndoCount() > 0)
            ASSERT_GE(file->GetUndoStack()->Undo(), 0);
        EXPECT_TRUE(ToVector(fOriginal) == Read(file));
        ExpectValidList(file);
        Close(file);
    }
}

TEST_F(SaveWritesChanged, AnOverwriteWithTheSameBytesWritesNothing)
{
    RFile* file = OpenOriginal(1 << 20);
    Change(file, 5000, fOriginal.mid(5000, 300));
    fFault.bytesWritten.clear();
    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    EXPECT_EQ(0, fFault.BytesTo(fPath));
    EXPECT_TRUE(fOriginal == ReadAll(fPath));
    EXPECT_TRUE(fModel == Read(file));
}

TEST_F(SaveWritesChanged, ChangesBesideAnInsertStillSaveRight)
{
    // Moved bytes go on being written whole; the changed stretches of memory pieces ride along.
    RFile* file = OpenOriginal(Rint64(2) << 20);
    Change(file, 70000, "abc");
    const unsigned char head[3] = {'H', 'D', '!'};
    ASSERT_EQ(3, file->InsertBytes(1 << 20, 3, head, -1, 1));
    fModel.insert(fModel.begin() + (1 << 20), head, head + 3);
    Change(file, (1 << 20) + 5000, "xy");
    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
    EXPECT_TRUE(fModel == Read(file));
    ExpectValidList(file);
}

TEST_F(SaveWritesChanged, KilledAtEveryStepLeavesTheOldOrTheNewFile)
{
    constexpr Rint64 kSize = Rint64(1) << 20;
    auto edit = [this](RFile* file) {
        for (int i = 0; i < 12; ++i)
            Change(file, Rint64(i) * 70001 + 11, QByteArray(i % 3 + 1, char(0x40 + i)));
        // One change across a stretch boundary, one in the last stretch.
        Change(file, 300 * kStretch - 2, "\x10\x20\x30\x40");
        Change(file, kSize - 3, "end");
    };
    // The steps of a whole save: each journal write and sync, each write of the file, the truncation, the
    // removal's folder sync.
    int steps = 0;
    {
        RFile* file = OpenOriginal(kSize);
        edit(file);
        fFault.steps.clear();
        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        steps = int(fFault.steps.size());
        Close(file);
        ASSERT_TRUE(ModelBytes() == ReadAll(fPath));
    }
    ASSERT_GT(steps, 10);
    const std::vector<uint8_t> newBytes = fModel;
    int oldFiles = 0;
    int newFiles = 0;
    for (int kill = 0; kill <= steps; ++kill) {
        SCOPED_TRACE(testing::Message() << "killed at step " << kill << " of " << steps);
        RFile* file = OpenOriginal(kSize);
        edit(file);
        fFault.steps.clear();
        const int status = RunChild([&]() {
            fFault.onStep = [&](const FaultIO::Step&) {
                if (int(fFault.steps.size()) > kill)
                    ::kill(::getpid(), SIGKILL);
            };
            fFault.onPoint = [&](int point) {
                if (kill == steps && point == RFileIO::kSaveInPlaceWritten)
                    ::kill(::getpid(), SIGKILL);
            };
            return file->QuickSave(QString(), nullptr);
        });
        EXPECT_TRUE(WIFSIGNALED(status));
        Close(file);
        // Opening applies a journal the save left.
        RFile* again = OpenFile(fPath);
        const std::vector<uint8_t> opened = Read(again);
        EXPECT_TRUE(opened == ToVector(fOriginal) || opened == newBytes);
        oldFiles += opened == ToVector(fOriginal) ? 1 : 0;
        newFiles += opened == newBytes ? 1 : 0;
        EXPECT_TRUE(ToVector(ReadAll(fPath)) == opened);
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        Close(again);
    }
    EXPECT_GE(oldFiles, 1);
    EXPECT_GE(newFiles, 1);
}

} // namespace
