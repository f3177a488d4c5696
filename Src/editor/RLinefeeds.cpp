#include "RLinefeeds.h"

#include "RCharSet.h"
#include "RFile.h"
#include "RLinefeedKinds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RUtilCharBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const unsigned char RLinefeeds::gLinefeedWidths[14] = {0, 1, 2, 1, 1, 1, 2, 2, 2, 4, 2, 2, 2, 2};

namespace {

constexpr Rint64 kLongLine = 0x7FFFFFFF;

// The kinds of each group in the order the user sees them.
constexpr int kGroupKinds[3][7] = {{2, 1, 3}, {6, 5, 4}, {9, 7, 8, 10, 11, 12, 13}};
constexpr int kGroupSizes[3] = {3, 3, 7};

const char* const kKindNames[14] = {
    "",          "LF (Unix)", "CRLF (DOS)", "CR (Mac)",     "NEL",         "LF (Unix)",   "CRLF (DOS)",
    "LF (Unix)", "CR (Mac)",  "CRLF (DOS)", "NEL (U+0085)", "FF (U+000C)", "LS (U+2028)", "PS (U+2029)"};

int GroupOfKind(int kind)
{
    if (kind >= 1 && kind <= 3)
        return 0;
    if (kind >= 4 && kind <= 6)
        return 1;
    if (kind >= 7 && kind <= 13)
        return 2;
    return -1;
}

} // namespace

RLinefeeds::Locker::Locker(RLinefeeds* index, Tail tail) : fIndex(index)
{
    fIndex->fFile->Lock();
    fIndex->fLock.lock();
    if (tail == kSettleTail)
        fIndex->Settle();
}

RLinefeeds::Locker::~Locker()
{
    fIndex->fLock.unlock();
    fIndex->fFile->Unlock();
}

RLinefeeds::RLinefeeds(RFile* file, int charSetID, int bigEndian, int preferredKind)
    : fCharSetID(charSetID), fBigEndian(bigEndian), fFile(file), fPreferredType(preferredKind),
      fMaxLineLength(gSettings->maxLineLength)
{
    if (RCharSet* set = RCharSet::LocateCharSet(charSetID, 0)) {
        fUnitSize = set->GetUnitSize();
        fLinefeedGroup = set->fLinefeedGroup;
    }
}

RLinefeeds::~RLinefeeds()
{
    StopScan();
    Clear();
}

void RLinefeeds::SetMaxLineLength(int length)
{
    Locker lock(this);
    if (length <= 0 || length == fMaxLineLength)
        return;
    fMaxLineLength = length;
    if (!fWordWrap)
        InvalidateWraps();
}

void RLinefeeds::Clear()
{
    StopScan();
    QMutexLocker lock(&fLock);
    fCacheHead = nullptr;
    fCachedBlocks = 0;
    fBlocks.clear();
    fTailFrom = kNoTail;
    fTailBase = 0;
    fTailLines = 0;
    fNumLines = -1;
    fExtraRows = 0;
    fCompleteBlocks = 0;
    fHint = -1;
    fLongestSpan = -1;
    fLongestLine = -1;
}

// An empty index of one block, for a scan of the whole file to fill.
void RLinefeeds::StartIndex(Rint64 fileSize)
{
    SetLinesPerBlock(fileSize);
    auto first = std::make_unique<RLineBlock>();
    first->lines = std::make_unique<RListUInt64>();
    fBlocks.push_back(std::move(first));
    fFoundType = 0;
    fNumLines = 0;
}

void RLinefeeds::SetLinesPerBlock(Rint64 fileSize)
{
    fLinesPerBlock = fileSize >= 0x1400000 ? 1024 : fileSize >= 0x500000 ? 256 : 128;
}

int RLinefeeds::SetCharSet(int charSetID, int bigEndian)
{
    RCharSet* set = RCharSet::LocateCharSet(charSetID, 1);
    const int unitSize = set ? set->GetUnitSize() : 1;
    const int group = set ? set->fLinefeedGroup : 0;
    if (IsScanning()) {
        const bool rescan = group != fLinefeedGroup || (unitSize >= 2 && bigEndian != fBigEndian);
        if (!rescan) {
            // The scan's thread reads the byte order, which for this set changes nothing the scan finds.
            Locker lock(this);
            fCharSetID = charSetID;
            fUnitSize = unitSize;
            return 0;
        }
        StopScan();
    }
    Locker lock(this);
    const bool rescan = group != fLinefeedGroup || (unitSize >= 2 && bigEndian != fBigEndian);
    const bool neverScanned = fBlocks.empty();
    fCharSetID = charSetID;
    fBigEndian = bigEndian;
    fLinefeedGroup = group;
    fUnitSize = unitSize;
    if (!rescan && !neverScanned)
        return 0;
    ScanForLinefeeds(0, fFile->GetSize(), -1);
    return 1;
}

int RLinefeeds::ScanForLinefeeds(Rint64 start, Rint64 size, int block)
{
    if (block < 0 && StartOverIfScanning())
        return 1;
    // Readers on other threads may already hold this index: a rescan moves everything, so it holds both locks.
    Locker lock(this);
    if (!fScanBuffer)
        fScanBuffer = std::make_unique<unsigned char[]>(kPieceSize + 3);
    if (block >= 0)
        return ScanBlock(block);
    if (start == 0 && size == fFile->GetSize())
        return FullScan();
    return PartialScan(start, size);
}

