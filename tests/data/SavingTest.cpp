#include "RUtilFile.h"
#include "SaveFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat StatOf(const QString& path)
{
    struct stat info;
    std::memset(&info, 0, sizeof info);
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Restores the process umask when a test changed it.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : fOld(::umask(mask)) {}
    ~UmaskScope() { ::umask(fOld); }

private:
    mode_t fOld;
};

constexpr Rint64 kSize = 4 << 20;

using Saving = SaveFixture;

TEST_F(Saving, InPlaceWritesTheModelAndReopensWithHistory)
{
    for (int scenario : {kInsertAtStart, kDeleteSecondHalf, kScatteredOverwrites, kAppend}) {
        SCOPED_TRACE(ScenarioName(scenario));
        RFile* file = Prepare(scenario, kSize);
        const ino_t inode = StatOf(fPath).st_ino;

        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        EXPECT_EQ(inode, StatOf(fPath).st_ino);
        EXPECT_TRUE(fModel == Read(file)); // the block list before the reopen reads the same
        ExpectValidList(file);
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));

        ASSERT_EQ(0, file->ReopenFile(0));
        EXPECT_EQ(1, file->GetBlockCount());
        EXPECT_FALSE(file->IsModified());
        EXPECT_TRUE(fModel == Read(file));
        // Undoing past the save leaves a file that differs from the disk.
        EXPECT_EQ(1, file->Undo());
        EXPECT_TRUE(file->IsModified());
        if (scenario != kScatteredOverwrites) {
            EXPECT_TRUE(ToVector(fOriginal) == Read(file));
        }
        Close(file);
    }
}

TEST_F(Saving, SaveFileAndOriginalToNewAndExistingPaths)
{
    RFile* file = Prepare(kScatteredOverwrites, 300000);
    const QString fresh = fDir.Path(QStringLiteral("fresh.bin"));
    const QString existing = fDir.Write(QStringLiteral("existing.bin"), QByteArray(900000, 'x'));
    // 250 bytes in UTF-8, near the longest name allowed.
    const QString longName = QString(123, QChar(0xE9)) + QStringLiteral(".bin");
    const QString longPath = fDir.Write(longName, QByteArray("old"));
    struct Case
    {
        const char* name;
        QString path;
        bool original;
        QByteArray expect;
    };
    const Case cases[] = {
        {"full save to a new path", fresh, false, ModelBytes()},
        {"full save over a longer file", existing, false, ModelBytes()},
        {"full save over a long name", longPath, false, ModelBytes()},
        {"original to a new path", fDir.Path(QStringLiteral("backup.bin")), true, fOriginal},
        {"original over the full save", fresh, true, fOriginal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, c.original ? file->SaveOriginalToFile(c.path, nullptr) : file->SaveFile(c.path, nullptr));
        EXPECT_TRUE(c.expect == ReadAll(c.path));
    }
    EXPECT_TRUE(fOriginal == ReadAll(fPath)); // the document's own file is untouched
    EXPECT_TRUE(fModel == Read(file));
    EXPECT_EQ(QStringList(),
              Strays(fDir.Path(QString()), {QStringLiteral("data.bin"), QStringLiteral("fresh.bin"),
                                            QStringLiteral("existing.bin"), QStringLiteral("backup.bin"), longName}));
}

TEST_F(Saving, CostFollowsTheChange)
{
    RFile* file = Prepare(kScatteredOverwrites, kSize);
    EXPECT_EQ(0, file->BytesForQuickSave());
    Rint64 changed = 0;
    RBlock* block = file->GetFirstBlock();
    do {
        if (block->IsMemoryBlock())
            changed += block->size;
        block = block->next;
    } while (block != file->GetFirstBlock());
    ASSERT_GT(changed, 0);
    ASSERT_LT(changed, kSize / 2);

    fFault.bytesWritten.clear();
    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    const Rint64 toFile = fFault.BytesTo(fPath);
    Rint64 toJournal = 0;
    for (const auto& entry : fFault.bytesWritten)
        toJournal += entry.second;
    toJournal -= toFile;
    // Of the pieces the overwrites loaded, only the sectors whose bytes changed are written.
    Rint64 changedSectors = 0;
    for (Rint64 at = 0; at < kSize; at += RSaveJournal::kStretch) {
        const Rint64 n = std::min<Rint64>(RSaveJournal::kStretch, kSize - at);
        changedSectors += std::memcmp(fModel.data() + at, fOriginal.constData() + at, size_t(n)) != 0 ? 1 : 0;
    }
    ASSERT_GT(changedSectors, 0);
    EXPECT_EQ(changedSectors * RSaveJournal::kStretch, toFile);
    EXPECT_LT(toFile, changed);
    // The journal holds the same bytes as they were, with small tables: the path, per range its place and per
    // sector a hash of its new bytes.
    EXPECT_GE(toJournal, toFile);
    EXPECT_LE(toJournal, toFile + toFile / RSaveJournal::kStretch * 16 + 4096 + 100 * 48);
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));

    // An insert at the start moves every byte after it.
    Close(file);
    file = Prepare(kInsertAtStart, kSize);
    EXPECT_GE(file->BytesForQuickSave(), kSize - RBlock::kPieceSize);
    EXPECT_LE(file->BytesForQuickSave(), kSize);
}

