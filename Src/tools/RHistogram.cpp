#include "RHistogram.h"

#include "RCharSet.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSequentialReader.h"
#include "RSettings.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"
#include "RVariant.h"

#include <QChar>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr long double kTwoTo64 = 18446744073709551616.0L;
// Pieces read at once; a multiple of every element size.
constexpr Rint64 kBufferBytes = 1 << 20;
// Arrays of buckets and blocks beyond this are refused rather than allocated: a bucket count typed by the user
// must not take the machine's memory.
constexpr Rint64 kMaxResultBytes = Rint64(1) << 30;
// Blocks up to this many elements take their c·log2(c) terms from a table.
constexpr Rint64 kMaxTableElements = 1 << 16;
// Events (and with them Esc) are looked at every few pieces; a cancel from elsewhere counts at once.
constexpr int kPiecesPerCancelCheck = 16;
// Byte blocks up to this size are counted in 16-bit tables and measured with the fixed-point table.
constexpr Rint64 kMaxByteBlock = 0xFFFF;
// c·log2(c) in units of 2^-32: sums of whole numbers are exact, so a block's entropy does not depend on the order
// in which its values were added up, nor on which thread counted it.
constexpr double kFixedOne = 4294967296.0;
// Pieces a worker reads at once: small enough that a piece is still in the core's cache when it is counted.
constexpr Rint64 kWorkerPieceBytes = 256 << 10;
// Workers at most: each reads its pieces itself, holding the file lock only while a piece's blocks are looked up.
constexpr int kMaxWorkers = 16;
// Ranges below this many bytes per worker are counted on the caller's thread alone. Workers take half of it at a
// time: small enough that the last ones end close together, large enough that taking one costs nothing beside
// counting it.
Rint64 sMinBytesPerWorker = Rint64(8) << 20;
// How often the caller looks at progress and cancel while workers count.
constexpr std::chrono::milliseconds kWorkerPoll(20);

Ruint64 ToUnsigned(long double value)
{
    if (!(value > 0.0L))
        return 0;
    if (value >= kTwoTo64)
        return ~Ruint64(0);
    return Ruint64(value);
}

Rint64 ToSigned(long double value)
{
    if (!(value > -9223372036854775808.0L))
        return LLONG_MIN;
    if (value >= 9223372036854775808.0L)
        return LLONG_MAX;
    return Rint64(value);
}

// Sum of c·log2(c) over the buckets, and the sum of c, of counts whose values stay below the table's size.
long double SumCLogC(const Rint64* counts, int numBuckets, const std::vector<double>& table, Rint64* counted)
{
    long double sum = 0.0L;
    Rint64 total = 0;
    for (int i = 0; i < numBuckets; ++i) {
        const Rint64 c = counts[i];
        total += c;
        sum += table[size_t(c)];
    }
    *counted = total;
    return sum;
}

} // namespace

RHistogram::RHistogram()
{
    Clear();
}

RHistogram::~RHistogram() = default;

void RHistogram::Clear()
{
    fCounts.reset();
    fOrder.reset();
    fBlockEntropy.reset();
    fNumBuckets = 0;
    fBytesUsed = 0;
    fNumElements = 0;
    fLargestCount = 0;
    fNumBlocks = 0;
    fTotalEntropy = 0.0;
    fRangeStart = 0;
    fRangeSize = 0;
    fChartTop = 100.0;
    fChartStep = 20.0;
}

int RHistogram::Fail(int code, const char* message)
{
    Clear();
    R_ShowStatusWarning(QString::fromLatin1(message), -1, 0);
    return code;
}