namespace {

// Bit k set when byte k of the 64 at p is a, b or c.
inline Ruint64 MatchMask64(const unsigned char* p, unsigned char a, unsigned char b, unsigned char c)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(char(a));
    const __m128i vb = _mm_set1_epi8(char(b));
    const __m128i vc = _mm_set1_epi8(char(c));
    const auto hits = [&](const unsigned char* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        return Ruint64(unsigned(_mm_movemask_epi8(hit)));
    };
    return hits(p) | hits(p + 16) << 16 | hits(p + 32) << 32 | hits(p + 48) << 48;
#else
    Ruint64 mask = 0;
    for (int k = 0; k < 64; ++k)
        if (p[k] == a || p[k] == b || p[k] == c)
            mask |= Ruint64(1) << k;
    return mask;
#endif
}

// The linefeeds of groups 0 and 1 in buffer[0, limit) of a piece at position, when no line can reach the
// long-line cut inside it: 64 bytes at a time, touching only the bytes that may start a linefeed. got bytes were
// read, so a pair's second byte may lie past limit.
template <typename Add>
inline void ScanBytesFast(const unsigned char* buffer, Rint64 limit, Rint64 got, Rint64 position, int group, Add& add)
{
    const unsigned char second = group == 0 ? 0x0A : 0x25;
    const unsigned char other = group == 0 ? 0x0A : 0x15;
    Rint64 next = 0; // first byte not taken by a linefeed already found
    for (Rint64 chunk = 0; chunk < limit; chunk += 64) {
        Ruint64 mask;
        if (limit - chunk >= 64) {
            mask = MatchMask64(buffer + chunk, 0x0D, second, other);
        } else {
            // Zero bytes never start a linefeed of these groups.
            unsigned char tail[64] = {};
            std::memcpy(tail, buffer + chunk, size_t(limit - chunk));
            mask = MatchMask64(tail, 0x0D, second, other);
        }
        while (mask) {
            const Rint64 j = chunk + std::countr_zero(mask);
            mask &= mask - 1;
            if (j < next)
                continue; // the second byte of a pair
            const unsigned char byte = buffer[j];
            if (byte == 0x0D) {
                if (j + 1 < got && buffer[j + 1] == second) {
                    add(position + j + 1, group == 0 ? 2 : 6);
                    next = j + 2;
                } else if (group == 0) {
                    add(position + j, 3);
                    next = j + 1;
                }
            } else if (group == 0) {
                add(position + j, 1);
                next = j + 1;
            } else {
                add(position + j, byte == 0x25 ? 5 : 4);
                next = j + 1;
            }
        }
    }
}

} // namespace

template <typename Add, typename AfterPiece>
int RLinefeeds::ScanPieces(Rint64 start, Rint64 size, Rint64& lineStart, unsigned char* buffer, Rint64 pieceSize,
                           int useCache, Add&& add, AfterPiece&& afterPiece)
{
    const Rint64 fileSize = fFile->GetSize();
    const int group = fLinefeedGroup;
    const bool big = fBigEndian != 0;
    const Rint64 end = start + size;
    Rint64 position = start;
    while (position < end) {
        const Rint64 piece = std::min<Rint64>(end - position, pieceSize);
        const Rint64 extra = std::clamp<Rint64>(fileSize - (position + piece), 0, 3);
        const Rint64 got = fFile->ReadBytes(position, piece + extra, buffer, useCache);
        if (got <= 0)
            break;
        const Rint64 limit = std::min(piece, got);
        Rint64 i = 0;
        if (group != 2 && position + limit - lineStart <= kLongLine) {
            ScanBytesFast(buffer, limit, got, position, group, add);
        } else if (group == 2) {
            while (i < limit && i + 1 < got) {
                const Rint64 at = position + i;
                if (at - lineStart >= kLongLine) {
                    add(at + 1, 0);
                    i += 2;
                    continue;
                }
                const int unit = big ? (buffer[i] << 8 | buffer[i + 1]) : (buffer[i] | buffer[i + 1] << 8);
                int kind = 0;
                switch (unit) {
                case 0x000D:
                    if (i + 3 < got &&
                        (big ? (buffer[i + 2] << 8 | buffer[i + 3]) : (buffer[i + 2] | buffer[i + 3] << 8)) == 0x000A) {
                        add(at + 3, 9);
                        i += 4;
                        continue;
                    }
                    kind = 8;
                    break;
                case 0x000A:
                    kind = 7;
                    break;
                case 0x000C:
                    kind = 11;
                    break;
                case 0x0085:
                    kind = 10;
                    break;
                case 0x2028:
                    kind = 12;
                    break;
                case 0x2029:
                    kind = 13;
                    break;
                default:
                    break;
                }
                if (kind)
                    add(at + 1, kind);
                i += 2;
            }
        } else if (group == 0) {
            // A line may reach the long-line cut in this piece: jump from linefeed to linefeed with memchr and
            // check the cut before each.
            Rint64 nextLF = -1, nextCR = -1;
            while (i < limit) {
                if (nextLF < i) {
                    const void* hit = std::memchr(buffer + i, 0x0A, size_t(limit - i));
                    nextLF = hit ? static_cast<const unsigned char*>(hit) - buffer : limit;
                }
                if (nextCR < i) {
                    const void* hit = std::memchr(buffer + i, 0x0D, size_t(limit - i));
                    nextCR = hit ? static_cast<const unsigned char*>(hit) - buffer : limit;
                }
                const Rint64 next = std::min(nextLF, nextCR);
                const Rint64 cut = lineStart + kLongLine - position;
                if (cut <= next && cut < limit) {
                    add(position + cut, 0);
                    i = cut + 1;
                    continue;
                }
                if (next >= limit)
                    break;
                const Rint64 at = position + next;
                if (buffer[next] == 0x0A) {
                    add(at, 1);
                    i = next + 1;
                } else if (next + 1 < got && buffer[next + 1] == 0x0A) {
                    add(at + 1, 2);
                    i = next + 2;
                } else {
                    add(at, 3);
                    i = next + 1;
                }
            }
        } else {
            while (i < limit) {
                const Rint64 at = position + i;
                if (at - lineStart >= kLongLine) {
                    add(at, 0);
                    ++i;
                    continue;
                }
                const unsigned char byte = buffer[i];
                if (byte == 0x0D) {
                    if (i + 1 < got && buffer[i + 1] == 0x25) {
                        add(at + 1, 6);
                        i += 2;
                        continue;
                    }
                } else if (byte == 0x25) {
                    add(at, 5);
                } else if (byte == 0x15) {
                    add(at, 4);
                }
                ++i;
            }
        }
        // A pair that straddled the piece's end was taken whole: go on after it.
        const Rint64 next = std::max(position + piece, lineStart);
        if (!afterPiece(next - position))
            return -9;
        position = next;
    }
    return 0;
}