TEST_F(Saving, SelectionFileNames)
{
    RFile* file = OpenBytes(QStringLiteral("data.bin"), QByteArray(10, 'a'));
    RFile* bare = OpenBytes(QStringLiteral("noext"), QByteArray(10, 'a'));
    struct Case
    {
        RFile* file;
        Rint64 start, size;
        int hex;
        const char* expect;
    };
    const Case cases[] = {
        {file, 16, 32, 0, "data_16_32.bin"},        {file, 16, 32, 1, "data_10h_20h.bin"}, {file, 16, 0, 1, "data.bin"},
        {file, 255, 4096, 1, "data_FFh_1000h.bin"}, {bare, 0, 5, 0, "noext_0_5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expect), c.file->GetSaveAsSelectionFilename(c.start, c.size, c.hex));
}

using SavingErrors = SaveFixture;

TEST_F(SavingErrors, RefusedTargetsAndSources)
{
    RFile* file = Prepare(kAppend, 100000);
    EXPECT_EQ(-98, file->SaveFile(QStringLiteral("Process: editor (1234)"), nullptr));

    // Opening for writing refused: the file stays open for reading and saves once it may.
    fFault.denyWrite = QFile::encodeName(fPath);
    EXPECT_EQ(-104, file->QuickSave(QString(), nullptr));
    EXPECT_TRUE(file->HasValidHandle());
    EXPECT_TRUE(fModel == Read(file));
    EXPECT_TRUE(fOriginal == ReadAll(fPath));
    fFault.denyWrite.clear();
    EXPECT_EQ(0, file->QuickSave(QString(), nullptr));
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));

    // A drive has no bytes as opened to copy from.
    KindFile drive(RFile::kDocument);
    ASSERT_EQ(0, drive.Open(fPath, 1));
    drive.SetSourceKind(RFile::kPhysicalDrive);
    EXPECT_EQ(-98, drive.SaveOriginalToFile(fDir.Path(QStringLiteral("copy.bin")), nullptr));
    EXPECT_FALSE(QFile::exists(fDir.Path(QStringLiteral("copy.bin"))));
}

TEST_F(SavingErrors, ReplacedOnDiskIsNotOverwritten)
{
    RFile* file = Prepare(kScatteredOverwrites, 100000);
    // Another program replaces the file by rename: writes meant for the old file must not land in the new one.
    const QByteArray other = RandomBytes(100000, 99);
    const QString temp = fDir.Write(QStringLiteral("other.tmp"), other);
    ASSERT_EQ(0, ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fPath).constData()));
    EXPECT_EQ(-104, file->QuickSave(QString(), nullptr));
    EXPECT_TRUE(other == ReadAll(fPath));
    EXPECT_TRUE(fModel == Read(file));
    // The old file's bytes can still go anywhere as a whole.
    EXPECT_EQ(0, file->SaveFile(fPath, nullptr));
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
}

TEST_F(SavingErrors, FailedRenameKeepsTheOldName)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(5000, 3));
    const QString taken = fDir.Write(QStringLiteral("b.bin"), QByteArray("taken"));
    const QString oldName = file->GetName();
    EXPECT_EQ(-1, file->Rename(taken));
    EXPECT_EQ(oldName, file->GetName());
    EXPECT_TRUE(file->HasValidHandle());
    EXPECT_TRUE(ToVector(RandomBytes(5000, 3)) == Read(file));
    EXPECT_EQ(QByteArray("taken"), ReadAll(taken));

    const QString moved = fDir.Path(QStringLiteral("c.bin"));
    EXPECT_EQ(0, file->Rename(moved));
    EXPECT_EQ(moved, file->GetName());
    EXPECT_TRUE(ToVector(RandomBytes(5000, 3)) == Read(file));
}

using SavingCancel = SaveFixture;