int RHistogram::CalculateHistogram(RFile* file, Rint64 start, Rint64 size, int type, const QString& numBuckets,
                                   const QString& minValue, const QString& maxValue, int endian, int charSet,
                                   int showMessages, int calculateHistogram, int calculateEntropy, Rint64 blockSize,
                                   Rint64 maxBlocks)
{
    if (!file || size < 1 || start < 0 || start > file->GetSize() - size)
        return -1;
    Clear();
    fCalculateHistogram = calculateHistogram;
    fCalculateEntropy = calculateEntropy;
    fRangeStart = start;
    fRangeSize = size;

    const int buckets = int(quint32(Ruint64(R_StringToInt(numBuckets, 1))));
    if (buckets < 1)
        return Fail(-2, "Invalid number of buckets in histogram/entropy.");
    // Codes past the basic types have no size; they are refused as types below.
    const int elementSize = type >= 0 && type < kTypeCount ? gTypeSizes[type] : 1;
    if (size < elementSize)
        return Fail(-5, "Invalid number of bytes for histogram/entropy. Select more data and run again.");

    fType = type;
    fMinText = minValue;
    fMaxText = maxValue;
    fCharSet = charSet;
    const RCharSet* set = RCharSet::LocateCharSet(charSet, 0);
    fPlainAscii = set && set->IsSingleByte() ? 0 : 1;

    bool invalidRange = false;
    if (RVariant::IsTypeUnsigned(type) || RVariant::IsTypeSigned(type)) {
        const bool isSigned = RVariant::IsTypeSigned(type);
        const Ruint64 low = Ruint64(R_StringToInt(minValue, 1, nullptr, isSigned ? 1 : 0));
        const Ruint64 high = Ruint64(R_StringToInt(maxValue, 1, nullptr, isSigned ? 1 : 0));
        const Rint64 span = Rint64(high - low + 1);
        fBucketWidth = double(span) / buckets;
        if (!(fBucketWidth > 0.0))
            fBucketWidth = double(kTwoTo64 / buckets);
        if (isSigned) {
            fKind = kKindSigned;
            fSignedMin = Rint64(low);
            fSignedMax = Rint64(high);
            invalidRange = fSignedMin >= fSignedMax;
        } else {
            fKind =
                type == kTypeUnsignedByte && buckets == 256 && low == 0 && high == 255 ? kKindSimple : kKindUnsigned;
            fUnsignedMin = low;
            fUnsignedMax = high;
            invalidRange = low >= high;
        }
    } else if (type == kTypeFloat || type == kTypeDouble) {
        fKind = kKindFloat;
        fFloatMin = minValue.toDouble();
        fFloatMax = maxValue.toDouble();
        fBucketWidth = (fFloatMax - fFloatMin) / buckets;
        invalidRange = fFloatMin >= fFloatMax;
    } else {
        return Fail(-3, "Invalid data type in histogram/entropy.");
    }
    if (invalidRange)
        return Fail(-4, "Invalid range: the minimum is greater than the maximum.");

    // Block layout; every array is checked against the budget before any is made.
    Rint64 blocks = 0;
    Rint64 blockBytes = 0;
    if (calculateEntropy) {
        if (blockSize < 1 || blockSize > INT_MAX / elementSize)
            return Fail(-2, "Invalid number of buckets in histogram/entropy.");
        blockBytes = blockSize * elementSize;
        blocks = size / blockBytes + (size % blockBytes ? 1 : 0);
        blocks = std::max<Rint64>(0, std::min(blocks, maxBlocks));
    }
    const Rint64 arrayBytes =
        Rint64(buckets) * Rint64(sizeof(Rint64) + sizeof(int)) +
        (calculateEntropy ? Rint64(buckets) * Rint64(sizeof(Rint64)) + blocks * Rint64(sizeof(float)) : 0);
    if (blocks > INT_MAX || arrayBytes > kMaxResultBytes)
        return Fail(-2, "Invalid number of buckets in histogram/entropy.");
    fCounts.reset(new (std::nothrow) Rint64[size_t(buckets)]());
    fOrder.reset(new (std::nothrow) int[size_t(buckets)]());
    std::unique_ptr<Rint64[]> blockCounts;
    if (calculateEntropy) {
        blockCounts.reset(new (std::nothrow) Rint64[size_t(buckets)]());
        fBlockEntropy.reset(new (std::nothrow) float[size_t(std::max<Rint64>(blocks, 1))]());
    }
    if (!fCounts || !fOrder || (calculateEntropy && (!blockCounts || !fBlockEntropy)))
        return Fail(-2, "Invalid number of buckets in histogram/entropy.");
    fNumBuckets = buckets;
    fNumBlocks = int(blocks);
    fBlockSize = int(blockSize);
    fBlockSizeBytes = int(blockBytes);

    // Block entropies as log2(n)·(Σc ÷ n) − Σ c·log2(c) ÷ n, the c·log2(c) terms from a table when blocks are small.
    std::vector<double> cLogC;
    if (calculateEntropy && fKind == kKindSimple && blockSize <= kMaxTableElements) {
        cLogC.resize(size_t(blockSize) + 1);
        for (size_t c = 2; c < cLogC.size(); ++c)
            cLogC[c] = double(c) * std::log2(double(c));
    }
    // Buckets beyond the byte values are many and mostly empty in a block: only those the block touched are
    // read and reset.
    const bool sparseBlocks = calculateEntropy && fKind != kKindSimple;
    std::vector<int> touched;
    auto blockEntropy = [&](Rint64 elements) -> float {
        if (elements <= 0)
            return 0.0f;
        if (sparseBlocks) {
            long double entropy = 0.0L;
            for (int bucket : touched) {
                const long double p = (long double)blockCounts[bucket] / elements;
                entropy -= p * std::log2(p);
            }
            return float(entropy);
        }
        if (cLogC.empty())
            return float(CalculateEntropy(blockCounts.get(), buckets, elements));
        Rint64 counted = 0;
        const long double sum = SumCLogC(blockCounts.get(), buckets, cLogC, &counted);
        const long double n = elements;
        const long double value = std::log2(n) * (counted / n) - sum / n;
        return float(std::max(value, 0.0L));
    };

    // Byte values, alone or in blocks that fit 16-bit counters, take the fast path (several threads for a big
    // range); other kinds and longer blocks are decoded and counted here.
    const bool bytePath = fKind == kKindSimple && (!calculateEntropy || blockBytes <= kMaxByteBlock);
    const Rint64 bufferBytes = calculateEntropy && blockBytes <= kBufferBytes
                                   ? blockBytes * (kBufferBytes / blockBytes)
                                   : kBufferBytes / elementSize * elementSize;

    if (showMessages)
        R_ShowStatusMessage(calculateEntropy ? QStringLiteral("Calculating histogram/entropy... (press Esc to cancel)")
                                             : QStringLiteral("Calculating histogram... (press Esc to cancel)"));
    RProgress* progress = RProgress::StartProgress(size, true, true, false);

    // The fast path counts the whole range at once; the loop below then has nothing left.
    Rint64 remaining = bytePath ? 0 : size;
    if (bytePath) {
        const int counted = CountBytes(file, start, size, int(blockBytes), progress);
        if (counted != 0) {
            if (progress)
                progress->PopProgress();
            if (counted == -1)
                Clear();
            return counted;
        }
    }
    // One pass past the block cache, so that the count does not evict what the views need; the pieces hold
    // whole elements, and blocks are cut out of them below.
    std::unique_ptr<RSequentialReader> reader;
    if (!bytePath) {
        RSequentialReader::Options options;
        options.bufferSize = bufferBytes;
        reader =
            std::make_unique<RSequentialReader>(file, start, size, std::vector<std::pair<Rint64, Rint64>>(), options);
    }
    RSequentialReader::Span span;
    Rint64 blockFill = 0;
    int stored = 0;
    int pieces = 0;
    while (remaining > 0) {
        if (!reader->Next(&span) || span.size > remaining) {
            if (progress)
                progress->PopProgress();
            Clear();
            return -1;
        }
        const Rint64 piece = span.size;
        const unsigned char* data = span.data;
        if (!calculateEntropy) {
            CountByteOccurrences(data, int(piece), elementSize, endian, type, fCounts.get(), nullptr);
        } else {
            Rint64 offset = 0;
            while (offset < piece) {
                const Rint64 length = std::min(piece - offset, blockBytes - blockFill);
                if (blockFill == 0) {
                    if (sparseBlocks) {
                        for (int bucket : touched)
                            blockCounts[bucket] = 0;
                        touched.clear();
                    } else {
                        std::fill_n(blockCounts.get(), buckets, 0);
                    }
                }
                CountElements(data + offset, int(length), elementSize, endian, type, fCounts.get(), blockCounts.get(),
                              &touched);
                blockFill += length;
                offset += length;
                const bool rangeEnd = remaining == piece && offset == piece;
                if (blockFill == blockBytes || rangeEnd) {
                    if (stored < fNumBlocks)
                        fBlockEntropy[stored++] = blockEntropy(blockFill / elementSize);
                    blockFill = 0;
                }
            }
        }
        remaining -= piece;
        if (progress) {
            progress->UpdateProgress(piece);
            const bool cancelled =
                (++pieces % kPiecesPerCancelCheck == 0) ? progress->ProgressCancelled() : progress->cancelState == 1;
            if (cancelled) {
                progress->PopProgress();
                return -9;
            }
        }
    }

    const Rint64 elements = size / elementSize;
    if (calculateEntropy)
        fTotalEntropy = double(CalculateEntropy(fCounts.get(), buckets, elements));
    fNumElements = elements;
    fBytesUsed = elements * elementSize;
    CalculateOrder();
    CalculatePercentages();
    if (showMessages)
        R_ShowStatusMessage(RFile::OpMessage("Calculated Histogram", fBytesUsed, 0));
    if (progress)
        progress->PopProgress();
    return 0;
}

