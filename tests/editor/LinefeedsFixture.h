#pragma once

// Shared by the line index tests: the file engine and character sets started around each test, an I/O seam that
// counts the bytes read, files made from known bytes, and a naive line scan to compare an index with.

#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RSettings.h"
#include "TestFiles.h"

#include <QByteArray>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Character sets of the three linefeed groups.
constexpr int kAnsiSet = 1;
constexpr int kEbcdicSet = 3;
constexpr int kUnicodeSet = 4;

class CountingIO : public RFileIO
{
public:
    std::atomic<Rint64> bytesRead{0};
    std::atomic<int> reads{0};
    // When set, called before each read (cancelling a scan half-way).
    std::atomic<int> cancelAfterReads{-1};

    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        const int n = ++reads;
        if (cancelAfterReads >= 0 && n >= cancelAfterReads && gProgressMain)
            gProgressMain->cancelState = 1;
        const Rint64 got = RFileIO::PRead(fd, buffer, count, offset);
        if (got > 0)
            bytesRead += got;
        return got;
    }
};

struct NaiveLine
{
    Rint64 start;
    int kind;
    bool operator==(const NaiveLine&) const = default;
};

inline void PrintTo(const NaiveLine& line, std::ostream* os)
{
    *os << line.start << ":" << line.kind;
}

// The lines of bytes as the linefeed rules define them, by a plain walk over the whole buffer.
inline std::vector<NaiveLine> NaiveScan(const std::vector<uint8_t>& bytes, int group, int bigEndian)
{
    std::vector<NaiveLine> lines;
    Rint64 start = 0;
    const Rint64 size = Rint64(bytes.size());
    auto unitAt = [&](Rint64 i) {
        return bigEndian ? (bytes[size_t(i)] << 8 | bytes[size_t(i) + 1])
                         : (bytes[size_t(i)] | bytes[size_t(i) + 1] << 8);
    };
    for (Rint64 i = 0; i < size;) {
        int kind = 0, width = group == 2 ? 2 : 1;
        if (group == 2) {
            if (i + 1 >= size)
                break;
            const int u = unitAt(i);
            if (u == 0x0D && i + 3 < size && unitAt(i + 2) == 0x0A) {
                kind = 9;
                width = 4;
            } else {
                kind = u == 0x0D     ? 8
                       : u == 0x0A   ? 7
                       : u == 0x0C   ? 11
                       : u == 0x85   ? 10
                       : u == 0x2028 ? 12
                       : u == 0x2029 ? 13
                                     : 0;
            }
        } else {
            const uint8_t b = bytes[size_t(i)];
            const uint8_t pair = group == 0 ? 0x0A : 0x25;
            if (b == 0x0D && i + 1 < size && bytes[size_t(i) + 1] == pair) {
                kind = group == 0 ? 2 : 6;
                width = 2;
            } else if (group == 0) {
                kind = b == 0x0D ? 3 : b == 0x0A ? 1 : 0;
            } else {
                kind = b == 0x25 ? 5 : b == 0x15 ? 4 : 0;
            }
        }
        if (kind) {
            lines.push_back({start, kind});
            start = i + width;
        }
        i += width;
    }
    lines.push_back({start, 0});
    return lines;
}

class LinefeedsFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }

    void SetUp() override
    {
        fSavedSettings = *gSettings;
        R_InitDataEngine();
        gSettings->swapDir = fDir.Path(QStringLiteral("swap"));
        R_SetFileIO(&fIO);
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }

    void TearDown() override
    {
        fIndexes.clear();
        fFiles.clear();
        if (fOwnProgress)
            RProgress::DestroyProgress();
        R_ShutdownDataEngine();
        R_SetFileIO(nullptr);
        *gSettings = fSavedSettings;
    }

    RFile* OpenBytes(const QByteArray& bytes)
    {
        const QString path = fDir.Write(QStringLiteral("f%1.txt").arg(fFiles.size()), bytes);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Open(path, 0));
        return file;
    }

    RFile* OpenBytes(const std::vector<uint8_t>& bytes)
    {
        return OpenBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }

    // An index over the file, fully scanned.
    RLinefeeds* Index(RFile* file, int charSet, int bigEndian = 0, int preferred = 0)
    {
        fIndexes.emplace_back(std::make_unique<RLinefeeds>(file, charSet, bigEndian, preferred));
        RLinefeeds* index = fIndexes.back().get();
        EXPECT_EQ(1, index->ScanForLinefeeds(0, file->GetSize(), -1));
        return index;
    }

    // The index's lines, read back through its queries.
    static std::vector<NaiveLine> LinesOf(RLinefeeds* index)
    {
        std::vector<NaiveLine> lines;
        const Rint64 count = index->GetNumLines();
        QMutexLocker lock(index->GetLock());
        for (Rint64 line = 0; line < count; ++line)
            lines.push_back({index->GetLineAddress(line), index->GetLineType(line)});
        return lines;
    }

    TestDir fDir;
    CountingIO fIO;
    std::vector<std::unique_ptr<RFile>> fFiles;
    std::vector<std::unique_ptr<RLinefeeds>> fIndexes;

private:
    RSettings fSavedSettings;
    bool fOwnProgress = false;
};

// Equal line lists, else where they first differ.
inline ::testing::AssertionResult SameLines(const std::vector<NaiveLine>& expected,
                                            const std::vector<NaiveLine>& actual)
{
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i)
        if (!(expected[i] == actual[i]))
            return ::testing::AssertionFailure()
                   << "line " << i << ": expected " << expected[i].start << ":" << expected[i].kind << ", got "
                   << actual[i].start << ":" << actual[i].kind;
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << expected.size() << " lines expected, got " << actual.size();
    return ::testing::AssertionSuccess();
}

inline std::vector<uint8_t> Hex(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}