int RLinefeeds::FullScan()
{
    const Rint64 fileSize = fFile->GetSize();
    Clear();
    StartIndex(fileSize);
    const bool counting = fileSize > kCountingModeSize;
    RProgress* progress = nullptr;
    if (fileSize > kProgressSize) {
        progress = RProgress::StartProgress(fileSize, true, true, false);
        R_ShowStatusMessage(QStringLiteral("Scanning linefeeds..."), 0);
    }
    // The running state lives in locals while a piece is scanned and goes back to the members after each piece,
    // before the progress may process events. Blocks made here are new: not complete, no sub-line lists.
    RLineBlock* block = fBlocks.back().get();
    RListUInt64* words = block->lines.get();
    Rint64 base = 0;
    int count = 0;
    Rint64 lines = 0;
    Rint64 longestSpan = -1;
    Rint64 longestLine = -1;
    int found = 0;
    const int perBlock = fLinesPerBlock;
    Rint64 lineStart = 0;
    auto add = [&](Rint64 last, int kind) {
        if (count >= perBlock) {
            block->count = count;
            block = NewBlockAfter(int(fBlocks.size()) - 1, lineStart, !counting);
            block->firstLine = lines;
            words = block->lines.get();
            base = lineStart;
            count = 0;
        }
        if (words)
            words->Add(MakeWord(lineStart - base, kind));
        ++count;
        ++lines;
        if (last - lineStart > longestSpan) {
            longestSpan = last - lineStart;
            longestLine = lines - 1;
        }
        if (found == 0)
            found = kind;
        lineStart = last + 1;
    };
    auto store = [&] {
        block->count = count;
        fNumLines = lines;
        fLongestSpan = longestSpan;
        fLongestLine = longestLine;
        fFoundType = found;
    };
    // A counting scan reads every byte once and keeps none of them: it reads around the file's block cache, which
    // would otherwise split and load the whole file, and in large pieces, so that a read costs little per byte.
    std::unique_ptr<unsigned char[]> countingBuffer;
    if (counting)
        countingBuffer = std::make_unique<unsigned char[]>(kCountingPieceSize + 3);
    const int useCache = counting || fFile->IsBigFile() ? 0 : 1;
    unsigned char* buffer = counting ? countingBuffer.get() : fScanBuffer.get();
    const Rint64 pieceSize = counting ? kCountingPieceSize : kPieceSize;
    const int result = ScanPieces(0, fileSize, lineStart, buffer, pieceSize, useCache, add, [&](Rint64 advance) {
        if (!progress)
            return true;
        store();
        progress->UpdateProgress(advance);
        return progress->cancelState.load() != 1;
    });
    if (progress) {
        R_ClearStatusMessage();
        progress->PopProgress();
    }
    if (result == -9) {
        Clear();
        return -9;
    }
    // The final line runs to the file size; its span is measured to the size itself.
    add(fileSize, 0);
    store();
    return 1;
}

void RLinefeeds::ScanInBackground(std::function<void()> linesAdded, Rint64 minimumSize)
{
    StopScan();
    fScanNotify = std::move(linesAdded);
    fScanMinimum = minimumSize;
    const Rint64 fileSize = fFile->GetSize();
    if (fileSize < minimumSize || fileSize == 0) {
        ScanForLinefeeds(0, fileSize, -1);
        return;
    }
    Locker lock(this);
    StartOverLocked();
    fScanStartOver = false;
    // The first piece here, so that the first screen and the word-wrap guess have their lines at once.
    std::vector<std::pair<Rint64, int>> found;
    Rint64 lineStart = 0;
    const Rint64 next = ScanPiece(0, lineStart, found);
    fScanning = true;
    ScannedBatch batch = PrepareBatch(found, 0, CurrentScanRoom());
    ScanRoom room;
    if (AddScannedLines(found, 0, batch, next, &room) == kScanDone)
        return;
    fScanThread = std::thread([this, next, lineStart, room] { BackgroundScan(next, lineStart, room); });
}

Rint64 RLinefeeds::ScanPiece(Rint64 position, Rint64& lineStart, std::vector<std::pair<Rint64, int>>& found)
{
    const Rint64 piece = std::min<Rint64>(fScanEnd.load() - position, kCountingPieceSize);
    ScanPieces(
        position, piece, lineStart, fScanBuffer2.get(), kCountingPieceSize, 0,
        [&](Rint64 last, int kind) {
            found.emplace_back(last, kind);
            lineStart = last + 1;
        },
        [](Rint64) { return true; });
    // A pair that straddled the piece's end was taken whole: go on after it.
    return std::max(position + piece, lineStart);
}

