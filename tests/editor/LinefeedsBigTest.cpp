#include "LinefeedsFixture.h"
#include "NullMainWindowLink.h"
#include "RCache.h"

#include <QStringList>
#include <random>

namespace {

// 21 MiB of 16-byte lines and a 100-byte tail without a linefeed: 1024-line blocks of 16 KiB, counting mode.
constexpr Rint64 kLineBytes = 16;
constexpr Rint64 kLines = (21 << 20) / kLineBytes;
constexpr Rint64 kTail = 100;

QByteArray BigText()
{
    QByteArray bytes;
    bytes.reserve(qsizetype(kLines * kLineBytes + kTail));
    for (Rint64 i = 0; i < kLines; ++i) {
        char line[32]; // room for any 64-bit number; only the first kLineBytes are used
        std::snprintf(line, sizeof line, "%015lld", static_cast<long long>(i));
        line[kLineBytes - 1] = '\n';
        bytes.append(line, kLineBytes);
    }
    bytes.append(QByteArray(kTail, 'z'));
    return bytes;
}

// Records the status messages and the largest progress total it saw.
class StatusLink : public NullMainWindowLink
{
public:
    QStringList shown;
    int cleared = 0;
    Rint64 largestTotal = 0;
    void ShowStatusMessage(const QString& text, int) override
    {
        shown << text;
        if (gProgressMain)
            largestTotal = std::max<Rint64>(largestTotal, gProgressMain->total.load());
    }
    void ClearStatusMessage() override { ++cleared; }
};

class LinefeedsBig : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        // A cache far smaller than the file, so that the file counts as big and touched blocks come from disk.
        gCache->SetMemLimit(10000000);
        fBytes = BigText();
        fFile = OpenBytes(fBytes);
    }

    // The lines from first to first + count as a fresh scan of the model sees them.
    void ExpectLinesMatch(RLinefeeds* index, const std::vector<uint8_t>& model, Rint64 from, Rint64 to)
    {
        const std::vector<NaiveLine> expected = NaiveScan(model, 0, 0);
        ASSERT_EQ(Rint64(expected.size()), index->GetNumLines());
        QMutexLocker lock(index->GetLock());
        for (Rint64 line = std::max<Rint64>(from, 0); line < std::min<Rint64>(to, Rint64(expected.size())); ++line) {
            ASSERT_EQ(expected[size_t(line)].start, index->GetLineAddress(line)) << line;
            ASSERT_EQ(expected[size_t(line)].kind, index->GetLineType(line)) << line;
        }
    }

    QByteArray fBytes;
    RFile* fFile = nullptr;
};

TEST_F(LinefeedsBig, ScansInCountingModeAndLoadsOnlyTouchedBlocks)
{
    StatusLink link;
    RMainWindowLink* saved = R_GetMainWindowLink();
    R_SetMainWindowLink(&link);
    RLinefeeds* index = Index(fFile, kAnsiSet);
    R_SetMainWindowLink(saved);
    EXPECT_EQ(QStringList{QStringLiteral("Scanning linefeeds...")}, link.shown);
    EXPECT_EQ(1, link.cleared);
    EXPECT_EQ(fFile->GetSize(), link.largestTotal);
    EXPECT_EQ(0, gProgressMain->depth.load()); // the scan's progress was popped
    EXPECT_EQ(1024, index->GetLinesPerBlock());
    ASSERT_EQ(kLines + 1, index->GetNumLines());
    const int blocks = index->GetBlockCount();
    EXPECT_EQ(int((kLines + 1 + 1023) / 1024), blocks);
    EXPECT_EQ(1, index->IsBlockLoaded(0));
    EXPECT_EQ(0, index->IsBlockLoaded(1));
    EXPECT_EQ(0, index->IsBlockLoaded(blocks - 1));
    EXPECT_EQ(0, index->CheckBlocks());

    // The last line and a line in the middle read their own block only.
    fIO.bytesRead = 0;
    EXPECT_EQ(kLines * kLineBytes, index->GetLineAddress(kLines));
    const Rint64 middle = 700 * 1024 + 5;
    EXPECT_EQ(middle * kLineBytes, index->GetLineAddress(middle));
    EXPECT_EQ(1, index->IsBlockLoaded(700));
    EXPECT_EQ(1, index->IsBlockLoaded(blocks - 1));
    EXPECT_GT(fIO.bytesRead.load(), 0);
    EXPECT_LE(fIO.bytesRead.load(), 4 * 1024 * kLineBytes) << "read more than the two blocks and their pages";
    EXPECT_EQ(kLines, index->GetLineNumber(fFile->GetSize()));
    int width = 0;
    EXPECT_EQ(kTail, index->GetLineWidth(kLines, &width));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, index->CheckBlocks());
}

