#include "RCompare.h"

#include "FormEdit.h"
#include "RFile.h"
#include "RProgress.h"
#include "RSequentialReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace {

// One allocation above this is treated as failed: a look-ahead of billions would otherwise ask for tens of GiB.
constexpr Ruint64 kDefaultAllocationLimit = Ruint64(1) << 30;
std::atomic<Ruint64> sAllocationLimit{kDefaultAllocationLimit};

// Byte probes and the smallest window.
constexpr Rint64 kProbeWindow = 0x4000;
constexpr Rint64 kProbeBack = 0x2000;
// The byte-for-byte walk reads larger pieces: fewer reads of big files, still bounded.
constexpr Rint64 kSimpleWindow = Rint64(1) << 20;
// The pieces of the streaming byte-for-byte walk: the two sides' together fit a core's own cache.
constexpr Rint64 kSimplePiece = Rint64(128) << 10;
constexpr Rint64 kStep = 1024;

unsigned char Upper(unsigned char c)
{
    return static_cast<unsigned char>(std::toupper(c));
}

} // namespace

RCompare::RCompare() = default;

RCompare::~RCompare()
{
    Clear();
}

void RCompare::SetAllocationLimit(Ruint64 bytes)
{
    sAllocationLimit.store(bytes ? bytes : kDefaultAllocationLimit);
}

bool RCompare::Allocate(std::unique_ptr<unsigned char[]>* buffer, Ruint64 size)
{
    buffer->reset();
    if (size > sAllocationLimit.load())
        return false;
    buffer->reset(new (std::nothrow) unsigned char[size]);
    return *buffer != nullptr;
}

void RCompare::Clear()
{
    QMutexLocker locker(&fLock);
    fRecords.clear();
    fRecords.shrink_to_fit();
    fRowToRecord.clear();
    fRecordToRow.clear();
    fSortCount = -1;
}

const RCompareRecord* RCompare::GetRecord(int index) const
{
    if (index < 0 || index >= GetNumRecords())
        return nullptr;
    return &fRecords[size_t(index)];
}

void RCompare::GetRecord(int index, int* kind, Rint64* startA, Rint64* sizeA, Rint64* startB, Rint64* sizeB) const
{
    const RCompareRecord* record = GetRecord(index);
    const RCompareRecord none;
    if (!record)
        record = &none;
    *kind = record->kind;
    *startA = record->startA;
    *sizeA = record->sizeA;
    *startB = record->startB;
    *sizeB = record->sizeB;
}

Rint64 RCompare::GetRecordStart(int index, int side) const
{
    const RCompareRecord* record = GetRecord(index);
    return record ? record->Start(side) : 0;
}

Rint64 RCompare::GetRecordSize(int index, int side) const
{
    const RCompareRecord* record = GetRecord(index);
    return record ? record->Size(side) : 0;
}

int RCompare::CompareFiles(int type, TFormEdit* a, TFormEdit* b, Rint64 startA, Rint64 sizeA, Rint64 startB,
                           Rint64 sizeB, Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase,
                           Rint64 maxRecords)
{
    fDocuments[0] = a;
    fDocuments[1] = b;
    return CompareFiles(type, a ? a->GetFile() : nullptr, b ? b->GetFile() : nullptr, startA, sizeA, startB, sizeB,
                        lookahead, minMatchLength, quickMatch, ignoreCase, maxRecords);
}

int RCompare::CompareFiles(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                           Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase,
                           Rint64 maxRecords)
{
    const int prepared = InitCompare(type, a, b, startA, sizeA, startB, sizeB, lookahead, minMatchLength, quickMatch,
                                     ignoreCase, maxRecords);
    if (prepared < 0)
        return prepared;
    const int result = type == kSynchronize ? SynchronizingCompare(startA, sizeA, startB, sizeB)
                                            : SimpleCompare(startA, sizeA, startB, sizeB);
    FreeWindows();
    if (fError)
        return fError;
    return result;
}

