#include "SaveFixture.h"

#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct stat LStatOf(const QString& path)
{
    struct stat info;
    std::memset(&info, 0, sizeof info);
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QByteArray XattrOf(const QString& path, const char* name)
{
    char value[64];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, qsizetype(size));
}

// Which way a save in place takes: the file replaced by a sibling written once (a new inode under the name) only
// when the journal would hold most of the file and nothing the file has would be lost; the journal otherwise.
class SaveRoute : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        fFault.unlistableXattrs = false;
    }
};

enum Setup
{
    kPlain,
    kHardLink,   // a second name for the file
    kSymlink,    // the document is opened through a link
    kXattr,      // the file carries a user attribute
    kXattrStuck, // ... that the replacement cannot take
    kOtherOwner, // owned by someone else, which the saving user may give the replacement
    kOwnerStuck, // ... or may not
    kUnlistable  // attributes that cannot be listed
};

TEST_F(SaveRoute, ReplacesOnlyWhereNothingIsLost)
{
    constexpr Rint64 kSize = 4 << 20;
    struct Case
    {
        const char* name;
        int scenario;
        int setup;
        bool replaced;
    };
    const Case cases[] = {
        {"insert at the start", kInsertAtStart, kPlain, true},
        {"insert of a whole page at the start", kInsertPageAtStart, kPlain, true},
        {"scattered overwrites", kScatteredOverwrites, kPlain, false},
        {"second half deleted", kDeleteSecondHalf, kPlain, false},
        {"append", kAppend, kPlain, false},
        {"insert with a hard link", kInsertAtStart, kHardLink, false},
        {"insert through a symlink", kInsertAtStart, kSymlink, false},
        {"insert with an attribute", kInsertAtStart, kXattr, true},
        {"insert with an attribute that cannot be copied", kInsertAtStart, kXattrStuck, false},
        {"insert into a file of another owner", kInsertAtStart, kOtherOwner, true},
        {"insert where the owner cannot be kept", kInsertAtStart, kOwnerStuck, false},
        {"insert with unlistable attributes", kInsertAtStart, kUnlistable, false},
    };
    const QString link = fDir.Path(QStringLiteral("link.bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fFault.Reset();
        fFault.unlistableXattrs = c.setup == kUnlistable;
        fFault.xattrSetFails = c.setup == kXattrStuck;
        fFault.chownFails = c.setup == kOwnerStuck;
        QFile::remove(link);
        fOriginal = RandomBytes(kSize, 31);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        const QByteArray native = QFile::encodeName(fPath);
        ASSERT_EQ(0, ::chmod(native.constData(), 0640));
        if (c.setup == kHardLink) {
            ASSERT_EQ(0, ::link(native.constData(), QFile::encodeName(link).constData()));
        }
        if (c.setup == kSymlink) {
            ASSERT_EQ(0, ::symlink(native.constData(), QFile::encodeName(link).constData()));
        }
        if (c.setup == kXattr || c.setup == kXattrStuck) {
            if (::setxattr(native.constData(), "user.zyq", "tag", 3, 0) != 0)
                GTEST_SKIP() << "no user attributes on this file system";
        }
        if (c.setup == kOtherOwner || c.setup == kOwnerStuck) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "needs root to give the file away";
            ASSERT_EQ(0, ::chown(native.constData(), 12345, 23456));
        }
        const struct stat before = LStatOf(fPath);
        RFile* file = OpenFile(c.setup == kSymlink ? link : fPath);
        Edit(file, c.scenario, 7);

        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        const struct stat after = LStatOf(fPath);
        EXPECT_EQ(c.replaced, after.st_ino != before.st_ino);
        EXPECT_EQ(c.replaced ? 1 : 0, fFault.CountSteps(FaultIO::kRename));
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_uid, after.st_uid);
        EXPECT_EQ(before.st_gid, after.st_gid);
        if (c.setup == kXattr || c.setup == kXattrStuck) {
            EXPECT_EQ(QByteArray("tag"), XattrOf(fPath, "user.zyq"));
        }
        if (c.setup == kHardLink) {
            EXPECT_TRUE(ModelBytes() == ReadAll(link));
        }
        if (c.setup == kSymlink) {
            EXPECT_TRUE(S_ISLNK(LStatOf(link).st_mode));
        }
        // The replacement writes the file once; the journal's way writes what it keeps and then the file.
        if (c.replaced) {
            EXPECT_EQ(Rint64(fModel.size()), fFault.BytesTo(RSaveJournal::SiblingName(fPath)));
        }
        EXPECT_TRUE(fModel == Read(file));
        EXPECT_EQ(QStringList(),
                  Strays(fDir.Path(QString()), {QStringLiteral("data.bin"), QStringLiteral("link.bin")}));
        EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));

        // The history survives either way: undone after the reopen, the edit gives the old bytes back.
        ASSERT_EQ(0, file->ReopenFile(0));
        EXPECT_TRUE(fModel == Read(file));
        EXPECT_EQ(1, file->Undo());
        if (c.scenario != kScatteredOverwrites) {
            EXPECT_TRUE(ToVector(fOriginal) == Read(file));
        }
        Close(file);
    }
}

