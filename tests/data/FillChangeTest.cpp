#include "ChildPeak.h"
#include "DataEngineFixture.h"

#include <QFile>
#include <vector>

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kGiB = Rint64(1) << 30;
// What a fill of gigabytes may add to the peak: a few blocks and undo records, never a byte per byte changed.
constexpr long long kPeakBar = 64 * kMiB;
constexpr int kFill = 0xA5;

using Bytes = std::vector<uint8_t>;

// Bytes read around a place before an edit: what they must read again outside the edit, and after its undo.
struct Window
{
    Rint64 at;
    Bytes bytes;
};

class FillChange : public EngineFixture
{
public:
    // 16 GiB that read as zeros, with 64 KiB of random bytes at every GiB so that the pieces differ.
    QString SparseFile()
    {
        const QString path = fDir.Path(QStringLiteral("sparse.bin"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_TRUE(out.resize(16 * kGiB));
        for (Rint64 at = kGiB - 32 * 1024; at < 16 * kGiB; at += kGiB) {
            out.seek(at);
            out.write(RandomBytes(64 * 1024, unsigned(at >> 30)));
        }
        return path;
    }

    // A new document of 8 GiB of zeros, stored as nothing.
    RFile* FillDocument()
    {
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        EXPECT_EQ(0, file->Create(fDir.Path(QStringLiteral("new.bin")), 0));
        EXPECT_EQ(8 * kGiB, file->InsertBytes(0, 8 * kGiB, nullptr, 0, -1));
        return file;
    }

    // The disk file with 1 GiB of 0x77 in its middle.
    RFile* SparseWithFill()
    {
        RFile* file = OpenFile(SparseFile());
        EXPECT_EQ(kGiB, file->InsertBytes(8 * kGiB, kGiB, nullptr, 0x77, -1));
        return file;
    }

    // From 3.5 GiB on: a loaded disk piece, disk, memory bytes, disk, bytes swapped out to the scratch file, disk,
    // and 1 GiB of fill at 6 GiB.
    RFile* Mixed()
    {
        RFile* file = OpenFile(SparseFile());
        EXPECT_EQ(0x5000, file->InsertBytes(4 * kGiB + 100, 0x5000, U(RandomBytes(0x5000, 7)), -1, -1));
        EXPECT_EQ(0x6000, file->InsertBytes(5 * kGiB, 0x6000, U(RandomBytes(0x6000, 8)), -1, -1));
        {
            std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
            for (RBlock* block = file->FindBlock(5 * kGiB); block->GetPosition() < 5 * kGiB + 0x6000;
                 block = block->next) {
                EXPECT_EQ(0, block->Release());
                EXPECT_EQ(0, block->sourceID); // in the swap file now
            }
        }
        EXPECT_EQ(kGiB, file->InsertBytes(6 * kGiB, kGiB, nullptr, 0x77, -1));
        unsigned char byte = 0;
        EXPECT_EQ(1, file->ReadBytes(3 * kGiB + kGiB / 2 + 0x10, 1, &byte, 1));
        return file;
    }

    static const unsigned char* U(const QByteArray& bytes)
    {
        return reinterpret_cast<const unsigned char*>(bytes.constData());
    }

    static Bytes Read(RFile* file, Rint64 at, Rint64 count)
    {
        Bytes out(static_cast<size_t>(count));
        EXPECT_EQ(count, file->ReadBytes(at, count, out.data(), 0));
        return out;
    }

    // 64 bytes either side of both ends of the range and of every piece boundary inside it.
    static std::vector<Window> Sample(RFile* file, Rint64 position, Rint64 end)
    {
        std::vector<Rint64> places{position, end};
        {
            std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
            for (RBlock* block = file->FindBlock(position); block->GetPosition() < end; block = block->next) {
                places.push_back(block->GetPosition());
                if (block->next == file->GetFirstBlock())
                    break;
            }
        }
        std::vector<Window> windows;
        for (Rint64 place : places) {
            const Rint64 from = std::clamp<Rint64>(place - 64, 0, file->GetSize());
            const Rint64 to = std::clamp<Rint64>(place + 64, 0, file->GetSize());
            windows.push_back({from, Read(file, from, to - from)});
        }
        return windows;
    }

    // Each window as before, except bytes inside [position, end), which read fill when fill is not -1.
    static void ExpectWindows(RFile* file, const std::vector<Window>& windows, Rint64 position, Rint64 end, int fill)
    {
        for (const Window& w : windows) {
            Bytes expect = w.bytes;
            for (size_t i = 0; i < expect.size(); ++i) {
                const Rint64 at = w.at + Rint64(i);
                if (fill >= 0 && at >= position && at < end)
                    expect[i] = uint8_t(fill);
            }
            ASSERT_EQ(expect, Read(file, w.at, Rint64(w.bytes.size()))) << "window at " << w.at;
        }
    }

    static std::vector<std::pair<Rint64, int>> Pieces(RFile* file)
    {
        std::vector<std::pair<Rint64, int>> pieces;
        RBlock* block = file->GetFirstBlock();
        do {
            pieces.emplace_back(block->size, block->IsLoaded() ? -2 : block->fillByte);
            block = block->next;
        } while (block != file->GetFirstBlock());
        return pieces;
    }
};

struct LayoutCase
{
    const char* name;
    RFile* (FillChange::*build)();
    Rint64 position;
};

// Each overwrite is 3 GiB, starting and ending inside pieces.
const LayoutCase kLayouts[] = {
    {"inside one fill block of 8 GiB", &FillChange::FillDocument, kGiB + 0x1234},
    {"disk, fill, disk of a 16 GiB sparse file", &FillChange::SparseWithFill, 7 * kGiB + 0x777},
    {"disk, memory, scratch and fill pieces", &FillChange::Mixed, 3 * kGiB + kGiB / 2 + 5},
};

TEST_F(FillChange, GigabytesOverAnyPiecesReadBackAndUndoWithoutLoadingThem)
{
    gCache->SetMemLimit(512 * kMiB);
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        RFile* file = (this->*c.build)();
        const Rint64 size = file->GetSize();
        const Rint64 end = c.position + 3 * kGiB;
        const std::vector<Window> windows = Sample(file, c.position, end);
        const int blocks = file->GetBlockCount();
        const Rint64 cached = gCache->GetBytesInMemory();

        ASSERT_EQ(3 * kGiB, file->ChangeBytes(c.position, 3 * kGiB, nullptr, kFill, 1));
        ExpectWindows(file, windows, c.position, end, kFill);
        // The covered pieces became one; the range loaded nothing.
        EXPECT_LE(file->GetBlockCount(), blocks + 4);
        EXPECT_LE(gCache->GetBytesInMemory(), cached + kMiB);
        ExpectValidList(file);

        ASSERT_EQ(1, file->Undo());
        ExpectWindows(file, windows, c.position, end, -1);
        EXPECT_EQ(0, file->IsModified());
        ASSERT_EQ(1, file->Redo());
        ExpectWindows(file, windows, c.position, end, kFill);
        EXPECT_EQ(size, file->GetSize());
        EXPECT_LE(gCache->GetBytesInMemory(), cached + kMiB);
        ExpectValidList(file);
        fFiles.clear();
    }
}

TEST_F(FillChange, GigabytesOverAnyPiecesRaiseThePeakByLessThan64MiB)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const long long growth = ChildPeakGrowth([&] {
            // A cache that would take hundreds of megabytes if the fill loaded what it covers.
            gCache->SetMemLimit(512 * kMiB);
            RFile* file = (this->*c.build)();
            const Rint64 end = c.position + 3 * kGiB;
            unsigned char first = 0, last = 0;
            return file->ChangeBytes(c.position, 3 * kGiB, nullptr, kFill, 1) == 3 * kGiB && file->Undo() == 1 &&
                   file->Redo() == 1 && file->ReadBytes(c.position, 1, &first, 0) == 1 &&
                   file->ReadBytes(end - 1, 1, &last, 0) == 1 && first == kFill && last == kFill;
        });
        ASSERT_GE(growth, 0) << "the child failed";
        EXPECT_LT(growth, kPeakBar);
    }
}

