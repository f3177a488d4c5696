#include "SaveFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kSize = 64 * kMiB;
constexpr Rint64 kDataAt = 20 * kMiB;
constexpr Rint64 kDataSize = kMiB;
constexpr Rint64 kTailSize = 64 * 1024;

Rint64 Allocated(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? Rint64(info.st_blocks) * 512 : -1;
}

// The first data at or after offset; the size when the rest is a hole.
Rint64 DataAfter(const QString& path, Rint64 offset)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const Rint64 data = ::lseek(fd, offset, SEEK_DATA);
    const Rint64 size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return data < 0 ? size : data;
}

// A save that rewrites a sparse file writes only the data the file holds: its holes stay holes, wherever an
// insert moved them.
class SaveSparse : public SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        fFault.unlistableXattrs = false;
    }

    // 64 MiB: a short head, 1 MiB of data at 20 MiB and 64 KiB at the end; the rest never written.
    bool MakeSparse()
    {
        static const QByteArray data = RandomBytes(kDataSize, 5);
        static const QByteArray tail = RandomBytes(kTailSize, 6);
        QFile out(fPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write("head of a sparse file");
        out.seek(kDataAt);
        out.write(data);
        out.seek(kSize - kTailSize);
        out.write(tail);
        out.close();
        fOriginal = ReadAll(fPath);
        fModel = ToVector(fOriginal);
        return fOriginal.size() == kSize;
    }
};