TEST_F(SavingCancel, CancelBeforeTheCommitChangesNothing)
{
    struct Case
    {
        const char* name;
        bool linked;       // another file reads through this one, so the save unlinks it first
        bool atFirstWrite; // cancel when the journal's first bytes are written, else before the save
    };
    const Case cases[] = {{"during the unlink", true, false}, {"during the journal", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kInsertAtStart, kSize);
        std::unique_ptr<RFile> copy(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (c.linked) {
            ASSERT_EQ(0x100000, file->CopyToFile(0x10000, 0x100000, copy.get(), 1));
        }
        const std::vector<Rint64> sizes = Sizes(file);
        const std::vector<Rint64> sources = BlockSources(file);

        RProgress progress(0);
        progress.PushProgress(file->GetSize() * 2, true, false, false);
        if (c.atFirstWrite) {
            fFault.onStep = [&](const FaultIO::Step& step) {
                if (step.op == FaultIO::kWrite)
                    progress.cancelState = 1;
            };
        } else {
            progress.cancelState = 1;
        }
        EXPECT_EQ(-90, file->QuickSave(QString(), &progress));
        fFault.onStep = nullptr;
        progress.PopProgress();

        EXPECT_TRUE(fOriginal == ReadAll(fPath));
        EXPECT_EQ(sizes, Sizes(file));
        EXPECT_EQ(sources, BlockSources(file));
        EXPECT_TRUE(fModel == Read(file));
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        if (c.linked) {
            const std::vector<uint8_t> shared(fModel.begin() + 0x10000, fModel.begin() + 0x110000);
            EXPECT_TRUE(shared == Read(copy.get()));
        }
        copy.reset();
        Close(file);
    }
}

TEST_F(SavingCancel, CommitPhaseIgnoresCancel)
{
    RFile* file = Prepare(kInsertAtStart, kSize);
    RProgress progress(0);
    progress.PushProgress(file->GetSize() * 2, true, false, false);
    const std::string target = QFile::encodeName(fPath).toStdString();
    fFault.onStep = [&](const FaultIO::Step& step) {
        if (step.op == FaultIO::kWrite && step.path == target)
            progress.cancelState = 1;
    };
    EXPECT_EQ(0, file->QuickSave(QString(), &progress));
    progress.PopProgress();
    EXPECT_EQ(1, progress.cancelState.load()); // it was asked, and not honoured
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
    EXPECT_TRUE(fModel == Read(file));
}

using SavingMetadata = SaveFixture;

TEST_F(SavingMetadata, InPlaceKeepsInodeModeOwnerAndLinks)
{
    RFile* file = Prepare(kInsertAtStart, 200000);
    const QByteArray path = QFile::encodeName(fPath);
    const QString linkPath = fDir.Path(QStringLiteral("hard.bin"));
    ASSERT_EQ(0, ::chmod(path.constData(), 0755));
    ASSERT_EQ(0, ::link(path.constData(), QFile::encodeName(linkPath).constData()));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(0, ::chown(path.constData(), 1234, 2345));
    }
    const struct stat before = StatOf(fPath);

    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    const struct stat after = StatOf(fPath);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(mode_t(0755), after.st_mode & 07777);
    EXPECT_EQ(before.st_uid, after.st_uid);
    EXPECT_EQ(before.st_gid, after.st_gid);
    EXPECT_EQ(nlink_t(2), after.st_nlink);
    EXPECT_TRUE(ModelBytes() == ReadAll(linkPath));
}

TEST_F(SavingMetadata, SaveAsOverAFileKeepsItsModeAndOwner)
{
    RFile* file = Prepare(kAppend, 50000);
    const QString other = fDir.Write(QStringLiteral("other.bin"), QByteArray("other"));
    const QByteArray otherName = QFile::encodeName(other);
    ASSERT_EQ(0, ::chmod(otherName.constData(), 0640));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(0, ::chown(otherName.constData(), 1234, 2345));
    }
    ASSERT_EQ(0, file->SaveFile(other, nullptr));
    const struct stat info = StatOf(other);
    EXPECT_EQ(mode_t(0640), info.st_mode & 07777);
    if (root) {
        EXPECT_EQ(uid_t(1234), info.st_uid);
        EXPECT_EQ(gid_t(2345), info.st_gid);
    }
    EXPECT_TRUE(ModelBytes() == ReadAll(other));

    // A new name gets the user's umask.
    UmaskScope mask(027);
    const QString fresh = fDir.Path(QStringLiteral("fresh.bin"));
    ASSERT_EQ(0, file->SaveFile(fresh, nullptr));
    EXPECT_EQ(mode_t(0640), StatOf(fresh).st_mode & 07777);
}

