#include "DataEngineFixture.h"
#include "MessagesTestSupport.h"
#include "RUtilFile.h"

#include <QThread>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Rewrites a file in place (same inode), as an editor that saves by truncating would.
void RewriteInPlace(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bytes.size(), ::write(fd, bytes.constData(), size_t(bytes.size())));
    ::close(fd);
}

// Replaces a file by rename, as most programs save.
void ReplaceByRename(TestDir& dir, const QString& path, const QByteArray& bytes)
{
    const QString temp = dir.Write(QStringLiteral("replacement.tmp"), bytes);
    ASSERT_EQ(0, ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()));
}

QByteArray ReadFile(RFile* file, Rint64 position, Rint64 count, int useCache)
{
    QByteArray out(qsizetype(count), 0);
    out.truncate(qsizetype(file->ReadBytes(position, count, reinterpret_cast<unsigned char*>(out.data()), useCache)));
    return out;
}

using DiskSourceOpen = EngineFixture;

TEST_F(DiskSourceOpen, UnreadableFileFailsAndKeepsNoDescriptor)
{
    const QString path = fDir.Write(QStringLiteral("secret.bin"), QByteArray(100, 's'));
    fIO.denyRead = QFile::encodeName(path);
    auto* file = static_cast<RFileUnix*>(OpenFile(path, -1));
    EXPECT_EQ(-1, file->GetHandle());
    EXPECT_FALSE(file->HasValidHandle());
}

TEST_F(DiskSourceOpen, UnwritableFileOpensReadOnly)
{
    const QByteArray bytes = RandomBytes(5000, 11);
    const QString path = fDir.Write(QStringLiteral("locked.bin"), bytes);
    fIO.denyWrite = QFile::encodeName(path);
    RFile* file = OpenFile(path);
    EXPECT_FALSE(file->IsWritable());
    EXPECT_TRUE(file->IsReadOnly());
    EXPECT_EQ(bytes, ReadFile(file, 0, bytes.size(), 1));
    EXPECT_FALSE(file->CheckCanWrite(1));
    EXPECT_TRUE(file->HasValidHandle());
}

TEST_F(DiskSourceOpen, ShrunkFileReadsZerosAndFails)
{
    gSuppressErrors = false;
    const QString path = fDir.Write(QStringLiteral("shrink.bin"), QByteArray(0x8000, 'q'));
    RFile* file = OpenFile(path);
    ASSERT_EQ(0, ::truncate(QFile::encodeName(path).constData(), 0x100));

    QByteArray out(0x100, '\xAA');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    EXPECT_EQ(0, file->ReadBytes(0x4000, 0x100, buffer, 0)); // direct read: the whole result fails
    EXPECT_EQ(QByteArray(0x100, '\0'), out);

    out.fill('\xAA');
    Rint64 got = -1;
    EXPECT_EQ(-101, file->ReadDataFromSource(buffer, 0x80, 0x100, &got));
    EXPECT_EQ(0x80, got);
    EXPECT_EQ(QByteArray(0x100, '\0'), out);

    // Through the cache the zeroed piece is kept but not counted.
    EXPECT_EQ(QByteArray(0x10, '\0'), ReadFile(file, 0x6000, 0x10, 1));
    EXPECT_EQ(0, gCache->GetBytesInMemory());

    BoxCloser closer;
    file->DisplayReadError();
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: Error reading data from the file. The file might have been changed on disk by "
                             "another process.\n"),
              closer.seen[0].text);
}

using DiskSourceWrite = EngineFixture;

TEST_F(DiskSourceWrite, SetEndOfFileMinusOneEndsAfterTheLastByteWritten)
{
    const QString path = fDir.Write(QStringLiteral("target.bin"), QByteArray(5000, 'x'));
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    ASSERT_EQ(0, target->Create(path, 1));
    EXPECT_TRUE(target->IsNew());
    EXPECT_EQ(0, R_GetFileSize(path)); // created over the old file
    const QByteArray bytes = RandomBytes(300, 12);
    auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    ASSERT_EQ(0, target->WriteDataToSource(data + 200, 200, 100, nullptr));
    ASSERT_EQ(0, target->WriteDataToSource(data, 0, 100, nullptr));
    ASSERT_EQ(0, ::truncate(QFile::encodeName(path).constData(), 1000)); // something else made it longer
    ASSERT_EQ(0, target->SetEndOfFile(-1));
    EXPECT_EQ(300, R_GetFileSize(path));
    ASSERT_EQ(0, target->SetEndOfFile(50));
    EXPECT_EQ(50, R_GetFileSize(path));
    target->CloseHandle();
    EXPECT_EQ(-106, target->SetEndOfFile(10));
    EXPECT_EQ(bytes.left(50), ReadAll(path));
}