void RLinefeeds::BackgroundScan(Rint64 position, Rint64 lineStart, ScanRoom room)
{
    constexpr size_t kBatchLines = 0x10000;
    constexpr Rint64 kBatchBytes = 0x400000;
    std::vector<std::pair<Rint64, int>> found;
    Rint64 batchStart = lineStart;
    Rint64 batchFrom = position;
    for (;;) {
        {
            std::unique_lock hold(fHoldMutex);
            fHoldChanged.wait(hold, [&] {
                const bool goOn = fStopScan.load() || fHoldAt < 0 || position < fHoldAt;
                fHeld = !goOn;
                return goOn;
            });
        }
        if (fStopScan.load())
            return;
        // fScanEnd changes only under the locks, when an edit starts the scan over, which the batch then learns.
        position = ScanPiece(position, lineStart, found);
        if (found.size() < kBatchLines && position - batchFrom < kBatchBytes && position < fScanEnd)
            continue;
        ScannedBatch batch = PrepareBatch(found, batchStart, room);
        const int state = AddScannedLines(found, batchStart, batch, position, &room);
        found.clear();
        if (state == kScanStartedOver) {
            position = 0;
            lineStart = 0;
        } else if (state == kScanDone) {
            if (fScanNotify)
                fScanNotify();
            return;
        }
        batchStart = lineStart;
        batchFrom = position;
        if (fScanNotify)
            fScanNotify();
    }
}

void RLinefeeds::ReleaseFullLastBlock()
{
    RLineBlock* block = fBlocks.back().get();
    // As a counting scan keeps them: the words of a block nobody touched come back from the file.
    if (fScanEnd > kCountingModeSize && fBlocks.size() > 1 && !block->InRing()) {
        block->lines.reset();
        block->subLines.reset();
    }
}

void RLinefeeds::AddScannedLine(Rint64& lineStart, Rint64 last, int kind)
{
    RLineBlock* block = fBlocks.back().get();
    if (block->count >= fLinesPerBlock) {
        const int index = int(fBlocks.size()) - 1;
        ReleaseFullLastBlock();
        block = NewBlockAfter(index, lineStart, true);
        block->firstLine = fNumLines;
    }
    block->lines->Add(MakeWord(lineStart - block->base, kind));
    if (block->subLines)
        block->subLines->push_back(nullptr);
    if (block->complete) {
        block->complete = 0;
        --fCompleteBlocks;
    }
    ++block->count;
    ++fNumLines;
    if (fFoundType == 0)
        fFoundType = kind;
    lineStart = last + 1;
}

RLinefeeds::ScanRoom RLinefeeds::CurrentScanRoom() const
{
    // The last block's last line is the one over the bytes not yet scanned, which the next batch replaces.
    return {fLinesPerBlock, fLinesPerBlock - (fBlocks.back()->count - 1)};
}

RLinefeeds::ScannedBatch RLinefeeds::PrepareBatch(const std::vector<std::pair<Rint64, int>>& found, Rint64 lineStart,
                                                  ScanRoom room) const
{
    ScannedBatch batch;
    batch.room = room;
    batch.lines = Rint64(found.size());
    if (!found.empty())
        batch.firstKind = found.front().second;
    const size_t fill = std::min(found.size(), size_t(std::max(room.free, 0)));
    batch.fill.reserve(fill);
    // Of a counting scan only the last block keeps its words, as the last block of the index does.
    const bool counting = fScanEnd.load() > kCountingModeSize;
    const size_t perBlock = size_t(std::max(room.perBlock, 1));
    const size_t rest = found.size() - fill;
    const size_t blocks = (rest + perBlock - 1) / perBlock;
    batch.blocks.reserve(blocks);
    RLineBlock* block = nullptr;
    for (size_t i = 0; i < found.size(); ++i) {
        const auto [last, kind] = found[i];
        if (last - lineStart > batch.longestSpan) {
            batch.longestSpan = last - lineStart;
            batch.longestLine = Rint64(i);
        }
        if (i < fill) {
            batch.fill.emplace_back(lineStart, kind);
        } else {
            if ((i - fill) % perBlock == 0) {
                batch.blocks.push_back(std::make_unique<RLineBlock>());
                block = batch.blocks.back().get();
                block->base = lineStart;
                if (!counting || batch.blocks.size() == blocks) {
                    block->lines = std::make_unique<RListUInt64>();
                    block->lines->SetCapacity(int(std::min(perBlock, found.size() - i)));
                }
            }
            if (block->lines)
                block->lines->Add(MakeWord(lineStart - block->base, kind));
            ++block->count;
        }
        lineStart = last + 1;
    }
    batch.end = lineStart;
    return batch;
}

int RLinefeeds::AddScannedLines(const std::vector<std::pair<Rint64, int>>& found, Rint64 lineStart, ScannedBatch& batch,
                                Rint64 position, ScanRoom* next)
{
    Locker lock(this);
    if (fScanStartOver) {
        // An edit reset the index while this batch was read: its lines may hold old bytes.
        fScanStartOver = false;
        *next = CurrentScanRoom();
        return kScanStartedOver;
    }
    // Only this scan adds lines at the end, and an edit starts it over, so the room is the batch's; should it not
    // be, the batch is made again here.
    const ScanRoom room = CurrentScanRoom();
    if (room.perBlock != batch.room.perBlock || room.free != batch.room.free)
        batch = PrepareBatch(found, lineStart, room);
    ++fCountVersion;
    RLineBlock* block = fBlocks.back().get();
    DropLines(block, block->count - 1, 1);
    --fNumLines;
    if (batch.longestSpan > fScanLongestSpan) {
        fScanLongestSpan = batch.longestSpan;
        fScanLongestLine = fNumLines + batch.longestLine;
    }
    if (fFoundType == 0 && batch.lines > 0)
        fFoundType = batch.firstKind;
    if (!batch.fill.empty()) {
        for (const auto& [start, kind] : batch.fill)
            block->lines->Add(MakeWord(start - block->base, kind));
        if (block->subLines)
            block->subLines->resize(block->subLines->size() + batch.fill.size());
        if (block->complete) {
            block->complete = 0;
            --fCompleteBlocks;
        }
        block->count += int(batch.fill.size());
        fNumLines += Rint64(batch.fill.size());
    }
    for (auto& made : batch.blocks) {
        ReleaseFullLastBlock();
        made->firstLine = fNumLines;
        fNumLines += made->count;
        fBlocks.push_back(std::move(made));
    }
    lineStart = batch.end;
    // The bytes not yet scanned: the file's final line once the scan is through.
    const Rint64 span = fScanEnd - lineStart;
    fLongestSpan = span > fScanLongestSpan ? span : fScanLongestSpan;
    fLongestLine = span > fScanLongestSpan ? fNumLines : fScanLongestLine;
    AddScannedLine(lineStart, fScanEnd, 0);
    *next = CurrentScanRoom();
    if (position < fScanEnd)
        return kScanGoesOn;
    // Decided under the locks, so that an edit either sees the scan running or finds the index whole.
    fScanning = false;
    return kScanDone;
}