void RHistogram::SetMinBytesPerWorker(Rint64 bytes)
{
    sMinBytesPerWorker = std::max<Rint64>(bytes, 1);
}

namespace {

// Inlined into a plain and an AVX2 build: the wider registers halve the per-block sums of the four tables.
inline __attribute__((always_inline)) void CountBlocks(const unsigned char* data, Rint64 length, int blockBytes,
                                                       const Rint64* cLogC, quint32* totals, float* entropies,
                                                       Rint64 firstBlock, Rint64 numBlocks)
{
    // Four tables break the chain of increments on runs of one value. They only grow over the piece: a block's
    // counts are what they grew by since the block before, so that nothing is emptied per block and the totals
    // are added once at the end. 32 bits hold a piece, which is far below 2^32 bytes.
    alignas(64) quint32 tables[4][256];
    alignas(64) quint32 before[256];
    // The counts of the block before, whose c·log2(c) terms are looked up while this block is counted: the
    // counting loop leaves loads to spare, and the look-ups on their own would wait on each other.
    alignas(64) quint32 counts[256];
    std::memset(tables, 0, sizeof(tables));
    std::memset(before, 0, sizeof(before));
    std::memset(counts, 0, sizeof(counts));
    const double log2Block = std::log2(double(blockBytes));
    Rint64 pending = -1;
    int pendingSize = 0;
    auto store = [&](Rint64 sum, Rint64 index, int size) {
        // Every byte counts, so the counts add up to the block's size n: H = log2(n) - sum of c·log2(c) / n.
        const double n = size;
        const double bits = double(sum) / kFixedOne;
        entropies[index] = float(std::max((size == blockBytes ? log2Block : std::log2(n)) - bits / n, 0.0));
    };
    Rint64 block = firstBlock;
    for (Rint64 offset = 0; offset < length; offset += blockBytes, ++block) {
        const int size = int(std::min<Rint64>(blockBytes, length - offset));
        const unsigned char* bytes = data + offset;
        // Four sums in registers: kept in an array, the compiler adds them in memory, and each step then waits
        // for the store of the one before.
        Rint64 sum0 = 0, sum1 = 0, sum2 = 0, sum3 = 0;
        auto addTerms = [&](int at) {
            sum0 += cLogC[counts[at]];
            sum1 += cLogC[counts[at + 1]];
            sum2 += cLogC[counts[at + 2]];
            sum3 += cLogC[counts[at + 3]];
        };
        int v = 0;
        int i = 0;
        // Eight bytes a load: the loop is bound by memory operations, and this saves a third of them.
        for (; i + 8 <= size; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            ++tables[0][word & 0xFF];
            ++tables[1][(word >> 8) & 0xFF];
            ++tables[2][(word >> 16) & 0xFF];
            ++tables[3][(word >> 24) & 0xFF];
            ++tables[0][(word >> 32) & 0xFF];
            ++tables[1][(word >> 40) & 0xFF];
            ++tables[2][(word >> 48) & 0xFF];
            ++tables[3][word >> 56];
            if (v < 256) {
                addTerms(v);
                v += 4;
            }
        }
        for (; i < size; ++i)
            ++tables[0][bytes[i]];
        for (; v < 256; v += 4)
            addTerms(v);
        if (pending >= 0)
            store(sum0 + sum1 + sum2 + sum3, pending, pendingSize);
        pending = -1;
        // Blocks past the last entropy only follow it, so no later block needs before[] from here on.
        if (block >= numBlocks)
            continue;
        for (v = 0; v < 256; ++v) {
            const quint32 now = tables[0][v] + tables[1][v] + tables[2][v] + tables[3][v];
            counts[v] = now - before[v];
            before[v] = now;
        }
        pending = block;
        pendingSize = size;
    }
    if (pending >= 0) {
        Rint64 sums[4] = {0, 0, 0, 0};
        for (int v = 0; v < 256; v += 4)
            for (int k = 0; k < 4; ++k)
                sums[k] += cLogC[counts[v + k]];
        store(sums[0] + sums[1] + sums[2] + sums[3], pending, pendingSize);
    }
    for (int v = 0; v < 256; ++v)
        totals[v] += tables[0][v] + tables[1][v] + tables[2][v] + tables[3][v];
}

void CountBlocksPlain(const unsigned char* data, Rint64 length, int blockBytes, const Rint64* cLogC, quint32* totals,
                      float* entropies, Rint64 firstBlock, Rint64 numBlocks)
{
    CountBlocks(data, length, blockBytes, cLogC, totals, entropies, firstBlock, numBlocks);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void CountBlocksAvx2(const unsigned char* data, Rint64 length, int blockBytes,
                                                     const Rint64* cLogC, quint32* totals, float* entropies,
                                                     Rint64 firstBlock, Rint64 numBlocks)
{
    CountBlocks(data, length, blockBytes, cLogC, totals, entropies, firstBlock, numBlocks);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void RHistogram::CountByteBlocks(const unsigned char* data, Rint64 length, int blockBytes, const Rint64* cLogC,
                                 quint32* totals, float* entropies, Rint64 firstBlock, Rint64 numBlocks)
{
#if defined(__x86_64__)
    if (HasAvx2()) {
        CountBlocksAvx2(data, length, blockBytes, cLogC, totals, entropies, firstBlock, numBlocks);
        return;
    }
#endif
    CountBlocksPlain(data, length, blockBytes, cLogC, totals, entropies, firstBlock, numBlocks);
}

int RHistogram::CountByteRange(RFile* file, Rint64 begin, Rint64 length, int blockBytes, Rint64 firstBlock,
                               const Rint64* cLogC, Rint64* totals, bool readAhead,
                               const std::function<bool(Rint64)>& onPiece)
{
    // Pieces hold whole blocks, so that a block is never split between two reads. Alone, the range is read ahead
    // of its counting; a worker reads each piece itself and counts it while it is still in the core's cache.
    RSequentialReader::Options options;
    options.buffers = readAhead ? 2 : 1;
    options.readAhead = readAhead;
    options.bufferSize =
        blockBytes > 0 ? std::max<Rint64>(blockBytes, kWorkerPieceBytes / blockBytes * blockBytes) : kWorkerPieceBytes;
    RSequentialReader reader(file, begin, length, {}, options);
    RSequentialReader::Span span;
    quint32 counts[256];
    Rint64 block = firstBlock;
    for (Rint64 done = 0; done < length;) {
        if (!reader.Next(&span) || span.size > length - done)
            return -1;
        const Rint64 piece = span.size;
        const unsigned char* data = span.data;
        std::memset(counts, 0, sizeof(counts));
        if (blockBytes > 0) {
            CountByteBlocks(data, piece, blockBytes, cLogC, counts, fBlockEntropy.get(), block, fNumBlocks);
            block += (piece + blockBytes - 1) / blockBytes;
            for (int v = 0; v < 256; ++v)
                totals[v] += counts[v];
        } else {
            CountElements(data, int(piece), 1, 0, kTypeUnsignedByte, totals, nullptr, nullptr);
        }
        done += piece;
        if (!onPiece(piece))
            return -9;
    }
    return 0;
}

int RHistogram::CountBytes(RFile* file, Rint64 start, Rint64 size, int blockBytes, RProgress* progress)
{
    std::vector<Rint64> cLogC;
    if (blockBytes > 0) {
        cLogC.resize(size_t(blockBytes) + 1);
        for (size_t c = 2; c < cLogC.size(); ++c)
            cLogC[c] = std::llround(double(c) * std::log2(double(c)) * kFixedOne);
    }
    // Workers take chunks of whole blocks in range order from a shared count, so that a worker slowed down by a
    // busy core leaves more of the range to the others. Every block is counted by one of them as it would be
    // alone, and the totals are sums of whole numbers: the same whichever worker took which chunk.
    const Rint64 unit = blockBytes > 0 ? blockBytes : 4096;
    const Rint64 units = (size + unit - 1) / unit;
    const Rint64 wanted =
        std::min<Rint64>({Rint64(QThread::idealThreadCount()), kMaxWorkers, size / sMinBytesPerWorker, units});
    const int workers = int(std::max<Rint64>(wanted, 1));

    struct Part
    {
        Rint64 totals[256] = {};
        int result = 0;
    };
    std::vector<Part> parts(static_cast<size_t>(workers));

    if (workers == 1) {
        int pieces = 0;
        auto onPiece = [&](Rint64 piece) {
            if (!progress)
                return true;
            progress->UpdateProgress(piece);
            return !((++pieces % kPiecesPerCancelCheck == 0) ? progress->ProgressCancelled()
                                                             : progress->cancelState == 1);
        };
        parts[0].result =
            CountByteRange(file, start, size, blockBytes, 0, cLogC.data(), parts[0].totals, true, onPiece);
    } else {
        // Workers only count and read; the caller's thread keeps the progress, events and cancel.
        const Rint64 chunkUnits = std::max<Rint64>(1, sMinBytesPerWorker / 2 / unit);
        std::atomic<Rint64> nextChunk{0};
        std::atomic<Rint64> counted{0};
        std::atomic<bool> stop{false};
        std::mutex lock;
        std::condition_variable finished;
        int running = workers;
        auto onPiece = [&](Rint64 piece) {
            counted += piece;
            return !stop.load();
        };
        auto work = [&](Part& part) {
            while (part.result == 0) {
                const Rint64 first = nextChunk++ * chunkUnits;
                if (first >= units)
                    break;
                const Rint64 begin = start + first * unit;
                const Rint64 length = std::min(start + size, begin + chunkUnits * unit) - begin;
                part.result = CountByteRange(file, begin, length, blockBytes, blockBytes > 0 ? first : 0, cLogC.data(),
                                             part.totals, false, onPiece);
            }
            // A failed part ends the others early.
            if (part.result != 0)
                stop = true;
            std::lock_guard<std::mutex> guard(lock);
            --running;
            finished.notify_one();
        };
        std::vector<std::thread> threads;
        threads.reserve(size_t(workers));
        for (Part& part : parts)
            threads.emplace_back(work, std::ref(part));
        Rint64 reported = 0;
        for (;;) {
            bool done = false;
            {
                std::unique_lock<std::mutex> guard(lock);
                done = finished.wait_for(guard, kWorkerPoll, [&] { return running == 0; });
            }
            if (progress) {
                const Rint64 now = counted.load();
                progress->UpdateProgress(now - reported);
                reported = now;
                if (!stop.load() && progress->ProgressCancelled())
                    stop = true;
            }
            if (done)
                break;
        }
        for (std::thread& thread : threads)
            thread.join();
        if (progress && progress->cancelState == 1)
            return -9;
    }

    for (const Part& part : parts)
        if (part.result == -1)
            return -1;
    for (const Part& part : parts)
        if (part.result != 0)
            return part.result;
    for (const Part& part : parts)
        for (int v = 0; v < 256; ++v)
            fCounts[v] += part.totals[v];
    return 0;
}

int RHistogram::BucketOf(const unsigned char* element, int endian, int type) const
{
    RVariant value(type);
    value.ReadFromBytes(element, endian);
    bool inside = false;
    if (fKind == kKindFloat) {
        const double v = type == kTypeFloat ? double(value.data.f) : value.data.d;
        const double q = std::floor((v - fFloatMin) / fBucketWidth);
        if (q >= 0.0 && q < double(fNumBuckets))
            return int(q);
        return -1;
    }
    // Sign-extend the narrower signed types; the unsigned ones read zero-extended.
    Rint64 signedValue = 0;
    Ruint64 unsignedValue = 0;
    switch (type) {
    case kTypeSignedByte:
        signedValue = value.data.c;
        break;
    case kTypeSignedShort:
        signedValue = value.data.s;
        break;
    case kTypeSignedInt:
        signedValue = value.data.i;
        break;
    case kTypeSignedInt64:
        signedValue = value.data.q;
        break;
    case kTypeUnsignedByte:
        unsignedValue = value.data.uc;
        break;
    case kTypeUnsignedShort:
        unsignedValue = value.data.us;
        break;
    case kTypeUnsignedInt:
        unsignedValue = value.data.ui;
        break;
    default:
        unsignedValue = value.data.uq;
        break;
    }
    Ruint64 d = 0;
    if (fKind == kKindSigned) {
        d = Ruint64(signedValue) - Ruint64(fSignedMin);
        inside = signedValue >= fSignedMin && signedValue <= fSignedMax;
    } else {
        d = unsignedValue - fUnsignedMin;
        inside = unsignedValue >= fUnsignedMin && unsignedValue <= fUnsignedMax;
    }
    // Wide enough for every 64-bit difference, so values next to a bucket's edge are not rounded across it.
    const long double index = std::floor((long double)d / fBucketWidth);
    if (index < (long double)fNumBuckets)
        return int(index);
    // A value inside the range never lies past the last bucket, whatever the width's rounding says.
    return inside ? fNumBuckets - 1 : -1;
}

void RHistogram::CountByteOccurrences(const unsigned char* buffer, int length, int step, int endian, int type,
                                      Rint64* totals, Rint64* blockCounts) const
{
    CountElements(buffer, length, step, endian, type, totals, blockCounts, nullptr);
}

void RHistogram::CountElements(const unsigned char* buffer, int length, int step, int endian, int type, Rint64* totals,
                               Rint64* blockCounts, std::vector<int>* touched) const
{
    if (length <= 0)
        return;
    if (fKind == kKindSimple) {
        // Four tables break the chain of increments on runs of one value; one increment per byte.
        quint32 tables[4][256];
        std::memset(tables, 0, sizeof(tables));
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            ++tables[0][buffer[i]];
            ++tables[1][buffer[i + 1]];
            ++tables[2][buffer[i + 2]];
            ++tables[3][buffer[i + 3]];
        }
        for (; i < length; ++i)
            ++tables[0][buffer[i]];
        const int buckets = std::min(fNumBuckets, 256);
        for (int v = 0; v < buckets; ++v) {
            const Rint64 count = Rint64(tables[0][v]) + tables[1][v] + tables[2][v] + tables[3][v];
            totals[v] += count;
            if (blockCounts)
                blockCounts[v] += count;
        }
        return;
    }
    if (step <= 0)
        return;
    for (int offset = 0; offset + step <= length; offset += step) {
        const int bucket = BucketOf(buffer + offset, endian, type);
        if (bucket < 0)
            continue;
        ++totals[bucket];
        if (blockCounts && blockCounts[bucket]++ == 0 && touched)
            touched->push_back(bucket);
    }
}

long double RHistogram::CalculateEntropy(const Rint64* counts, int numBuckets, Rint64 elements)
{
    if (!counts || numBuckets <= 0 || elements <= 0)
        return 0.0L;
    constexpr long double kLn2 = 0.6931471805599453L;
    long double entropy = 0.0L;
    for (int i = 0; i < numBuckets; ++i) {
        if (counts[i] <= 0)
            continue;
        const long double p = (long double)counts[i] / elements;
        entropy -= p * (std::log(p) / kLn2);
    }
    return entropy;
}

int RHistogram::CalculateOrder()
{
    for (int i = 0; i < fNumBuckets; ++i)
        fOrder[i] = i;
    const Rint64* counts = fCounts.get();
    std::stable_sort(fOrder.get(), fOrder.get() + fNumBuckets,
                     [counts](int a, int b) { return counts[a] < counts[b]; });
    return 0;
}

int RHistogram::CalculatePercentages()
{
    fLargestCount = 0;
    for (int i = 0; i < fNumBuckets; ++i)
        fLargestCount = std::max(fLargestCount, fCounts[i]);
    if (fNumBuckets <= 0 || fLargestCount == 0 || fNumElements <= 0)
        return -1;
    const double largest = double(fLargestCount) / double(fNumElements) * 100.0;
    double top = 0.0;
    double step = 0.0;
    for (const double candidate : {1.0, 5.0, 10.0, 15.0, 20.0}) {
        step = candidate;
        top = step * std::ceil(largest / step);
        if (top / step <= 5.0)
            break;
    }
    fChartTop = top;
    fChartStep = step;
    return 0;
}

void RHistogram::GetIntegerBounds(int bucket, Ruint64* lo, Ruint64* hi) const
{
    if (fKind != kKindSigned && fType == kTypeUnsignedInt64) {
        // The width in whole values; 2^64 itself wraps to 0, so one bucket spans every value.
        const Ruint64 width = (long double)fBucketWidth >= kTwoTo64 ? 0 : Ruint64(fBucketWidth);
        *lo = fUnsignedMin + Ruint64(bucket) * width;
        *hi = *lo + width - 1;
        return;
    }
    const long double width = fBucketWidth;
    const long double minimum = fKind == kKindSigned ? (long double)fSignedMin : (long double)fUnsignedMin;
    const long double low = std::floor(bucket * width + minimum);
    const long double high = std::floor((bucket + 1) * width + minimum) - 1;
    if (fKind == kKindSigned) {
        *lo = Ruint64(ToSigned(low));
        *hi = Ruint64(ToSigned(high));
    } else {
        *lo = ToUnsigned(low);
        *hi = ToUnsigned(high);
    }
}

QString RHistogram::GetBucketStr(int bucket, int format) const
{
    if (bucket < 0 || bucket >= fNumBuckets || format < kFormatDecimal || format > kFormatCharacter)
        return QString();
    if (fKind == kKindFloat) {
        if (format != kFormatDecimal)
            return QString();
        const double low = std::floor(bucket * fBucketWidth + fFloatMin);
        const double high = std::floor((bucket + 1) * fBucketWidth + fFloatMin);
        return QString::asprintf("%g..%g", low, high);
    }
    Ruint64 lo = 0;
    Ruint64 hi = 0;
    GetIntegerBounds(bucket, &lo, &hi);
    const bool single = lo == hi;
    switch (format) {
    case kFormatDecimal:
        if (fKind == kKindSigned)
            return single ? QString::number(Rint64(lo)) : QStringLiteral("%1..%2").arg(Rint64(lo)).arg(Rint64(hi));
        return single ? QString::number(lo) : QStringLiteral("%1..%2").arg(lo).arg(hi);
    case kFormatHex: {
        const int notation = gSettings ? gSettings->hexDisplayFormat : 0;
        const QString low = R_IntToString(Rint64(lo), 2, 1, notation);
        return single ? low : low + QStringLiteral("..") + R_IntToString(Rint64(hi), 2, 1, notation);
    }
    default:
        return single ? ByteToCharacter(int(Rint64(lo))) : QString();
    }
}

QString RHistogram::ByteToCharacter(int value) const
{
    if (fPlainAscii) {
        if (!R_IsPrintableAscii(value))
            return QString();
        return QStringLiteral("'%1'").arg(QChar(char16_t(value)));
    }
    char16_t character = R_MapCharacterToUnicode(fCharSet, static_cast<unsigned char>(value & 0xFF));
    if ((fCharSet == kCharSetEBCDIC && character > 127) || character == 127 || character == 0xFFFD)
        character = 0;
    const QChar qchar(character);
    if (!qchar.isPrint())
        return QString();
    return QStringLiteral("'%1'").arg(qchar);
}