TEST_F(LinefeedsBig, KeepsAtMostAThousandBlocksAndReloadsReleasedOnesUnchanged)
{
    RLinefeeds* index = Index(fFile, kAnsiSet);
    const int blocks = index->GetBlockCount();
    ASSERT_GT(blocks, RLinefeeds::kMaxCachedBlocks + 100);
    for (int b = 0; b < blocks; ++b)
        ASSERT_EQ(Rint64(b) * 1024 * kLineBytes, index->GetLineAddress(Rint64(b) * 1024));
    EXPECT_EQ(RLinefeeds::kMaxCachedBlocks, index->GetCachedBlockCount());
    EXPECT_EQ(0, index->IsBlockLoaded(5)); // least recently used, released
    EXPECT_EQ(1, index->IsBlockLoaded(blocks - 1));
    EXPECT_EQ(0, index->CheckBlocks());
    for (Rint64 line = 5 * 1024; line < 6 * 1024; line += 97) {
        int width = 0;
        EXPECT_EQ(line * kLineBytes, index->GetLineAddress(line));
        EXPECT_EQ(kLineBytes, index->GetLineWidth(line, &width));
        EXPECT_EQ(1, width);
        QMutexLocker lock(index->GetLock());
        EXPECT_EQ(1, index->GetLineType(line));
    }
    EXPECT_EQ(1, index->IsBlockLoaded(5));
    EXPECT_EQ(RLinefeeds::kMaxCachedBlocks, index->GetCachedBlockCount());
    EXPECT_EQ(kLines + 1, index->GetNumLines());
    EXPECT_EQ(0, index->CheckBlocks());
}

TEST_F(LinefeedsBig, CancellingTheScanClearsTheIndex)
{
    RLinefeeds index(fFile, kAnsiSet, 0, 0);
    fIO.cancelAfterReads = 50;
    EXPECT_EQ(-9, index.ScanForLinefeeds(0, fFile->GetSize(), -1));
    fIO.cancelAfterReads = -1;
    EXPECT_EQ(-1, index.GetNumLines());
    EXPECT_EQ(-1, index.GetLineNumber(0));
    EXPECT_EQ(0, gProgressMain->depth.load());
    EXPECT_EQ(0, index.CheckBlocks());
    gProgressMain->cancelState = 0;
}

// Edits that land in blocks whose words were never loaded: the block is read from the edited file.
TEST_F(LinefeedsBig, EditsInsideUnloadedBlocksMatchAFreshScan)
{
    RLinefeeds* index = Index(fFile, kAnsiSet);
    std::vector<uint8_t> model(fBytes.begin(), fBytes.end());
    auto insert = [&](Rint64 position, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(Rint64(bytes.size()), fFile->InsertBytes(position, Rint64(bytes.size()), bytes.data(), 0, -1));
        model.insert(model.begin() + position, bytes.begin(), bytes.end());
        index->InsertBytes(position, Rint64(bytes.size()));
    };
    auto erase = [&](Rint64 position, Rint64 count) {
        ASSERT_EQ(count, fFile->DeleteBytes(position, count, -1));
        model.erase(model.begin() + position, model.begin() + position + count);
        index->DeleteBytes(position, count);
    };
    const Rint64 blockBytes = 1024 * kLineBytes;

    ASSERT_EQ(0, index->IsBlockLoaded(300));
    insert(300 * blockBytes + 7, Hex({0x0A}));
    EXPECT_EQ(0, index->CheckBlocks());
    ExpectLinesMatch(index, model, 300 * 1024 - 3, 301 * 1024 + 3);

    // A delete from one unloaded block into another, over whole blocks between them.
    ASSERT_EQ(0, index->IsBlockLoaded(400));
    ASSERT_EQ(0, index->IsBlockLoaded(405));
    erase(400 * blockBytes + 20, 5 * blockBytes + 9);
    EXPECT_EQ(0, index->CheckBlocks());
    ExpectLinesMatch(index, model, 399 * 1024, 402 * 1024);

    // Joining the last line of an unloaded block with the next block's first.
    const int k = index->GetBlockCount() - 200;
    ASSERT_EQ(0, index->IsBlockLoaded(k - 1));
    const Rint64 firstOfK = index->GetBlockFirstLine(k);
    const Rint64 linefeed = index->GetLineAddress(firstOfK) - 1;
    ASSERT_EQ(0x0A, model[size_t(linefeed)]);
    erase(linefeed, 1);
    EXPECT_EQ(0, index->CheckBlocks());
    ExpectLinesMatch(index, model, firstOfK - 1100, firstOfK + 1100);

    // An overwrite inside a released block.
    ASSERT_EQ(0, index->IsBlockLoaded(1000));
    const Rint64 at = Rint64(model.size()) / 2 + 3;
    const std::vector<uint8_t> cr = Hex({0x0D});
    ASSERT_EQ(1, fFile->ChangeBytes(at, 1, cr.data(), 0, -1));
    model[size_t(at)] = 0x0D;
    index->ChangeBytes(at, 1);
    EXPECT_EQ(0, index->CheckBlocks());
    const Rint64 line = index->GetLineNumber(at);
    ExpectLinesMatch(index, model, line - 1100, line + 1100);
}

} // namespace