// A fill block the change covers in part is cut into fill blocks, never loaded; pieces covered whole become one.
TEST_F(FillChange, PartlyCoveredFillBlocksSplitIntoFillBlocks)
{
    struct Case
    {
        const char* name;
        Rint64 position;
        Rint64 count;
        std::vector<std::pair<Rint64, int>> pieces; // size and fill byte of each block after the change
    };
    const Case cases[] = {
        {"middle", 0x1000, 0x2000, {{0x1000, 0x11}, {0x2000, kFill}, {0xFD000, 0x11}}},
        {"front", 0, 0x2000, {{0x2000, kFill}, {0xFE000, 0x11}}},
        {"back", 0xFF000, 0x1000, {{0xFF000, 0x11}, {0x1000, kFill}}},
        {"whole", 0, 0x100000, {{0x100000, kFill}}},
        {"one byte", 0x80000, 1, {{0x80000, 0x11}, {1, kFill}, {0x7FFFF, 0x11}}},
        {"across the inserted fill", 0xFFF00, 0x200, {{0xFFF00, 0x11}, {0x200, kFill}, {0xFFF00, 0x22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        RFile* file = fFiles.back().get();
        ASSERT_EQ(0, file->Create(fDir.Path(QStringLiteral("f.bin")), 0));
        ASSERT_EQ(0x100000, file->InsertBytes(0, 0x100000, nullptr, 0x11, -1));
        if (c.pieces.back().second == 0x22) {
            ASSERT_EQ(0x100000, file->InsertBytes(0x100000, 0x100000, nullptr, 0x22, -1));
        }
        const Bytes before = Read(file, c.position, c.count);
        const Rint64 cached = gCache->GetBytesInMemory();
        ASSERT_EQ(c.count, file->ChangeBytes(c.position, c.count, nullptr, kFill, 1));
        EXPECT_EQ(c.pieces, Pieces(file));
        EXPECT_EQ(cached, gCache->GetBytesInMemory());
        ExpectValidList(file);
        ASSERT_EQ(1, file->Undo());
        EXPECT_EQ(before, Read(file, c.position, c.count));
        ExpectValidList(file);
        fFiles.clear();
    }
}

// Loaded pieces at the ends of the range are set in place; the unloaded ones between join into one fill block.
TEST_F(FillChange, LoadedPiecesAtTheEndsAreSetInPlace)
{
    const QByteArray bytes = RandomBytes(0x40000, 3);
    RFile* file = OpenBytes(QStringLiteral("l.bin"), bytes);
    unsigned char byte = 0;
    file->ReadBytes(0x1000, 1, &byte, 1);  // loads [0, 0x4000)
    file->ReadBytes(0x3C000, 1, &byte, 1); // loads [0x3C000, 0x40000)
    ASSERT_EQ(0x3C000, file->ChangeBytes(0x2000, 0x3C000, nullptr, kFill, 1));
    const std::vector<std::pair<Rint64, int>> pieces = {{0x4000, -2}, {0x38000, kFill}, {0x4000, -2}};
    EXPECT_EQ(pieces, Pieces(file));
    Bytes expect(bytes.begin(), bytes.end());
    std::fill(expect.begin() + 0x2000, expect.begin() + 0x3E000, uint8_t(kFill));
    EXPECT_EQ(expect, Read(file, 0, file->GetSize()));
    ExpectValidList(file);
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Read(file, 0, file->GetSize()));
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(expect, Read(file, 0, file->GetSize()));
    ExpectValidList(file);
}

} // namespace