int RCompare::InitCompare(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                          Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase, Rint64 maxRecords)
{
    Clear();
    fType = type;
    fFiles[0] = a;
    fFiles[1] = b;
    fFileName[0] = a ? a->GetName() : QString();
    fFileName[1] = b ? b->GetName() : QString();
    fLookahead = std::max<Rint64>(lookahead, 0);
    fMinMatchLength = minMatchLength;
    fQuickMatch = quickMatch <= 0 ? kQuickMatchOff : quickMatch;
    const int limit = static_cast<int>(static_cast<Ruint64>(maxRecords) & 0xFFFFFFFFu);
    fMaxRecords = limit == 0 ? kDefaultMaxRecords : limit;
    fError = 0;
    fLookaheadReached = 0;
    fComparisons = 0;
    fCancelChecks = 0;
    fIgnoreCase = ignoreCase;
    fStart[0] = startA;
    fStart[1] = startB;
    fSize[0] = sizeA;
    fSize[1] = sizeB;
    if (!a || !b)
        return kErrorLimits;
    // Checked without forming start + size, which could overflow.
    if (startA < 0 || startB < 0 || sizeA < 0 || sizeB < 0 || startA > a->GetSize() || startB > b->GetSize() ||
        sizeA > a->GetSize() - startA || sizeB > b->GetSize() - startB)
        return kErrorLimits;
    // Summed in 64 bits: a look-ahead near the 32-bit limit must fail to allocate, not wrap to a small buffer.
    // Twice what one step looks at, so that steps which move on by a few bytes read nothing new.
    fStepSize = std::max<Rint64>(fLookahead + std::min(fQuickMatch, kQuickMatchOff) + 1, kProbeWindow);
    Rint64 size = 2 * fStepSize;
    if (type != kSynchronize)
        size = std::max(size, kSimpleWindow);
    if (!AllocateWindows(size))
        return kErrorMemory;
    return 0;
}

bool RCompare::AllocateWindows(Rint64 size)
{
    fBufferSize = size;
    for (Window& window : fWindows) {
        window.start = 0;
        window.length = 0;
        if (!Allocate(&window.bytes, Ruint64(size))) {
            FreeWindows();
            return false;
        }
    }
    return true;
}

void RCompare::FreeWindows()
{
    for (Window& window : fWindows) {
        window.bytes.reset();
        window.start = 0;
        window.length = 0;
    }
    fBufferSize = 0;
}

void RCompare::LoadWindow(int side, Rint64 start, Rint64 length)
{
    Window& window = fWindows[side];
    RFile* file = fFiles[side];
    window.start = start;
    window.length = 0;
    // As much as the buffer holds: the next steps then find their bytes already there.
    length = std::max(length, std::min(fBufferSize, file->GetSize() - start));
    if (length <= 0)
        return;
    // Past the block cache: loading the compared ranges would cut the files into thousands of small pieces and
    // push out what the editors show, for bytes looked at once or twice.
    const Rint64 got = file->ReadBytes(start, length, window.bytes.get(), 0);
    if (got != length) {
        if (!fError)
            fError = kErrorRead;
        return;
    }
    window.length = length;
}

void RCompare::ReadBytes(Rint64 startA, Rint64 lenA, Rint64 startB, Rint64 lenB)
{
    const Rint64 starts[2] = {std::max<Rint64>(startA, 0), std::max<Rint64>(startB, 0)};
    const Rint64 lengths[2] = {std::min(lenA, fBufferSize), std::min(lenB, fBufferSize)};
    for (int side = 0; side < 2; ++side) {
        const Window& window = fWindows[side];
        if (starts[side] < window.start || starts[side] + lengths[side] > window.start + window.length)
            LoadWindow(side, starts[side], lengths[side]);
    }
}

const unsigned char* RCompare::At(int side, Rint64 pos) const
{
    return fWindows[side].bytes.get() + (pos - fWindows[side].start);
}

Rint64 RCompare::Held(int side, Rint64 pos) const
{
    return std::max<Rint64>(fWindows[side].start + fWindows[side].length - pos, 0);
}

bool RCompare::Equal(unsigned char a, unsigned char b) const
{
    return a == b || (fIgnoreCase && Upper(a) == Upper(b));
}

bool RCompare::IsByteEqual(Rint64 posA, Rint64 posB, bool backward)
{
    ++fComparisons;
    const Rint64 positions[2] = {posA, posB};
    unsigned char bytes[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const Window& window = fWindows[side];
        const Rint64 pos = positions[side];
        if (pos < window.start || pos >= window.start + window.length) {
            const Rint64 start = backward ? std::max<Rint64>(pos - kProbeBack, 0) : pos;
            LoadWindow(side, start, std::min(kProbeWindow, fFiles[side]->GetSize() - start));
            if (fError)
                return false;
            if (pos < window.start || pos >= window.start + window.length)
                return false;
        }
        bytes[side] = window.bytes[size_t(pos - window.start)];
    }
    return Equal(bytes[0], bytes[1]);
}

