#pragma once

// Shared by the file engine tests: the engine started and stopped around each test, a recording I/O seam that
// can also fail, and helpers for files with known bytes.

#include "RBlock.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "REngineIntegrity.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RFileUnix.h"
#include "RSettings.h"
#include "ReadGate.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

// Counts data reads and writes; refuses opens of chosen paths and, on request, every write with ENOSPC; holds
// reads of other threads at its gate while that is armed.
class TestIO : public RFileIO
{
public:
    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<bool> failWrites{false};
    QByteArray denyRead;  // open with O_RDONLY fails with EACCES
    QByteArray denyWrite; // open for writing fails with EACCES
    ReadGate gate;

    int Open(const char* path, int flags, int mode) override
    {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        if ((!writing && denyRead == path) || (writing && (denyWrite == path || denyRead == path))) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Open(path, flags, mode);
    }
    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        ++reads;
        gate.Pass();
        return RFileIO::PRead(fd, buffer, count, offset);
    }
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        ++writes;
        if (failWrites) {
            errno = ENOSPC;
            return -1;
        }
        return RFileIO::PWrite(fd, buffer, count, offset);
    }
};

inline QByteArray RandomBytes(Rint64 size, unsigned seed)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::mt19937 random(seed);
    auto* words = reinterpret_cast<unsigned char*>(bytes.data());
    for (Rint64 i = 0; i < size; ++i)
        words[i] = static_cast<unsigned char>(random() >> 13);
    return bytes;
}

// A disk file whose size the test may set, for building block lists by hand.
class TestFile : public RFileUnix
{
public:
    explicit TestFile(int type) : RFileUnix(type) {}
    using RFile::SetSize;
};

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedSettings = *gSettings;
        R_InitDataEngine();
        gSettings->swapDir = fDir.Path(QStringLiteral("swap"));
        R_SetFileIO(&fIO);
    }

    void TearDown() override
    {
        fFiles.clear();
        R_ShutdownDataEngine();
        R_SetFileIO(nullptr);
        *gSettings = fSavedSettings;
    }

    // Opens a disk file for reading; the fixture destroys it before the engine stops.
    RFile* OpenFile(const QString& path, int expect = 0)
    {
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(expect, file->Open(path, 0));
        return file;
    }

    RFile* OpenBytes(const QString& name, const QByteArray& bytes) { return OpenFile(fDir.Write(name, bytes)); }

    // The piece-table invariants: circular in both directions, contiguous from 0, sizes add up to the size; then
    // the engine's own check of the file's index and ranges and of the cache.
    static void ExpectValidList(RFile* file)
    {
        ASSERT_EQ("", R_CheckEngineIntegrity(file));
        RBlock* first = file->GetFirstBlock();
        ASSERT_EQ(0, first->GetPosition());
        Rint64 position = 0;
        RBlock* block = first;
        do {
            ASSERT_EQ(position, block->GetPosition());
            ASSERT_GE(block->size, 0);
            ASSERT_EQ(block, block->next->previous);
            ASSERT_EQ(file, block->file);
            position += block->size;
            block = block->next;
        } while (block != first);
        ASSERT_EQ(file->GetSize(), position);
    }

    TestDir fDir;
    TestIO fIO;
    std::vector<std::unique_ptr<RFile>> fFiles;

private:
    RSettings fSavedSettings;
};
