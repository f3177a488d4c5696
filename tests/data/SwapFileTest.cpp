#include "DataEngineFixture.h"
#include "MessagesTestSupport.h"
#include "RRangeList.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class SwapFixture : public EngineFixture
{
protected:
    // A file of the bytes whose blocks all hold their bytes only in memory, as after edits.
    RFile* MemoryFile(const QString& name, const QByteArray& bytes)
    {
        RFile* file = OpenBytes(name, bytes);
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        for (Rint64 at = 0; at < bytes.size(); at += 0x4000)
            EXPECT_EQ(0, file->AccessBlock(file->FindBlock(at), at)->SetModified());
        return file;
    }

    static QByteArray Read(RFile* file)
    {
        QByteArray out(qsizetype(file->GetSize()), 0);
        out.truncate(qsizetype(file->ReadBytes(0, out.size(), reinterpret_cast<unsigned char*>(out.data()), 1)));
        return out;
    }

    QStringList SwapFilesOnDisk() const
    {
        return QDir(gSettings->GetSwapDirectory(1)).entryList({QStringLiteral("zyqswap.*")}, QDir::Files);
    }
};

using SwapFileFirstFit = SwapFixture;

TEST_F(SwapFileFirstFit, TakesTheFirstGapThatFits)
{
    const QByteArray fits = RandomBytes(0x4000, 51);
    const QByteArray tooBig = RandomBytes(0x4001, 52);
    RFile* a = OpenBytes(QStringLiteral("a.bin"), fits);
    RFile* b = OpenBytes(QStringLiteral("b.bin"), tooBig);
    ASSERT_EQ(0, gCache->OpenSwapFile());
    gCache->GetUsedRanges().ChangeBytes(0, 0x4000, RTextColor(), true);
    gCache->GetUsedRanges().ChangeBytes(0x8000, 0x4000, RTextColor(), true);
    struct Case
    {
        RFile* file;
        const QByteArray* bytes;
        Rint64 expect;
    };
    for (const Case& c : {Case{b, &tooBig, 0xC000}, Case{a, &fits, 0x4000}}) {
        std::lock_guard<std::recursive_mutex> lock(c.file->GetByteLock());
        RBlock* block = c.file->GetFirstBlock();
        ASSERT_EQ(0, block->SetModified()); // loads the whole block: one memory block
        ASSERT_EQ(0, block->Release());
        EXPECT_EQ(0, block->sourceID);
        EXPECT_EQ(c.expect, block->sourceOffset);
        EXPECT_FALSE(block->IsLoaded());
    }
    EXPECT_EQ(fits, Read(a));
    EXPECT_EQ(tooBig, Read(b));
    // The gap is full now, and the used ranges rebuilt from the blocks keep exactly the two swapped blocks.
    gCache->CalculateUsedRanges();
    EXPECT_TRUE(gCache->GetUsedRanges().Compare(0x4000, 0x4000, 0xC000, 0x4001));
}

TEST_F(SwapFileFirstFit, RunsOfOneByteBecomeFillBlocksWithoutASwapFile)
{
    RFile* file = OpenBytes(QStringLiteral("z.bin"), RandomBytes(0x4000, 53));
    {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        RBlock* block = file->AccessBlock(file->GetFirstBlock(), 0);
        std::memset(block->data.get(), 0, 0x4000);
        block->SetModified();
        ASSERT_EQ(0, block->Release());
        EXPECT_EQ(0, block->fillByte);
        EXPECT_EQ(-1, block->sourceID);
        EXPECT_FALSE(block->IsLoaded());
    }
    EXPECT_EQ(nullptr, gCache->GetSwapFile());
    EXPECT_TRUE(SwapFilesOnDisk().isEmpty());
    EXPECT_EQ(QByteArray(0x4000, '\0'), Read(file));
}

using SwapFileEviction = SwapFixture;