bool RCompare::Cancelled()
{
    if (!fProgress)
        return false;
    // Reading the flag is cheap; letting events in (so that Esc can arrive) is not, so that happens less often.
    return (++fCancelChecks % 256 == 0) ? fProgress->ProgressCancelled() : fProgress->cancelState.load() == 1;
}

bool RCompare::CountComparisons(Rint64 count)
{
    const Rint64 before = fComparisons / kStep;
    fComparisons += count;
    for (Rint64 step = before; step < fComparisons / kStep; ++step)
        if (Cancelled())
            return false;
    return true;
}

int RCompare::AddRecord(int kind, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    if (GetNumRecords() >= fMaxRecords) {
        fError = kErrorRecordLimit;
        return kErrorRecordLimit;
    }
    fRecords.push_back(RCompareRecord{startA, sizeA, startB, sizeB, kind});
    return 0;
}

int RCompare::AddMatch(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    if (sizeA <= 0 || sizeB <= 0)
        return 0;
    if (sizeA < fMinMatchLength || sizeB < fMinMatchLength)
        return AddDifference(startA, sizeA, startB, sizeB);
    if (!fRecords.empty()) {
        RCompareRecord& last = fRecords.back();
        if (last.kind == RCompareRecord::kMatch && last.EndA() == startA && last.EndB() == startB) {
            last.sizeA += sizeA;
            last.sizeB += sizeB;
            return 0;
        }
    }
    return AddRecord(RCompareRecord::kMatch, startA, sizeA, startB, sizeB);
}

int RCompare::AddDifference(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    if (sizeA <= 0 && sizeB <= 0)
        return 0;
    sizeA = std::max<Rint64>(sizeA, 0);
    sizeB = std::max<Rint64>(sizeB, 0);
    if (!fRecords.empty()) {
        RCompareRecord& last = fRecords.back();
        if (last.kind == RCompareRecord::kDifference && last.EndA() == startA && last.EndB() == startB) {
            last.sizeA += sizeA;
            last.sizeB += sizeB;
            return 0;
        }
        if (last.kind == RCompareRecord::kOnlyInA && last.EndA() == startA) {
            last.kind = RCompareRecord::kDifference;
            last.sizeA += sizeA;
            last.startB = startB;
            last.sizeB = sizeB;
            return 0;
        }
        if (last.kind == RCompareRecord::kOnlyInB && last.EndB() == startB) {
            last.kind = RCompareRecord::kDifference;
            last.sizeB += sizeB;
            last.startA = startA;
            last.sizeA = sizeA;
            return 0;
        }
    }
    return AddRecord(RCompareRecord::kDifference, startA, sizeA, startB, sizeB);
}

int RCompare::AddOnlyInA(Rint64 start, Rint64 size)
{
    if (size <= 0)
        return 0;
    if (!fRecords.empty()) {
        RCompareRecord& last = fRecords.back();
        if ((last.kind == RCompareRecord::kDifference || last.kind == RCompareRecord::kOnlyInA) &&
            last.EndA() == start) {
            last.sizeA += size;
            return 0;
        }
        if (last.kind == RCompareRecord::kOnlyInB) {
            last.kind = RCompareRecord::kDifference;
            last.startA = start;
            last.sizeA = size;
            return 0;
        }
    }
    const Rint64 startB = fRecords.empty() ? fStart[1] : fRecords.back().EndB();
    return AddRecord(RCompareRecord::kOnlyInA, start, size, startB, 0);
}

int RCompare::AddOnlyInB(Rint64 start, Rint64 size)
{
    if (size <= 0)
        return 0;
    if (!fRecords.empty()) {
        RCompareRecord& last = fRecords.back();
        if ((last.kind == RCompareRecord::kDifference || last.kind == RCompareRecord::kOnlyInB) &&
            last.EndB() == start) {
            last.sizeB += size;
            return 0;
        }
        if (last.kind == RCompareRecord::kOnlyInA) {
            last.kind = RCompareRecord::kDifference;
            last.startB = start;
            last.sizeB = size;
            return 0;
        }
    }
    const Rint64 startA = fRecords.empty() ? fStart[0] : fRecords.back().EndA();
    return AddRecord(RCompareRecord::kOnlyInB, startA, 0, start, size);
}