namespace {

// A paste of more than 20 MiB is rescanned in counting mode: the new blocks load their words when touched.
TEST_F(LinefeedsBig, AHugeInsertIsRescannedInCountingMode)
{
    std::vector<uint8_t> model = Hex({'a', 'b', 0x0D, 'c', 'd', 0x0A, 'e'});
    RFile* small = OpenBytes(model);
    RLinefeeds* index = Index(small, kAnsiSet);
    const std::vector<uint8_t> paste(fBytes.begin(), fBytes.end());
    ASSERT_EQ(Rint64(paste.size()), small->InsertBytes(4, Rint64(paste.size()), paste.data(), 0, -1));
    model.insert(model.begin() + 4, paste.begin(), paste.end());
    EXPECT_EQ(1, index->InsertBytes(4, Rint64(paste.size())));
    EXPECT_EQ(0, index->CheckBlocks());
    EXPECT_EQ(0, index->IsBlockLoaded(index->GetBlockCount() / 2));
    EXPECT_TRUE(SameLines(NaiveScan(model, 0, 0), LinesOf(index)));
    EXPECT_EQ(0, index->CheckBlocks());
}

} // namespace

namespace {

class LinefeedsBigPieces : public LinefeedsFixture, public ::testing::WithParamInterface<int>
{
};

// A counting scan reads in pieces of its own size and finds linefeeds 64 bytes at a time: pairs cut by either
// boundary, linefeeds on the first and last byte of a piece and a dense run of mixed bytes all come out as a plain
// walk sees them. The scan also leaves the file's block cache as it was, even when the cache could hold the file.
TEST_P(LinefeedsBigPieces, CountingScanMatchesAPlainWalk)
{
    const int charSet = GetParam();
    const int group = charSet == kEbcdicSet ? 1 : 0;
    const uint8_t lf = group == 0 ? 0x0A : 0x25;
    const Rint64 piece = RLinefeeds::kCountingPieceSize;
    std::vector<uint8_t> bytes(size_t(21 << 20) + 5, 'x');
    auto put = [&](Rint64 at, std::initializer_list<int> values) {
        for (int v : values)
            bytes[size_t(at++)] = uint8_t(v);
    };
    put(piece - 1, {0x0D, lf});           // a pair cut by a piece boundary
    put(2 * piece - 1, {lf, lf});         // last byte of one piece, first of the next
    put(3 * piece - 1, {0x0D, 'x'});      // a lone CR on a piece's last byte
    put(4 * piece + 63, {0x0D, lf});      // a pair cut between two 64-byte steps
    put(5 * piece - 2, {0x0D, 0x0D, lf}); // CR, then a pair cut by the boundary
    // A dense stretch of mixed bytes over a piece boundary, so that most 64-byte steps hold several linefeeds.
    std::mt19937 random(27);
    const uint8_t mix[] = {'x', 'y', 0x0D, 0x0A, 0x25, 0x15};
    for (Rint64 at = 6 * piece - 5000; at < 6 * piece + 5000; ++at)
        bytes[size_t(at)] = mix[random() % 6];
    bytes.back() = 0x0D;
    RFile* file = OpenBytes(bytes);
    gCache->SetMemLimit(Rint64(1) << 30);
    ASSERT_FALSE(file->IsBigFile());
    const Rint64 cached = gCache->GetBytesInMemory();
    RLinefeeds* index = Index(file, charSet);
    EXPECT_EQ(cached, gCache->GetBytesInMemory()) << "the scan loaded the file into the block cache";
    EXPECT_EQ(1024, index->GetLinesPerBlock());
    EXPECT_TRUE(SameLines(NaiveScan(bytes, group, 0), LinesOf(index)));
    EXPECT_EQ(0, index->CheckBlocks());
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsBigPieces, ::testing::Values(kAnsiSet, kEbcdicSet));

} // namespace