TEST_F(SwapFileEviction, BytesComeBackIdenticalFromAPrivateLockedFile)
{
    const QByteArray bytes = RandomBytes(3 << 20, 54);
    gCache->SetMemLimit(1 << 20);
    RFile* file = MemoryFile(QStringLiteral("m.bin"), bytes); // most of it goes out to swap as it is made
    ASSERT_NE(nullptr, gCache->GetSwapFile());
    EXPECT_LE(gCache->GetBytesInMemory(), 1 << 20);
    EXPECT_EQ(bytes, Read(file));

    const QString name = gCache->GetSwapFileName();
    EXPECT_EQ(gSettings->GetSwapDirectory(1) + QStringLiteral("/zyqswap.000"), name);
    struct stat info;
    ASSERT_EQ(0, ::stat(QFile::encodeName(name).constData(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(0, ::flock(fd, LOCK_EX | LOCK_NB)); // held by the cache
    ::close(fd);

    // Our own live swap file survives the clean-up; closing removes it.
    gCache->DeleteSwapFiles();
    EXPECT_TRUE(QFile::exists(name));
    fFiles.clear();
    gCache->CloseSwapFile();
    EXPECT_FALSE(QFile::exists(name));
}

// Run by DeleteSwapFilesLeavesAnotherProcessesFileAlone in a second process.
TEST(SwapFileChild, DeleteSwapFiles)
{
    const QByteArray dir = qgetenv("ZYQ_SWAP_CHILD_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only run as the second process of a swap file test";
    const QString savedDir = gSettings->swapDir;
    gSettings->swapDir = QString::fromLocal8Bit(dir);
    R_InitDataEngine();
    gCache->DeleteSwapFiles();
    R_ShutdownDataEngine();
    gSettings->swapDir = savedDir;
}

using SwapFileTwoProcess = SwapFixture;

TEST_F(SwapFileTwoProcess, DeleteSwapFilesLeavesAnotherProcessesFileAlone)
{
    RFile* file = MemoryFile(QStringLiteral("m.bin"), RandomBytes(0x8000, 55));
    {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        ASSERT_EQ(0, file->GetFirstBlock()->Release());
    }
    const QString live = gCache->GetSwapFileName();
    const QString stale = gCache->SwapFilename(3);
    const QString beyond = gCache->SwapFilename(7); // within four of the last one found
    ASSERT_FALSE(live.isEmpty());
    for (const QString& name : {stale, beyond}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over by a crash");
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZYQ_SWAP_CHILD_DIR"), gSettings->GetSwapDirectory(1));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SwapFileChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(0, child.exitCode()) << child.readAllStandardOutput().toStdString();

    EXPECT_TRUE(QFile::exists(live));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(beyond));
    EXPECT_EQ(QByteArray(0x4000, '\0').size(), Read(file).left(0x4000).size());
}

class SwapFileFailure : public SwapFixture
{
protected:
    void SetUp() override
    {
        SwapFixture::SetUp();
        gSuppressErrors = false;
        R_SetMainWindowLink(&fWindow);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        SwapFixture::TearDown();
    }

    // Releases two memory blocks that the swap refuses; both keep their bytes.
    void ExpectTwoFailures(RFile* file, const QByteArray& bytes)
    {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        for (Rint64 at : {Rint64(0), Rint64(0x4000)}) {
            RBlock* block = file->FindBlock(at);
            ASSERT_TRUE(block->IsMemoryBlock());
            EXPECT_LT(block->Release(), 0);
            EXPECT_TRUE(block->IsLoaded());
            EXPECT_TRUE(block->IsInCache());
            EXPECT_TRUE(block->IsMemoryBlock());
        }
        EXPECT_EQ(bytes, Read(file));
    }

    FakeMainWindow fWindow;
};

TEST_F(SwapFileFailure, FullDiskShowsABoxOnceThenAStatusWarning)
{
    const QByteArray bytes = RandomBytes(0x8000, 56);
    RFile* file = MemoryFile(QStringLiteral("m.bin"), bytes);
    BoxCloser closer;
    fIO.failWrites = true;
    ExpectTwoFailures(file, bytes);
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: Could not write to swap file in directory '") + gSettings->GetSwapDirectory(1) +
                  QStringLiteral("'. The disk may be full."),
              closer.seen[0].text);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(1u, fWindow.calls.size());
    EXPECT_EQ(QStringLiteral("warning"), fWindow.calls[0].what);
    EXPECT_EQ(QStringLiteral("Could not write to swap. Disk may be full."), fWindow.calls[0].text);

    // The space of failed writes is not kept: once the disk has room the first block goes to offset 0.
    fIO.failWrites = false;
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    RBlock* block = file->GetFirstBlock();
    ASSERT_EQ(0, block->Release());
    EXPECT_EQ(0, block->sourceOffset);
}

TEST_F(SwapFileFailure, FileSizeLimitFailsForReal)
{
    const QByteArray bytes = RandomBytes(0x8000, 57);
    RFile* file = MemoryFile(QStringLiteral("m.bin"), bytes);
    ASSERT_EQ(0, gCache->OpenSwapFile());
    // Room for nothing: every swap write is refused by the kernel with EFBIG.
    struct rlimit saved;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 0x100;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &tight));
    BoxCloser closer;
    ExpectTwoFailures(file, bytes);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(1u, closer.seen.size());
}

TEST_F(SwapFileFailure, MissingFolderThatCannotBeMadeIsReported)
{
    gSettings->swapDir = QStringLiteral("/proc/zyq-no-such-folder/swap");
    const QByteArray bytes = RandomBytes(0x8000, 58);
    RFile* file = MemoryFile(QStringLiteral("m.bin"), bytes);
    BoxCloser closer;
    ExpectTwoFailures(file, bytes);
    ASSERT_EQ(2u, closer.seen.size()); // a box every time
    EXPECT_EQ(QStringLiteral("Error: Could not open directory for swap file '/proc/zyq-no-such-folder/swap'."),
              closer.seen[1].text);
}

} // namespace