int RCompare::SimpleCompare(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    const Rint64 common = std::min(sizeA, sizeB);
    fProgress = RProgress::FindProgress();
    if (fProgress)
        fProgress->PushProgress(common, true, true, false);
    // The open run: its start offset and whether its bytes are equal.
    Rint64 runStart = 0;
    bool runEqual = true;
    int result = 0;
    auto closeRun = [&](Rint64 end) {
        if (end <= runStart)
            return 0;
        const Rint64 length = end - runStart;
        return runEqual ? AddMatch(startA + runStart, length, startB + runStart, length)
                        : AddDifference(startA + runStart, length, startB + runStart, length);
    };
    // Each side read in order, past the block cache; both streams are as long, so their buffers pair up. The
    // pieces are read on this thread and compared while they are still in its core's cache: handed over from a
    // thread that reads ahead, they come from memory, which costs more than the read itself once other work
    // shares the memory bus. The kernel reads ahead on the disk.
    RSequentialReader::Options options;
    options.buffers = 1;
    options.bufferSize = kSimplePiece;
    options.readAhead = false;
    RSequentialReader readerA(fFiles[0], startA, common, {}, options);
    RSequentialReader readerB(fFiles[1], startB, common, {}, options);
    RSequentialReader::Span spanA;
    RSequentialReader::Span spanB;
    for (Rint64 offset = 0; offset < common && result == 0;) {
        if (!readerA.Next(&spanA) || !readerB.Next(&spanB) || spanA.size != spanB.size) {
            if (!fError)
                fError = kErrorRead;
            break;
        }
        const Rint64 piece = spanA.size;
        const unsigned char* a = spanA.data;
        const unsigned char* b = spanB.data;
        // Steps of 1024 bytes of A, so that the progress and the cancel request are looked at on each step; a
        // step without a change of run costs one memcmp.
        for (Rint64 at = 0; at < piece && result == 0;) {
            const Rint64 stepEnd = std::min(piece, (offset + at) / kStep * kStep + kStep - offset);
            const Rint64 length = stepEnd - at;
            if (!(runEqual && std::memcmp(a + at, b + at, size_t(length)) == 0)) {
                for (Rint64 i = at; i < stepEnd; ++i) {
                    const bool equal = Equal(a[i], b[i]);
                    if (offset + i == 0)
                        runEqual = equal;
                    if (equal != runEqual) {
                        result = closeRun(offset + i);
                        if (result)
                            break;
                        runStart = offset + i;
                        runEqual = equal;
                    }
                }
            }
            at = stepEnd;
            if ((offset + at) % kStep == 0 && fProgress) {
                fProgress->UpdateProgress(kStep);
                if (Cancelled()) {
                    fError = kErrorCancelled;
                    result = kErrorCancelled;
                }
            }
        }
        offset += piece;
    }
    if (result == 0 && !fError) {
        result = closeRun(common);
        if (result == 0 && sizeA > common)
            result = AddOnlyInA(startA + common, sizeA - common);
        if (result == 0 && sizeB > common)
            result = AddOnlyInB(startB + common, sizeB - common);
    }
    if (fProgress)
        fProgress->PopProgress();
    fProgress = nullptr;
    return result;
}

int RCompare::SynchronizingCompare(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    const Ruint64 entries = Ruint64(fLookahead) * 2 + 3;
    if (entries > sAllocationLimit.load() / sizeof(PathEntry))
        return kErrorMemory;
    fPath.reset(new (std::nothrow) PathEntry[entries]);
    if (!fPath)
        return kErrorMemory;
    fPathOffset = fLookahead + 1;

    fProgressBySquares = sizeA < fLookahead && sizeB < fLookahead;
    const Rint64 total = fProgressBySquares ? sizeA * sizeB : 2 * fLookahead * std::min(sizeA, sizeB);
    fProgress = RProgress::FindProgress();
    if (fProgress)
        fProgress->PushProgress(total, true, true, false);

    Range range{startA, sizeA, startB, sizeB};
    int depth = 0;
    while ((range.sizeA > 0 || range.sizeB > 0) && FindDifferences(range, depth) == 1) {
    }

    if (fProgress)
        fProgress->PopProgress();
    fProgress = nullptr;
    fPath.reset();
    return 0;
}