bool RLinefeeds::StartOverIfScanning()
{
    if (!fScanning.load())
        return false;
    Locker lock(this);
    if (!fScanning.load())
        return false;
    StartOverLocked();
    return true;
}

void RLinefeeds::StartOverLocked()
{
    // Clear would wait for the scan's thread, which may be waiting for these locks.
    ++fCountVersion;
    fTailFrom = kNoTail;
    fTailBase = 0;
    fTailLines = 0;
    fCacheHead = nullptr;
    fCachedBlocks = 0;
    fBlocks.clear();
    fExtraRows = 0;
    fCompleteBlocks = 0;
    fHint = -1;
    const Rint64 fileSize = fFile->GetSize();
    StartIndex(fileSize);
    fScanLongestSpan = -1;
    fScanLongestLine = -1;
    fScanEnd = fileSize;
    Rint64 lineStart = 0;
    AddScannedLine(lineStart, fileSize, 0);
    fLongestSpan = fileSize;
    fLongestLine = 0;
    fScanStartOver = true;
    if (!fScanBuffer2)
        fScanBuffer2 = std::make_unique<unsigned char[]>(kCountingPieceSize + 3);
    // Block loads and the rescans of later edits read through the index's own buffer.
    if (!fScanBuffer)
        fScanBuffer = std::make_unique<unsigned char[]>(kPieceSize + 3);
}

void RLinefeeds::WaitForScan()
{
    if (!fScanThread.joinable())
        return;
    ++fWaiters;
    fScanThread.join();
    --fWaiters;
}

void RLinefeeds::WaitForLinesThrough(Rint64 position)
{
    if (IsScanning() && GetLineNumber(position) >= GetNumLines() - 1)
        WaitForScan();
}

bool RLinefeeds::StopScan()
{
    if (!fScanThread.joinable())
        return false;
    const bool running = fScanning.load();
    {
        std::lock_guard hold(fHoldMutex);
        fStopScan = true;
    }
    fHoldChanged.notify_all();
    fScanThread.join();
    fStopScan = false;
    fScanning = false;
    return running;
}

void RLinefeeds::HoldScanAt(Rint64 position)
{
    {
        std::lock_guard hold(fHoldMutex);
        fHoldAt = position;
    }
    fHoldChanged.notify_all();
}

// The rescan after an edit: lines found are inserted after the line holding start.
int RLinefeeds::PartialScan(Rint64 start, Rint64 size)
{
    SetLinesPerBlock(fFile->GetSize());
    int bi, i;
    RLineBlock* block = FindLineByAddress(start, &bi, &i, nullptr);
    if (!block)
        return -1;
    Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(i));
    fPendingKind = ExtractType(block->lines->Get(i));
    int index = i + 1;
    int blockIndex = bi;
    const int remembered = bi;
    const bool counting = size > kCountingModeSize;
    RProgress* progress = nullptr;
    if (size > kProgressSize) {
        // An edit half applied cannot be left: this progress shows but does not cancel.
        progress = RProgress::StartProgress(size, true, true, false);
        progress->CancelEnabled(false);
        R_ShowStatusMessage(QStringLiteral("Scanning linefeeds..."), 0);
    }
    bool added = false;
    ScanPieces(
        start, size, lineStart, fScanBuffer.get(), kPieceSize, fFile->IsBigFile() ? 0 : 1,
        [&](Rint64 last, int kind) {
            AddLineInsert(lineStart, last, kind, index, blockIndex, counting);
            added = true;
        },
        [&](Rint64 advance) {
            if (progress)
                progress->UpdateProgress(advance);
            return true;
        });
    if (progress) {
        R_ClearStatusMessage();
        progress->PopProgress();
    }
    RLineBlock* lastBlock = fBlocks.back().get();
    if (lastBlock->lines && lastBlock->count > 0)
        lastBlock->lines->Set(lastBlock->count - 1, SetType(lastBlock->lines->Get(lastBlock->count - 1), 0));
    RecountFirstLines(remembered);
    return added ? 1 : 0;
}

RLineBlock* RLinefeeds::NewBlockAfter(int block, Rint64 base, bool withWords)
{
    auto made = std::make_unique<RLineBlock>();
    made->base = base;
    if (withWords)
        made->lines = std::make_unique<RListUInt64>();
    RLineBlock* result = made.get();
    if (HasTail() && block >= fTailFrom)
        Settle();
    if (HasTail())
        ++fTailFrom;
    fBlocks.insert(fBlocks.begin() + block + 1, std::move(made));
    return result;
}

Rint64 RLinefeeds::CalculateBlockSize(int block) const
{
    const Rint64 end = block + 1 < int(fBlocks.size()) ? BlockBase(block + 1) : fFile->GetSize();
    return end - BlockBase(block);
}

Rint64 RLinefeeds::BlockBase(int block) const
{
    return fBlocks[size_t(block)]->base + (block >= fTailFrom ? fTailBase : 0);
}