// Lets a number of writes through, then fails every further one as a full disk would.
class WritesThenFullIO : public TestIO
{
public:
    int allowed = -1; // -1: no limit
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        if (allowed == 0) {
            errno = ENOSPC;
            return -1;
        }
        if (allowed > 0)
            --allowed;
        return TestIO::PWrite(fd, buffer, count, offset);
    }
};

// A big write may take several calls; when one fails, the count of bytes written is exactly what reached the
// file (a save rolls back by it), and those are the buffer's first bytes.
TEST_F(DiskSourceWrite, BigWriteCutShortReportsWhatReachedTheFile)
{
    const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 123, 41);
    for (const int allowed : {-1, 0, 1, 3}) {
        SCOPED_TRACE(allowed);
        const QString path = fDir.Path(QStringLiteral("big%1.bin").arg(allowed + 1));
        std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
        ASSERT_EQ(0, target->Create(path, 1));
        WritesThenFullIO io;
        io.allowed = allowed;
        R_SetFileIO(&io);
        Rint64 written = -1;
        const int result = target->WriteDataToSource(reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                                     bytes.size(), &written);
        R_SetFileIO(&fIO);
        target.reset();
        const QByteArray onDisk = ReadAll(path);
        EXPECT_EQ(written == bytes.size() ? 0 : -102, result);
        EXPECT_EQ(onDisk.size(), written);
        EXPECT_EQ(bytes.left(onDisk.size()), onDisk);
        if (allowed < 0) {
            EXPECT_EQ(bytes.size(), written);
        } else if (allowed == 0) {
            EXPECT_EQ(0, written);
        }
    }
}

TEST_F(DiskSourceWrite, CreateOnABareNameFails)
{
    const QString name = QStringLiteral("zyq-bare-name-%1.bin").arg(::getpid());
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    EXPECT_EQ(-104, target->Create(name, 1));
    EXPECT_FALSE(target->HasValidHandle());
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(-102, target->WriteDataToSource(reinterpret_cast<const unsigned char*>("x"), 0, 1, nullptr));
}

