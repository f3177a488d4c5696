#include "RList.h"
#include "RUtilText.h"
#include "RecoveryFixture.h"

#include <sys/time.h>

namespace {

using RecoveryKeep = RecoveryFixture;

// The cache question comes when the changes need more than half the kept-changes cache, never with a limit of 0.
TEST_F(RecoveryKeep, CacheQuestion)
{
    struct Case
    {
        Rint64 cache;
        Rint64 changes;
        bool asked;
    };
    const Case cases[] = {
        {1024 * 1024, 600 * 1024, true},
        {1024 * 1024, 500 * 1024, false},
        {0, 600 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        fManager->SetCacheSize(c.cache, 0x6400000, 100, 100);
        RFile* file = OpenBytes(QStringLiteral("c.bin"), RandomBytes(100, 1));
        file->InsertBytes(0, c.changes, U(RandomBytes(c.changes, 2)), -1, 1);
        BoxCloser closer(Press(QStringLiteral("&Discard")));
        const int result = fManager->CheckFileTooBigToSave(file, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(c.asked ? 1u : 0u, closer.seen.size());
        EXPECT_EQ(c.asked ? -92 : 0, result);
        if (c.asked) {
            EXPECT_EQ(QStringLiteral("Keeping changes for file 'c.bin' will require too much disk space (%1) in the "
                                     "cache (%2). To continue, increase the size of the cache in the 'Options > "
                                     "Cache' dialog. Do you want to discard changes?")
                          .arg(R_GetFileSizeShortStr(c.changes + 15), R_GetFileSizeShortStr(c.cache)),
                      closer.seen[0].text);
            QStringList buttons = closer.seen[0].buttons;
            buttons.sort();
            EXPECT_EQ(QStringList({QStringLiteral("&Cancel"), QStringLiteral("&Discard")}), buttons);
        }
        CloseFile(file);
    }
}

// The disk question: 60 MiB of changes with 70 MiB free (86 %) asks, with 100 MiB free (60 %) does not; 40 MiB
// never asks.
TEST_F(RecoveryKeep, DiskQuestion)
{
    const Rint64 mib = 1024 * 1024;
    struct Case
    {
        Rint64 changes;
        Rint64 free;
        bool asked;
    };
    const Case cases[] = {{60 * mib, 70 * mib, true}, {60 * mib, 100 * mib, false}, {40 * mib, 41 * mib, false}};
    fManager->SetCacheSize(1024 * mib, 1024 * mib, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        fManager->fDiskFree = [&c](const QString&) { return Ruint64(c.free); };
        RFile* file = OpenBytes(QStringLiteral("d.bin"), RandomBytes(100, 3));
        file->InsertBytes(0, c.changes, U(RandomBytes(c.changes, 4)), -1, 1);
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        const int result = fManager->CheckFileTooBigToSave(file, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(c.asked ? 1u : 0u, closer.seen.size());
        EXPECT_EQ(c.asked ? -90 : 0, result);
        EXPECT_EQ(c.asked ? -93 : 0, fManager->CheckFileTooBigToSave(file, 0));
        CloseFile(file);
    }
}

// Kept changes of an unchanged file come back silently on opening, one undo per step; after the file changed on
// disk they wait for the user, and forcing replays them.
TEST_F(RecoveryKeep, KeptChangesComeBackOnOpening)
{
    const QByteArray original = RandomBytes(0x9000, 5);
    const QString path = fDir.Write(QStringLiteral("k.bin"), original);
    RFile* file = OpenFile(path);
    file->ChangeBytes(1, 2, U(QByteArrayLiteral("ab")), -1, 1);
    file->InsertBytes(100, 0x5000, U(RandomBytes(0x5000, 6)), -1, 1);
    file->DeleteBytes(7, 9, 1);
    const std::vector<uint8_t> edited = Read(file);
    ASSERT_EQ(0, fManager->KeepChangesForLater(file));
    EXPECT_EQ(RRecoveryManager::kStateKept, file->GetRecoveryState());
    CloseFile(file);
    ASSERT_EQ(1, fManager->GetNumEntries());

    RFile* again = OpenFile(path);
    EXPECT_EQ(1, fManager->RecoverChanges(again, 0));
    EXPECT_EQ(edited, Read(again));
    EXPECT_TRUE(again->IsModified());
    EXPECT_EQ(3, UndoSteps(again));
    EXPECT_EQ(RRecoveryManager::kStateKept, again->GetRecoveryState());
    while (again->Undo()) {
    }
    EXPECT_EQ(ToVector(original), Read(again));
    EXPECT_FALSE(again->IsModified());
    while (again->Redo()) {
    }
    EXPECT_EQ(edited, Read(again));
    CloseFile(again);

    // The file changes on disk (another write time): the user decides.
    struct timeval times[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(0, ::utimes(QFile::encodeName(path).constData(), times));
    RFile* changed = OpenFile(path);
    EXPECT_EQ(-93, fManager->RecoverChanges(changed, 0));
    EXPECT_EQ(ToVector(original), Read(changed));
    EXPECT_EQ(1, fManager->RecoverChanges(changed, 1));
    EXPECT_EQ(edited, Read(changed));
}

TEST_F(RecoveryKeep, AutoRecoveryFilesAlwaysWaitForTheUser)
{
    const QString path = fDir.Write(QStringLiteral("a.bin"), RandomBytes(64, 7));
    RFile* file = OpenFile(path);
    file->ChangeBytes(1, 2, U(QByteArrayLiteral("ab")), -1, 1);
    ASSERT_EQ(0, fManager->WriteAutoRecoveryFile((Entry(file), file)));
    CloseFile(file);
    RFile* again = OpenFile(path);
    EXPECT_EQ(-93, fManager->RecoverChanges(again, 0));
    EXPECT_FALSE(again->IsModified());
    // Discarding every listed file's changes.
    RList list;
    list.Add(again);
    EXPECT_EQ(0, fManager->RecoverFileList(&list, nullptr));
    EXPECT_EQ(0, fManager->GetNumEntries());
    EXPECT_EQ(0, fManager->GetAutoUsed());
}

TEST_F(RecoveryKeep, KeepingWithoutChangesDeletesTheFile)
{
    RFile* file = OpenBytes(QStringLiteral("n.bin"), RandomBytes(64, 8));
    EXPECT_EQ(204, fManager->KeepChangesForLater(file));
    EXPECT_EQ(0, file->GetRecoveryState());
}

} // namespace