int RLinefeeds::ScanBlock(int index)
{
    if (index >= fTailFrom)
        MoveTail(index + 1);
    RLineBlock* block = fBlocks[size_t(index)].get();
    const Rint64 size = CalculateBlockSize(index);
    auto words = std::make_unique<RListUInt64>();
    words->SetCapacity(std::max(block->count, 1));
    RListUInt64* list = words.get();
    const Rint64 base = block->base;
    Rint64 lineStart = base;
    ScanPieces(
        base, size, lineStart, fScanBuffer.get(), kPieceSize, fFile->IsBigFile() ? 0 : 1,
        [&](Rint64 last, int kind) {
            list->Add(MakeWord(lineStart - base, kind));
            lineStart = last + 1;
        },
        [](Rint64) { return true; });
    // The last block ends with the file's final line; any other block whose bytes changed under it keeps its
    // unterminated tail as a line, so that every byte stays covered until the edit's rescan repairs the kinds.
    if (index + 1 == int(fBlocks.size()) || lineStart < base + size || list->IsEmpty())
        list->Add(MakeWord(lineStart - base, 0));
    block->lines = std::move(words);
    block->subLines.reset();
    const int difference = list->GetCount() - block->count;
    if (difference != 0) {
        block->count = list->GetCount();
        fNumLines += difference;
        const size_t end = HasTail() ? size_t(fTailFrom) : fBlocks.size();
        for (size_t i = size_t(index) + 1; i < end; ++i)
            fBlocks[i]->firstLine += difference;
        if (HasTail())
            fTailLines += difference;
    }
    return list->GetCount() > 0 ? 1 : 0;
}

void RLinefeeds::RemoveFromCache(RLineBlock* block)
{
    if (!block->InRing())
        return;
    if (block->next == block) {
        fCacheHead = nullptr;
    } else {
        block->previous->next = block->next;
        block->next->previous = block->previous;
        if (fCacheHead == block)
            fCacheHead = block->previous;
    }
    block->next = block->previous = nullptr;
    --fCachedBlocks;
}

void RLinefeeds::Release(RLineBlock* block)
{
    block->lines.reset();
    block->subLines.reset();
    RemoveFromCache(block);
}

void RLinefeeds::UpdateCache()
{
    while (fCachedBlocks > kMaxCachedBlocks && fCacheHead && fCacheHead->next != fCacheHead) {
        RLineBlock* oldest = fCacheHead->next;
        // The block a background scan adds to keeps its words: they hold the line over the bytes not yet scanned.
        if (fScanning.load() && oldest == fBlocks.back().get()) {
            fCacheHead = oldest;
            continue;
        }
        Release(oldest);
    }
}

bool RLinefeeds::AccessBlock(int index)
{
    RLineBlock* block = fBlocks[size_t(index)].get();
    bool loaded = false;
    if (!block->lines) {
        ScanBlock(index);
        if (block->complete) {
            block->complete = 0;
            --fCompleteBlocks;
            block->wrapWidth = -1;
        }
        fExtraRows -= block->extraRows;
        block->extraRows = 0;
        loaded = true;
    }
    if (fCacheHead == block)
        return loaded;
    if (block->InRing())
        RemoveFromCache(block);
    if (!fCacheHead) {
        block->next = block->previous = block;
    } else {
        block->next = fCacheHead->next;
        block->previous = fCacheHead;
        fCacheHead->next->previous = block;
        fCacheHead->next = block;
    }
    fCacheHead = block;
    ++fCachedBlocks;
    UpdateCache();
    return loaded;
}

RLineBlock* RLinefeeds::FindLine(Rint64 line, int* blockIndex, int* index, bool* loaded)
{
    const int count = int(fBlocks.size());
    if (count == 0 || line < 0 || line >= fNumLines)
        return nullptr;
    int i = std::clamp(fHint, 0, count - 1);
    // A line before the tail is found without reading it.
    if (HasTail()) {
        if (line >= fBlocks[size_t(fTailFrom)]->firstLine + fTailLines)
            Settle();
        else
            i = std::min(i, fTailFrom - 1);
    }
    // The hint's block, else the last block starting at or before the line: lookups far from the last one (the
    // cursor's, then the line an edit works on) cost a logarithm, not a walk.
    const RLineBlock* hinted = fBlocks[size_t(i)].get();
    if (line < hinted->firstLine || line >= hinted->firstLine + hinted->count) {
        const auto end = fBlocks.begin() + (HasTail() ? fTailFrom : count);
        const auto after = std::upper_bound(fBlocks.begin(), end, line,
                                            [](Rint64 value, const auto& b) { return value < b->firstLine; });
        i = std::max(0, int(after - fBlocks.begin()) - 1);
    }
    fHint = i;
    RLineBlock* block = fBlocks[size_t(i)].get();
    const bool now = AccessBlock(i);
    if (loaded)
        *loaded = now;
    if (line < block->firstLine || line >= block->firstLine + block->count)
        return nullptr;
    *blockIndex = i;
    *index = int(line - block->firstLine);
    return block;
}

RLineBlock* RLinefeeds::FindLineByAddress(Rint64 position, int* blockIndex, int* index, bool* loaded)
{
    const int count = int(fBlocks.size());
    if (count == 0 || position < 0 || fNumLines < 0)
        return nullptr;
    int i = fHint < 0 ? 0 : std::min(fHint, count - 1);
    if (HasTail()) {
        if (position >= BlockBase(fTailFrom))
            Settle();
        else
            i = std::min(i, fTailFrom - 1);
    }
    if (fBlocks[size_t(i)]->base > position || (i + 1 < count && BlockBase(i + 1) <= position)) {
        const auto end = fBlocks.begin() + (HasTail() ? fTailFrom : count);
        const auto after = std::upper_bound(fBlocks.begin(), end, position,
                                            [](Rint64 value, const auto& b) { return value < b->base; });
        i = std::max(0, int(after - fBlocks.begin()) - 1);
    }
    fHint = i;
    RLineBlock* block = fBlocks[size_t(i)].get();
    const bool now = AccessBlock(i);
    if (loaded)
        *loaded = now;
    if (block->count == 0)
        return nullptr;
    const Ruint64* words = block->lines->Items();
    const Rint64 offset = position - block->base;
    // The last line whose start offset is not past the position.
    const Ruint64* found = std::upper_bound(words + 1, words + block->count, offset,
                                            [](Rint64 value, Ruint64 word) { return value < ExtractOffset(word); });
    *blockIndex = i;
    *index = int(found - words) - 1;
    return block;
}