TEST_F(DiskSourceWrite, NewFilesFollowTheUmask)
{
    const mode_t old = ::umask(027);
    const QString path = fDir.Path(QStringLiteral("made.bin"));
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    const int result = target->Create(path, 1);
    ::umask(old);
    ASSERT_EQ(0, result);
    struct stat info;
    ASSERT_EQ(0, ::stat(QFile::encodeName(path).constData(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);
}

using DiskSourceChange = EngineFixture;

TEST_F(DiskSourceChange, RewriteInTheSameSecondWithTheSameSizeIsSeenOnce)
{
    const QString path = fDir.Write(QStringLiteral("watched.bin"), QByteArray(4000, 'a'));
    RFile* file = OpenFile(path);
    EXPECT_FALSE(file->CheckForChange());
    EXPECT_FALSE(file->CheckForChange());
    QThread::msleep(20); // past the file system's clock tick, well within the second
    RewriteInPlace(path, QByteArray(4000, 'b'));
    EXPECT_TRUE(file->CheckForChange());
    EXPECT_FALSE(file->CheckForChange());
    EXPECT_FALSE(file->IsGoneFromDisk());
}

TEST_F(DiskSourceChange, ReplacedFileIsSeenAndOldBlocksKeepTheirBytes)
{
    const QByteArray original = RandomBytes(0x10000, 13);
    const QString path = fDir.Write(QStringLiteral("replaced.bin"), original);
    RFile* file = OpenFile(path);
    EXPECT_EQ(original.mid(0x4000, 16), ReadFile(file, 0x4000, 16, 1)); // one piece loaded, the rest not

    ReplaceByRename(fDir, path, RandomBytes(0x10000, 14));
    EXPECT_TRUE(file->CheckForChange());
    EXPECT_FALSE(file->CheckForChange());
    EXPECT_TRUE(file->IsGoneFromDisk());
    EXPECT_EQ(original, ReadFile(file, 0, original.size(), 0));

    file->SetDeleted(1);
    EXPECT_EQ(1, file->GrabHandle()); // nothing released: the flag stays
    EXPECT_TRUE(file->IsDeleted());
    EXPECT_EQ(0, file->ReleaseHandle());
    EXPECT_EQ(0, file->GrabHandle());
    EXPECT_FALSE(file->IsDeleted());
    EXPECT_EQ(original, ReadFile(file, 0, original.size(), 1));
}

TEST_F(DiskSourceChange, DeletedFileIsGone)
{
    const QString path = fDir.Write(QStringLiteral("deleted.bin"), QByteArray(10, 'd'));
    RFile* file = OpenFile(path);
    EXPECT_FALSE(file->IsGoneFromDisk());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(file->IsGoneFromDisk());
    EXPECT_FALSE(file->CheckForChange()); // gone is reported separately, not as a change
    EXPECT_EQ(QByteArray(10, 'd'), ReadFile(file, 0, 10, 1));
}

TEST_F(DiskSourceChange, ReleasedFileWhoseNameIsGoneStaysReleasedUntilTheNameOpensAgain)
{
    const QString path = fDir.Write(QStringLiteral("let-go.bin"), QByteArray(10, 'g'));
    RFile* file = OpenFile(path);
    EXPECT_EQ(0, file->ReleaseHandle());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(-1, file->GrabHandle());
    EXPECT_EQ(-1, file->GrabHandle());
    file->SetDeleted(1);
    // The held descriptor still serves the bytes the blocks were built over.
    EXPECT_EQ(QByteArray(10, 'g'), ReadFile(file, 0, 10, 1));
    EXPECT_EQ(-1, file->GrabHandle());
    EXPECT_TRUE(file->IsDeleted());

    fDir.Write(QStringLiteral("let-go.bin"), QByteArray(4, 'n'));
    EXPECT_EQ(0, file->GrabHandle());
    EXPECT_FALSE(file->IsDeleted());
    EXPECT_EQ(1, file->GrabHandle());
}

using DiskSourceFactory = EngineFixture;

TEST_F(DiskSourceFactory, DetermineFileSource)
{
    struct Case
    {
        const char* name;
        int kind;
        const char* bare;
    };
    const Case cases[] = {
        {"Drive /home:", 1, "/home"}, {"Physical Drive 0:", 2, "0"},
        {"Process: a (12)", 3, "12"}, {"Process: odd name: (3) (4)", 3, "4"},
        {"/home/x:y", 0, ""},         {"abcdef:", 0, ""}, // ":" at index 6
        {"Drive:xxxxx", 0, ""},                           // ":" at index 5
        {"drive /home:", 0, ""},                          // prefixes compare case-sensitively
        {"/plain/file.bin", 0, ""},
    };
    for (const Case& c : cases) {
        QString bare = QStringLiteral("stale");
        EXPECT_EQ(c.kind, RFileFactory::DetermineFileSource(QString::fromUtf8(c.name), &bare)) << c.name;
        EXPECT_EQ(QString::fromUtf8(c.bare), bare) << c.name;
    }
    EXPECT_EQ(nullptr, RFileFactory::NewFile(RFile::kDocument, RFile::kProcess));
    std::unique_ptr<RFile> disk(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    EXPECT_EQ(RFile::kDiskFile, disk->GetSourceKind());
}

TEST_F(DiskSourceFactory, DisplayOpenErrorNamesBothNames)
{
    gSuppressErrors = false;
    const QString path = fDir.Path(QStringLiteral("missing.bin"));
    RFile* file = OpenFile(path, -1);
    BoxCloser closer;
    EXPECT_EQ(0, file->DisplayOpenError(-1));
    file->SetSecondName(QStringLiteral("link.bin"));
    file->DisplayOpenError(-1);
    ASSERT_EQ(2u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: A problem occurred loading file '") + path +
                  QStringLiteral("'.\nThe file could not be opened."),
              closer.seen[0].text);
    EXPECT_EQ(QStringLiteral("Error: A problem occurred loading file '") + path +
                  QStringLiteral("' and 'link.bin'.\nThe file could not be opened."),
              closer.seen[1].text);
}

} // namespace