TEST_F(SavingMetadata, KeepTimeKeepsAccessAndModificationTimes)
{
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        fOriginal = RandomBytes(100000, 5);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        const struct timespec old[2] = {{1000000000, 123}, {1100000000, 456}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(fPath).constData(), old, 0));
        RFile* file = OpenFile(fPath);
        Edit(file, kScatteredOverwrites, 5);
        file->SetKeepTime(uint8_t(keep));
        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        const struct stat info = StatOf(fPath);
        EXPECT_EQ(keep != 0, info.st_mtim.tv_sec == old[1].tv_sec && info.st_mtim.tv_nsec == old[1].tv_nsec);
        if (keep) {
            EXPECT_EQ(old[0].tv_sec, info.st_atim.tv_sec);
        }
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        Close(file);
    }
}

TEST_F(SavingMetadata, ThroughASymlinkTheTargetChangesAndTheLinkStays)
{
    const QString link = fDir.Path(QStringLiteral("link.bin"));
    const QByteArray linkName = QFile::encodeName(link);
    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "save as");
        fOriginal = RandomBytes(80000, 9);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        ::unlink(linkName.constData());
        ASSERT_EQ(0, ::symlink("data.bin", linkName.constData()));
        RFile* file = OpenFile(link);
        Edit(file, kInsertAtStart, 9);
        ASSERT_EQ(0, inPlace ? file->QuickSave(QString(), nullptr) : file->SaveFile(link, nullptr));
        struct stat info;
        ASSERT_EQ(0, ::lstat(linkName.constData(), &info));
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        EXPECT_EQ(QStringList(),
                  Strays(fDir.Path(QString()), {QStringLiteral("data.bin"), QStringLiteral("link.bin")}));
        Close(file);
    }
}

using SavingJournal = SaveFixture;

TEST_F(SavingJournal, FailedRollBackKeepsTheJournalUntilItIsApplied)
{
    struct Case
    {
        const char* name;
        bool saveAgain; // the next save applies the kept journal first, else the next open does
    };
    const Case cases[] = {{"next open", false}, {"next save", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kScatteredOverwrites, 1 << 20);
        // The disk fails for good after the first in-place write: the roll-back cannot write either.
        const std::string target = QFile::encodeName(fPath).toStdString();
        int targetWrites = 0;
        fFault.persistent = true;
        fFault.failErrno = EIO;
        fFault.onStep = [&](const FaultIO::Step& step) {
            if (step.op == FaultIO::kWrite && step.path == target && ++targetWrites == 2)
                fFault.failAt = int(fFault.steps.size()) - 1;
        };
        EXPECT_EQ(-102, file->QuickSave(QString(), nullptr));
        fFault.Reset();
        const QByteArray onDisk = ReadAll(fPath);
        EXPECT_FALSE(fOriginal == onDisk);
        EXPECT_FALSE(ModelBytes() == onDisk);
        EXPECT_EQ(1, Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}).size());
        // The blocks that moved still read the old bytes, from the journal.
        EXPECT_TRUE(fModel == Read(file));

        const QByteArray expect = c.saveAgain ? ModelBytes() : fOriginal;
        if (c.saveAgain) {
            EXPECT_EQ(0, file->QuickSave(QString(), nullptr));
        }
        Close(file);
        RFile* again = OpenFile(fPath);
        EXPECT_TRUE(expect == ReadAll(fPath));
        EXPECT_TRUE(ToVector(expect) == Read(again));
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        Close(again);
    }
}

TEST_F(SavingJournal, FullFolderPutsTheJournalInTheFallbackFolder)
{
    fFault.fullFolder = QFile::encodeName(fDir.Path(QString()));
    while (fFault.fullFolder.endsWith('/'))
        fFault.fullFolder.chop(1);
    RFile* file = Prepare(kInsertAtStart, 300000);
    QStringList journals;
    fFault.onPoint = [&](int point) {
        if (point == RFileIO::kSaveJournalSealed)
            journals = Strays(fFallback.Path(QString()), {});
    };
    EXPECT_EQ(0, file->QuickSave(QString(), nullptr));
    EXPECT_EQ(1, journals.size());
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
    EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));
    EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));

    // With no room anywhere the save fails before it touches the file.
    Close(file);
    file = Prepare(kInsertAtStart, 300000);
    fFault.noRoom = true;
    EXPECT_EQ(-105, file->QuickSave(QString(), nullptr));
    EXPECT_TRUE(fOriginal == ReadAll(fPath));
    EXPECT_TRUE(fModel == Read(file));
}

} // namespace