Rint64 RLinefeeds::GetLineWidth(int blockIndex, int index, int* linefeedWidth) const
{
    const RLineBlock* block = fBlocks[size_t(blockIndex)].get();
    const Ruint64 word = block->lines->Get(index);
    const Rint64 offset = ExtractOffset(word);
    Rint64 width;
    if (index + 1 < block->count)
        width = ExtractOffset(block->lines->Get(index + 1)) - offset;
    else
        width = CalculateBlockSize(blockIndex) - offset;
    if (linefeedWidth)
        *linefeedWidth = gLinefeedWidths[ExtractType(word)];
    return width;
}

Rint64 RLinefeeds::GetNumLines()
{
    Locker lock(this, Locker::kKeepTail);
    return fNumLines;
}

int RLinefeeds::IsLongTextFile()
{
    return GetNumLines() >= 1000 ? 1 : 0;
}

Rint64 RLinefeeds::GetLineAddress(Rint64 line)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    return block ? block->base + ExtractOffset(block->lines->Get(i)) : -1;
}

Rint64 RLinefeeds::GetLineNumber(Rint64 position)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLineByAddress(position, &b, &i, nullptr);
    return block ? block->firstLine + i : -1;
}

Rint64 RLinefeeds::GetLineStart(Rint64 position)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLineByAddress(position, &b, &i, nullptr);
    return block ? block->base + ExtractOffset(block->lines->Get(i)) : -1;
}

int RLinefeeds::IsBeginningOfLine(Rint64 position)
{
    return position >= 0 && GetLineStart(position) == position ? 1 : 0;
}

Rint64 RLinefeeds::GetLineWidth(Rint64 line, int* linefeedWidth)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    if (!FindLine(line, &b, &i, nullptr))
        return -1;
    return GetLineWidth(b, i, linefeedWidth);
}

Rint64 RLinefeeds::GetLineWidthFromStart(Rint64 position, int* linefeedWidth)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    if (!FindLineByAddress(position, &b, &i, nullptr))
        return -1;
    return GetLineWidth(b, i, linefeedWidth);
}

int RLinefeeds::GetEndOfLine(Rint64 position, Rint64* linefeedStart, int* linefeedWidth)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i, width = 0;
    RLineBlock* block = FindLineByAddress(position, &b, &i, nullptr);
    if (!block)
        return 0;
    const Rint64 lineWidth = GetLineWidth(b, i, &width);
    if (lineWidth <= 0)
        return 0;
    if (linefeedStart)
        *linefeedStart = block->base + ExtractOffset(block->lines->Get(i)) + lineWidth - width;
    if (linefeedWidth)
        *linefeedWidth = width;
    return 1;
}

int RLinefeeds::GetLineFlags(Rint64 line)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    return block ? ExtractFlags(block->lines->Get(i)) : -1;
}

void RLinefeeds::SetLineFlags(Rint64 line, int flags)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    if (RLineBlock* block = FindLine(line, &b, &i, nullptr))
        block->lines->Set(i, SetFlags(block->lines->Get(i), flags));
}

void RLinefeeds::GetLineFlagsAndRule(Rint64 line, int* flags, int* rule)
{
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    const Ruint64 word = block ? block->lines->Get(i) : 0;
    *flags = ExtractFlags(word);
    *rule = ExtractRule(word);
}

void RLinefeeds::SetLineFlagsAndRule(Rint64 line, int flags, int rule)
{
    int b, i;
    if (RLineBlock* block = FindLine(line, &b, &i, nullptr))
        block->lines->Set(i, SetRule(SetFlags(block->lines->Get(i), flags), rule));
}

bool RLinefeeds::ReadLineFlagsAndRule(Rint64 line, int* flags, int* rule)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return false;
    const Ruint64 word = block->lines->Get(i);
    *flags = ExtractFlags(word);
    *rule = ExtractRule(word);
    return true;
}

void RLinefeeds::WriteLineFlagsAndRule(Rint64 line, int flags, int rule)
{
    Locker lock(this, Locker::kKeepTail);
    SetLineFlagsAndRule(line, flags, rule);
}

int RLinefeeds::GetLineRule(Rint64 line)
{
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    return block ? ExtractRule(block->lines->Get(i)) : -1;
}

void RLinefeeds::SetLineRule(Rint64 line, int rule)
{
    int b, i;
    if (RLineBlock* block = FindLine(line, &b, &i, nullptr))
        block->lines->Set(i, SetRule(block->lines->Get(i), rule));
}

int RLinefeeds::GetLineType(Rint64 line)
{
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    return block ? ExtractType(block->lines->Get(i)) : -1;
}

void RLinefeeds::SetLineType(Rint64 line, int kind)
{
    int b, i;
    if (RLineBlock* block = FindLine(line, &b, &i, nullptr))
        block->lines->Set(i, SetType(block->lines->Get(i), kind));
}