void RCompare::AdvanceRunProgress(Rint64 length)
{
    if (fProgress && length > 0)
        fProgress->UpdateProgress(fProgressBySquares ? length * length : 2 * fLookahead * length);
}

int RCompare::FindDifferences(Range& range, int& depth)
{
    if (depth > kMaxNesting) {
        fError = kErrorNesting;
        return 0;
    }
    if (fError)
        return 0;
    if (range.sizeA <= 0) {
        AddOnlyInB(range.startB, range.sizeB);
        return 0;
    }
    if (range.sizeB <= 0) {
        AddOnlyInA(range.startA, range.sizeA);
        return 0;
    }

    Rint64 runA = 0;
    Rint64 runB = 0;
    Rint64 length = 0;
    const int found = FindMaxSnake(range, &runA, &runB, &length);
    if (found == -1) {
        // No run to synchronize on in this window: give up half a look-ahead of each side as a difference. At
        // least one byte, or a look-ahead below 2 would never move on.
        const Rint64 half = std::max<Rint64>(fLookahead / 2, 1);
        const Rint64 countA = std::min(range.sizeA, half);
        const Rint64 countB = std::min(range.sizeB, half);
        AddDifference(range.startA, countA, range.startB, countB);
        range.startA += countA;
        range.sizeA -= countA;
        range.startB += countB;
        range.sizeB -= countB;
        return 1;
    }
    if (found == kErrorCancelled) {
        fError = kErrorCancelled;
        return 0;
    }
    AdvanceRunProgress(length);
    const Rint64 rest = range.sizeA + range.sizeB - 2 * length;
    if (rest == range.sizeA + range.sizeB) {
        AddDifference(range.startA, range.sizeA, range.startB, range.sizeB);
        return 0;
    }
    if (rest == 0) {
        AddMatch(range.startA, range.sizeA, range.startB, range.sizeB);
        return 0;
    }
    if (rest == 1) {
        // The run covers all of the shorter side; the longer one has one byte more.
        if (range.sizeB > range.sizeA) {
            if (runB == 0) {
                AddMatch(range.startA, range.sizeA, range.startB, range.sizeA);
                AddOnlyInB(range.startB + range.sizeA, 1);
            } else {
                AddMatch(range.startA, runB - 1, range.startB, runB - 1);
                AddOnlyInB(range.startB + runB - 1, 1);
                AddMatch(range.startA + runA, length, range.startB + runB, length);
            }
        } else if (runA == 0) {
            AddMatch(range.startA, range.sizeB, range.startB, range.sizeB);
            AddOnlyInA(range.startA + range.sizeB, 1);
        } else {
            AddMatch(range.startA, runA - 1, range.startB, runA - 1);
            AddOnlyInA(range.startA + runA - 1, 1);
            AddMatch(range.startA + runA, length, range.startB + runB, length);
        }
        return 0;
    }

    // Widen the run over equal bytes on both sides of it.
    const Rint64 back = ExtendRun(range.startA + runA, range.startB + runB, std::min(runA, runB), true);
    runA -= back;
    runB -= back;
    const Rint64 forward =
        ExtendRun(range.startA + runA + length + back, range.startB + runB + length + back,
                  std::min(range.sizeA - (runA + length + back), range.sizeB - (runB + length + back)), false);
    length += back + forward;
    AdvanceRunProgress(back + forward);

    // The stretch in front of the run, one level deeper.
    Range before{range.startA, runA, range.startB, runB};
    ++depth;
    while ((before.sizeA > 0 || before.sizeB > 0) && FindDifferences(before, depth) == 1) {
    }
    --depth;
    // Stopped inside the run or in front of it: the records end where the stop came, without a gap.
    if (fError)
        return 0;

    AddMatch(range.startA + runA, length, range.startB + runB, length);
    range.startA += runA + length;
    range.sizeA -= runA + length;
    range.startB += runB + length;
    range.sizeB -= runB + length;
    return 1;
}