// Every failing step of the replacement up to the rename (each write to the sibling, its truncation and sync,
// the rename itself) and a cancel while the sibling is written leave the file and the block list as they were,
// and no sibling behind.
TEST_F(SaveRoute, FailedReplacementKeepsTheFile)
{
    constexpr Rint64 kSize = 3 << 20; // three chunks of the copy: three writes
    RFile* file = Prepare(kInsertAtStart, kSize);
    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    int rename = -1;
    for (int i = 0; i < int(fFault.steps.size()); ++i)
        rename = fFault.steps[size_t(i)].op == FaultIO::kRename ? i : rename;
    ASSERT_GE(rename, 4);
    Close(file);
    for (int n = 0; n <= rename + 1; ++n) {
        const bool cancel = n == rename + 1;
        SCOPED_TRACE(testing::Message() << (cancel ? "cancel" : "step ") << n);
        file = Prepare(kInsertAtStart, kSize);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        const ino_t inode = LStatOf(fPath).st_ino;
        const std::vector<Rint64> sources = BlockSources(file);
        RProgress progress(0);
        progress.PushProgress(file->GetSize() * 2, true, false, false);
        if (cancel) {
            fFault.onStep = [&](const FaultIO::Step& step) {
                if (step.op == FaultIO::kWrite)
                    progress.cancelState = 1;
            };
        } else {
            fFault.failAt = n;
        }
        const int result = file->QuickSave(QString(), &progress);
        fFault.onStep = nullptr;
        progress.PopProgress();
        EXPECT_NE(0, result);
        if (cancel) {
            EXPECT_EQ(-90, result);
        } else if (fFault.steps[size_t(n)].op == FaultIO::kRename) {
            EXPECT_EQ(-104, result);
        }
        EXPECT_EQ(inode, LStatOf(fPath).st_ino);
        EXPECT_TRUE(fOriginal == ReadAll(fPath));
        EXPECT_EQ(sources, BlockSources(file));
        EXPECT_TRUE(fModel == Read(file));
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        Close(file);
    }
}

} // namespace

namespace {

// A file opened by a bare name in the working folder has that folder: the save replaces it, writing it once,
// and a copy under a bare name lands there too.
TEST_F(SaveRoute, BareNameReplacesInTheWorkingFolder)
{
    constexpr Rint64 kSize = 4 << 20;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fDir.Path(QString())));
    struct Restore
    {
        QString folder;
        ~Restore() { QDir::setCurrent(folder); }
    } restore{before};

    fOriginal = RandomBytes(kSize, 41);
    fDir.Write(QStringLiteral("data.bin"), fOriginal);
    const ino_t inode = LStatOf(fPath).st_ino;
    RFile* file = OpenFile(QStringLiteral("data.bin"));
    Edit(file, kInsertAtStart, 7);
    ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
    EXPECT_NE(inode, LStatOf(fPath).st_ino);
    EXPECT_EQ(1, fFault.CountSteps(FaultIO::kRename));
    EXPECT_EQ(Rint64(fModel.size()), fFault.BytesTo(RSaveJournal::SiblingName(fPath)));
    EXPECT_TRUE(ModelBytes() == ReadAll(fPath));

    ASSERT_EQ(0, file->SaveFile(QStringLiteral("copy.bin"), nullptr));
    EXPECT_TRUE(ModelBytes() == ReadAll(fDir.Path(QStringLiteral("copy.bin"))));
    EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin"), QStringLiteral("copy.bin")}));
    EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));
}

} // namespace

namespace {

// A few bytes inserted at the start move the rest by other than whole pages: those bytes are read a chunk ahead
// of the one being written. Files short of a chunk, of one and of several with a part left over come out whole;
// a source cut short in the middle of the save fails it and leaves no half-written replacement.
TEST_F(SaveRoute, MovedBytesComeOutWholeAndASourceCutShortFailsTheSave)
{
    constexpr Rint64 kMiB = Rint64(1) << 20;
    for (const Rint64 size : {2 * kMiB - 3, 2 * kMiB, 9 * kMiB + 12345}) {
        SCOPED_TRACE(size);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        RFile* file = Prepare(kInsertAtStart, size, 11);
        ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
        EXPECT_EQ(1, fFault.CountSteps(FaultIO::kRename));
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        Close(file);
    }

    fFault.Reset();
    fFault.unlistableXattrs = false;
    RFile* file = Prepare(kInsertAtStart, 9 * kMiB, 12);
    fFault.onPoint = [this](int point) {
        if (point == RFileIO::kSaveMidWrite)
            ASSERT_EQ(0, ::truncate(QFile::encodeName(fPath).constData(), 3 * kMiB));
    };
    EXPECT_NE(0, file->QuickSave(QString(), nullptr));
    EXPECT_EQ(0, fFault.CountSteps(FaultIO::kRename));
    EXPECT_TRUE(fOriginal.left(3 * kMiB) == ReadAll(fPath));
    EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
    Close(file);
}

} // namespace