TEST_F(SaveSparse, HolesStayHolesAndTheBytesAreTheDocuments)
{
    struct Case
    {
        const char* name;
        Rint64 at;       // where the insert goes
        Rint64 count;    // how many bytes
        Rint64 holeFrom; // where the hole before the data at 20 MiB begins after the save
        bool noHoles;    // the file system cannot tell its holes
        bool saveAs;     // written under another name; else in place
        bool journal;    // few bytes move: rewritten in place through the journal, not replaced
        bool noPunch;    // holes are told but cannot be made
    };
    const Case cases[] = {
        {"one byte at the start", 0, 1, kMiB, false, false, false, false},
        {"a page at the start", 0, 4096, kMiB, false, false, false, false},
        {"one byte inside a hole", 10 * kMiB + 3, 1, 11 * kMiB, false, false, false, false},
        {"one byte inside the data", kDataAt + 100, 1, kMiB, false, false, false, false},
        {"holes unknown", 0, 1, kMiB, true, false, false, false},
        {"one byte at the start, under another name", 0, 1, kMiB, false, true, false, false},
        {"one byte in the last hole, through the journal", 40 * kMiB + 5, 1, kMiB, false, false, true, false},
        {"through the journal, holes not made", 40 * kMiB + 5, 1, kMiB, false, false, true, true},
        {"through the journal, holes unknown", 40 * kMiB + 5, 1, kMiB, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fFault.Reset();
        fFault.unlistableXattrs = false;
        fFault.noHoles = c.noHoles;
        fFault.noPunch = c.noPunch;
        ASSERT_TRUE(MakeSparse());
        if (Allocated(fPath) > 4 * kMiB)
            GTEST_SKIP() << "this file system makes no holes";
        RFile* file = OpenFile(fPath);
        const std::vector<uint8_t> inserted(size_t(c.count), 0xA7);
        ASSERT_EQ(c.count, file->InsertBytes(c.at, c.count, inserted.data(), -1, 1));
        fModel.insert(fModel.begin() + c.at, inserted.begin(), inserted.end());

        const QString copy = fDir.Path(QStringLiteral("copy.bin"));
        const QString saved = c.saveAs ? copy : fPath;
        ASSERT_EQ(0, c.saveAs ? file->SaveFile(copy, nullptr) : file->QuickSave(QString(), nullptr));
        EXPECT_EQ(c.journal ? 0 : 1, fFault.CountSteps(FaultIO::kRename));
        EXPECT_TRUE(ModelBytes() == ReadAll(saved));
        if (c.journal && (c.noHoles || c.noPunch)) {
            // As on a file system without holes: zeros written over the moved part's holes.
            EXPECT_GE(Allocated(saved), kSize - c.at - kTailSize - kMiB);
        } else if (c.noHoles) {
            // As on a file system without holes: zeros written where they were.
            EXPECT_GE(Allocated(saved), kSize - kMiB);
        } else if (c.journal) {
            EXPECT_LE(Allocated(saved), kDataSize + kTailSize + 4 * kMiB);
            // The moved hole is one again, behind the inserted byte and the bytes the edit holds in memory with
            // it (written as data); the file got the data written, no zeros.
            const Rint64 data = DataAfter(saved, c.at + 64 * 1024);
            EXPECT_GE(data, kSize - kTailSize + c.count - 4096);
            EXPECT_LE(data, kSize - kTailSize + c.count);
            EXPECT_LE(fFault.BytesTo(saved), kTailSize + kMiB);
            // The journal kept the old bytes' holes as holes too.
            Rint64 all = 0;
            for (const auto& written : fFault.bytesWritten)
                all += written.second;
            EXPECT_LE(all, 2 * (kTailSize + kMiB));
        } else {
            EXPECT_LE(Allocated(saved), kDataSize + kTailSize + 4 * kMiB);
            // The hole before the data is still one, moved by the insert when it lies before it.
            const Rint64 data = DataAfter(saved, c.holeFrom);
            EXPECT_GE(data, kDataAt - 4096);
            EXPECT_LE(data, kDataAt + (c.at < kDataAt ? c.count : 0));
            // Written as much as the data, not the file's size.
            EXPECT_LE(fFault.BytesTo(RSaveJournal::SiblingName(saved)), kDataSize + kTailSize + kMiB);
        }
        EXPECT_TRUE(fModel == Read(file));
        if (!c.saveAs) {
            ASSERT_EQ(0, file->ReopenFile(0));
            EXPECT_TRUE(fModel == Read(file));
        }
        QFile::remove(copy);
        EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
        Close(file);
    }
}

// The free room a save asks for is what it writes: the data of a sparse file, not its size; all of it where the
// holes cannot be told.
TEST_F(SaveSparse, TheRoomAskedForIsTheDataNotTheHoles)
{
    ASSERT_TRUE(MakeSparse());
    if (Allocated(fPath) > 4 * kMiB)
        GTEST_SKIP() << "this file system makes no holes";
    RFile* file = OpenFile(fPath);
    const unsigned char byte = 0x01;
    ASSERT_EQ(1, file->InsertBytes(0, 1, &byte, -1, 1));
    const Rint64 need = file->DataBytesForSave();
    EXPECT_GE(need, kDataSize + kTailSize + 1);
    EXPECT_LE(need, kDataSize + kTailSize + 64 * 1024);
    fFault.noHoles = true;
    EXPECT_EQ(file->GetSize(), file->DataBytesForSave());
    Close(file);
}

// Cancelled while the holes are skipped, the save leaves the file as it was, holes and all.
TEST_F(SaveSparse, CancelLeavesTheSparseFileAsItWas)
{
    ASSERT_TRUE(MakeSparse());
    const Rint64 allocated = Allocated(fPath);
    RFile* file = OpenFile(fPath);
    const unsigned char byte = 0x01;
    ASSERT_EQ(1, file->InsertBytes(0, 1, &byte, -1, 1));
    RProgress progress(0);
    progress.PushProgress(file->GetSize(), true, false, false);
    fFault.onStep = [&](const FaultIO::Step& step) {
        if (step.op == FaultIO::kWrite)
            progress.cancelState = 1;
    };
    EXPECT_EQ(-90, file->QuickSave(QString(), &progress));
    fFault.onStep = nullptr;
    progress.PopProgress();
    EXPECT_TRUE(fOriginal == ReadAll(fPath));
    EXPECT_EQ(allocated, Allocated(fPath));
    EXPECT_EQ(QStringList(), Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}));
    EXPECT_TRUE(file->IsModified());
}

} // namespace