Rint64 RCompare::ExtendRun(Rint64 posA, Rint64 posB, Rint64 limit, bool backward)
{
    if (backward) {
        Rint64 count = 0;
        while (count < limit && IsByteEqual(posA - count - 1, posB - count - 1, true)) {
            ++count;
            if (count % kStep == 0 && Cancelled()) {
                fError = kErrorCancelled;
                break;
            }
        }
        return count;
    }
    // Forward runs can reach to the end of both files: compared a window at a time.
    Rint64 count = 0;
    while (count < limit && !fError) {
        const Rint64 piece = std::min(limit - count, fBufferSize);
        ReadBytes(posA + count, piece, posB + count, piece);
        if (fError)
            break;
        const unsigned char* a = At(0, posA + count);
        const unsigned char* b = At(1, posB + count);
        Rint64 same = 0;
        if (fIgnoreCase) {
            while (same < piece && Equal(a[same], b[same]))
                ++same;
        } else {
            same = std::mismatch(a, a + piece, b).first - a;
        }
        count += same;
        if (!CountComparisons(same + (same < piece ? 1 : 0))) {
            fError = kErrorCancelled;
            break;
        }
        if (same < piece)
            break;
    }
    return count;
}

int RCompare::FindMaxSnake(const Range& range, Rint64* runA, Rint64* runB, Rint64* runLength)
{
    ReadBytes(range.startA, std::min(range.sizeA, fStepSize), range.startB, std::min(range.sizeB, fStepSize));
    if (fError)
        return -1;
    const unsigned char* a = At(0, range.startA);
    const unsigned char* b = At(1, range.startB);
    // Bytes past the windows cannot be looked at; the window covers look-ahead + quick match, as far as any path
    // can reach before it stops.
    const Rint64 endA = std::min(range.sizeA, Held(0, range.startA));
    const Rint64 endB = std::min(range.sizeB, Held(1, range.startB));
    const Rint64 lookahead = fLookahead;
    PathEntry* path = fPath.get() + fPathOffset;
    path[1] = PathEntry{0, 0, 0, -1, 0};

    const PathEntry* answer = nullptr;
    for (Rint64 d = 0; d <= lookahead && !answer; ++d) {
        const PathEntry* best = nullptr;
        for (Rint64 k = -d; k <= d; k += 2) {
            PathEntry entry;
            if (k == -d || (k < d && path[k + 1].x > path[k - 1].x)) {
                entry = path[k + 1];
            } else {
                entry = path[k - 1];
                ++entry.x;
            }
            Rint64 x = entry.x;
            Rint64 y = x - k;
            const Rint64 walkStart = x;
            const Rint64 room = std::min({endA - x, endB - y, fQuickMatch - entry.matched});
            Rint64 same = 0;
            if (room > 0) {
                if (fIgnoreCase) {
                    while (same < room && Equal(a[x + same], b[y + same]))
                        ++same;
                } else {
                    same = std::mismatch(a + x, a + x + room, b + y).first - (a + x);
                }
                if (!CountComparisons(same + (same < room ? 1 : 0)))
                    return kErrorCancelled;
            }
            x += same;
            y += same;
            entry.matched += same;
            entry.x = x;
            if (same >= entry.runLength) {
                entry.runX = walkStart;
                entry.runY = walkStart - k;
                entry.runLength = same;
            }
            path[k] = entry;
            const bool quick = entry.matched >= fQuickMatch;
            if ((quick || (x >= range.sizeA && y >= range.sizeB)) && (!best || entry.runLength > best->runLength))
                best = &path[k];
        }
        if (best) {
            if (best->runLength <= 3 && fMinMatchLength >= 8)
                return -1;
            answer = best;
        }
    }
    if (!answer) {
        fLookaheadReached = 1;
        const PathEntry* longest = &path[0];
        for (Rint64 k = -(lookahead - 1); k <= lookahead - 1; ++k)
            if (path[k].runLength > longest->runLength)
                longest = &path[k];
        // A run of nothing is no place to synchronize, whatever the minimum.
        if (longest->runLength < fMinMatchLength || longest->runLength <= 0)
            return -1;
        answer = longest;
    }
    *runA = answer->runX;
    *runB = answer->runY;
    *runLength = answer->runLength;
    return int(std::min<Rint64>(range.sizeA + range.sizeB - 2 * answer->runLength, 0x7FFFFFFF));
}