int RLinefeeds::ReadLine(Rint64 line, Rint64* start, Rint64* length, unsigned char** buffer, Rint64* bufferSize,
                         int* linefeedWidth)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i, width = 0;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return -1;
    const Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(i));
    const Rint64 bytes = std::max<Rint64>(GetLineWidth(b, i, &width) - width, 0);
    if (start)
        *start = lineStart;
    if (length)
        *length = bytes;
    if (linefeedWidth)
        *linefeedWidth = width;
    if (bytes == 0)
        return 0;
    if (bytes > *bufferSize) {
        delete[] * buffer;
        *buffer = new unsigned char[size_t(bytes)];
        *bufferSize = bytes;
    }
    return fFile->ReadBytes(lineStart, bytes, *buffer, fFile->IsBigFile() ? 0 : 1) > 0 ? 0 : -1;
}

int RLinefeeds::ReadLine(Rint64 line, QString* text, int charSetID, Rint64 byteLimit)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i, width = 0;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return -1;
    const Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(i));
    Rint64 bytes = std::max<Rint64>(GetLineWidth(b, i, &width) - width, 0);
    if (byteLimit > 0 && byteLimit < bytes)
        bytes = byteLimit;
    text->clear();
    if (bytes == 0)
        return 0;
    std::vector<char> data(size_t(bytes) + 1, 0);
    const Rint64 got =
        fFile->ReadBytes(lineStart, bytes, reinterpret_cast<unsigned char*>(data.data()), fFile->IsBigFile() ? 0 : 1);
    if (got <= 0)
        return -1;
    *text = R_CStringToQString(data.data(), charSetID, int(got), fBigEndian);
    return 0;
}

int RLinefeeds::CheckBlocks()
{
    Locker lock(this);
    Rint64 sum = 0;
    for (const auto& block : fBlocks) {
        if (block->firstLine != sum)
            return -1;
        if (block->lines && !block->lines->IsEmpty() && block->lines->GetCount() != block->count)
            return -2;
        sum += block->count;
    }
    if (!fBlocks.empty() && sum != fNumLines)
        return -3;
    return 0;
}

Rint64 RLinefeeds::GetLongestLineSpan()
{
    Locker lock(this, Locker::kKeepTail);
    return fLongestSpan;
}

Rint64 RLinefeeds::GetLongestLineNumber()
{
    Locker lock(this, Locker::kKeepTail);
    return fLongestLine;
}

int RLinefeeds::GetFoundType()
{
    Locker lock(this, Locker::kKeepTail);
    return fFoundType;
}

int RLinefeeds::GetBlockCount()
{
    Locker lock(this, Locker::kKeepTail);
    return int(fBlocks.size());
}

int RLinefeeds::GetCachedBlockCount()
{
    Locker lock(this);
    return fCachedBlocks;
}

int RLinefeeds::IsBlockLoaded(int block)
{
    Locker lock(this);
    return block >= 0 && block < int(fBlocks.size()) && fBlocks[size_t(block)]->lines ? 1 : 0;
}

Rint64 RLinefeeds::GetMemoryUsage()
{
    Locker lock(this);
    Rint64 bytes = Rint64(sizeof(*this)) + Rint64(fBlocks.capacity() * sizeof(fBlocks[0]));
    if (fScanBuffer)
        bytes += kPieceSize + 3;
    for (const auto& block : fBlocks) {
        bytes += Rint64(sizeof(RLineBlock));
        if (block->lines)
            bytes += Rint64(sizeof(RListUInt64)) + Rint64(block->lines->GetCapacity()) * Rint64(sizeof(Ruint64));
        if (block->subLines) {
            bytes += Rint64(block->subLines->capacity() * sizeof(void*));
            for (const auto& entry : *block->subLines)
                if (entry)
                    bytes += Rint64(sizeof(RListUInt64)) + Rint64(entry->GetCapacity()) * Rint64(sizeof(Ruint64));
        }
    }
    return bytes;
}

Rint64 RLinefeeds::GetBlockFirstLine(int block)
{
    Locker lock(this);
    return block >= 0 && block < int(fBlocks.size()) ? fBlocks[size_t(block)]->firstLine : -1;
}

int RLinefeeds::GetLinefeedGroupSize(int group)
{
    return group >= 0 && group <= 2 ? kGroupSizes[group] : 0;
}

QString RLinefeeds::GetLinefeedName(int group, int index, int* kind)
{
    if (group < 0 || group > 2 || index < 0 || index >= kGroupSizes[group]) {
        if (kind)
            *kind = 0;
        return QString();
    }
    const int found = kGroupKinds[group][index];
    if (kind)
        *kind = found;
    return QString::fromLatin1(kKindNames[found]);
}

int RLinefeeds::FindLinefeedId(int group, const QString& name)
{
    for (int i = 0; i < GetLinefeedGroupSize(group); ++i)
        if (name == QLatin1String(kKindNames[kGroupKinds[group][i]]))
            return kGroupKinds[group][i];
    return -1;
}

void RLinefeeds::GetLinefeedBytesToInsert(int kind, int bigEndian, unsigned char* bytes, int* count)
{
    if (kind < 0 || kind > 13)
        return;
    ::GetLinefeedBytesToInsert(kind, bigEndian, bytes, count);
}

int RLinefeeds::IsLinefeed(int charSetID, int unit, int nextUnit)
{
    return ::IsLinefeed(charSetID, unit, nextUnit);
}

int RLinefeeds::ChooseDefaultLinefeeds()
{
    if (GroupOfKind(fPreferredType) == fLinefeedGroup)
        return fPreferredType;
    const int group = std::clamp(fLinefeedGroup, 0, 2);
    return gSettings->defaultLinefeeds[group];
}

int RLinefeeds::GetLinefeedTypeOrDefault()
{
    return fFoundType != 0 ? fFoundType : ChooseDefaultLinefeeds();
}

void RLinefeeds::GetLinefeedBytesToInsert(unsigned char* bytes, int* count)
{
    GetLinefeedBytesToInsert(GetLinefeedTypeOrDefault(), fBigEndian, bytes, count);
}
