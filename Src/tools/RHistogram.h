#pragma once

#include "RHistogramResults.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class RFile;
class RProgress;

// Counts how often each value, or range of values, occurs in a byte range of a file read as one of the ten numeric
// basic types, and optionally the Shannon entropy of the whole range and of fixed-size blocks of it. Also gives the
// texts of a bucket and the scale of the bar chart. A document keeps one as its histogram results; the Histogram
// built-in makes its own.
//
// Threads: a calculation runs on its caller's thread (progress and cancel through that thread's RProgress); a
// big byte histogram also counts on worker threads of its own, which only read the file and fill their own share
// of the results, and are joined before it returns. An object is used by one thread at a time and takes no locks.
class RHistogram : public RHistogramResults
{
public:
    // Value kinds: each byte its own bucket, signed, unsigned and floating-point values.
    enum : int
    {
        kKindSimple = 0,
        kKindSigned = 1,
        kKindUnsigned = 2,
        kKindFloat = 3
    };
    // Bucket text formats.
    enum : int
    {
        kFormatDecimal = 0,
        kFormatHex = 1,
        kFormatCharacter = 2
    };

    RHistogram();
    ~RHistogram() override;
    RHistogram(const RHistogram&) = delete;
    RHistogram& operator=(const RHistogram&) = delete;

    // Counts [start, start + size) of file. endian: 0 little, 1 big. The histogram flag is only kept for the
    // panel; the counts are always made. Returns 0; -1 for a range outside the file (no message, results kept);
    // -2 bad bucket count (or arrays too big to allocate), -3 bad type, -4 minimum not below maximum, -5 fewer
    // bytes than one element, each with a status warning; -9 cancelled.
    int CalculateHistogram(RFile* file, Rint64 start, Rint64 size, int type, const QString& numBuckets,
                           const QString& minValue, const QString& maxValue, int endian, int charSet, int showMessages,
                           int calculateHistogram, int calculateEntropy, Rint64 blockSize, Rint64 maxBlocks);
    // Adds the whole elements of the buffer to totals and, when not null, to blockCounts (bucket-count entries
    // each). The simple kind ignores step and endian.
    void CountByteOccurrences(const unsigned char* buffer, int length, int step, int endian, int type, Rint64* totals,
                              Rint64* blockCounts) const;
    // Shannon entropy in bits of counts taken from elements elements (also those counted nowhere).
    static long double CalculateEntropy(const Rint64* counts, int numBuckets, Rint64 elements);
    int CalculateOrder();
    // -1 when there is nothing to scale (the chart keeps 100 and 20).
    int CalculatePercentages();
    QString GetBucketStr(int bucket, int format) const;
    QString ByteToCharacter(int value) const;
    bool IsSimpleHistogram() const { return fKind == kKindSimple; }
    // Byte histograms of ranges of at least twice this many bytes are counted by several threads; tests lower
    // it to reach that path with small files.
    static void SetMinBytesPerWorker(Rint64 bytes);
    void Clear() override;
    // Never stored.
    int Read(FILE*) { return -1; }
    int Write(FILE*) { return -1; }

    int GetNumBuckets() const { return fNumBuckets; }
    int GetType() const { return fType; }
    int GetKind() const { return fKind; }
    const QString& GetMinText() const { return fMinText; }
    const QString& GetMaxText() const { return fMaxText; }
    Rint64 GetCount(int bucket) const { return fCounts[bucket]; }
    const Rint64* GetCounts() const { return fCounts.get(); }
    // Bucket indexes ascending by count.
    int GetOrder(int position) const { return fOrder[position]; }
    Rint64 GetBytesUsed() const { return fBytesUsed; }
    // 0 means no results.
    Rint64 GetNumElements() const { return fNumElements; }
    Rint64 GetLargestCount() const { return fLargestCount; }
    double GetChartTop() const { return fChartTop; }
    double GetChartStep() const { return fChartStep; }
    double GetBucketWidth() const { return fBucketWidth; }
    int GetCalculateHistogram() const { return fCalculateHistogram; }
    int GetCalculateEntropy() const { return fCalculateEntropy; }
    Rint64 GetRangeStart() const { return fRangeStart; }
    Rint64 GetRangeSize() const { return fRangeSize; }
    int GetNumBlocks() const { return fNumBlocks; }
    int GetBlockSize() const { return fBlockSize; }
    int GetBlockSizeBytes() const { return fBlockSizeBytes; }
    float GetBlockEntropy(int block) const { return fBlockEntropy[block]; }
    double GetTotalEntropy() const { return fTotalEntropy; }

private:
    // Lower and upper bound of a bucket of the integer kinds, as the bucket texts show them.
    void GetIntegerBounds(int bucket, Ruint64* lo, Ruint64* hi) const;
    int Fail(int code, const char* message);
    // Byte values of [start, start + size) into the counts and, with blockBytes above 0, the entropies of its
    // blocks. Returns 0, -1 when a read fails, -9 when cancelled.
    int CountBytes(RFile* file, Rint64 start, Rint64 size, int blockBytes, RProgress* progress);
    // A stretch of CountBytes: whole blocks from firstBlock on, into totals; onPiece is told each piece read and
    // returns false to stop. Writes only its own blocks' entropies. readAhead: the pieces are read on a thread of
    // the reader's own while the caller counts.
    int CountByteRange(RFile* file, Rint64 begin, Rint64 length, int blockBytes, Rint64 firstBlock, const Rint64* cLogC,
                       Rint64* totals, bool readAhead, const std::function<bool(Rint64)>& onPiece);
    // The byte values of whole blocks (the last may be shorter) into totals, and the entropies of those below
    // numBlocks into entropies from index firstBlock on. cLogC holds c·log2(c) up to a block, in units of 2^-32.
    static void CountByteBlocks(const unsigned char* data, Rint64 length, int blockBytes, const Rint64* cLogC,
                                quint32* totals, float* entropies, Rint64 firstBlock, Rint64 numBlocks);
    // CountByteOccurrences that also notes each bucket a block count leaves 0 for, when touched is given.
    void CountElements(const unsigned char* buffer, int length, int step, int endian, int type, Rint64* totals,
                       Rint64* blockCounts, std::vector<int>* touched) const;
    // The bucket of one decoded element; -1 for none.
    int BucketOf(const unsigned char* element, int endian, int type) const;

    int fNumBuckets = 0;
    int fType = 1;
    int fKind = kKindSimple;
    Rint64 fSignedMin = 0;
    Rint64 fSignedMax = 0;
    Ruint64 fUnsignedMin = 0;
    Ruint64 fUnsignedMax = 0;
    double fFloatMin = 0.0;
    double fFloatMax = 0.0;
    QString fMinText;
    QString fMaxText;
    std::unique_ptr<Rint64[]> fCounts;
    std::unique_ptr<int[]> fOrder;
    Rint64 fBytesUsed = 0;
    Rint64 fNumElements = 0;
    Rint64 fLargestCount = 0;
    double fChartTop = 100.0;
    double fChartStep = 20.0;
    double fBucketWidth = 0.0;
    int fCharSet = 0;
    int fPlainAscii = 1;
    int fCalculateHistogram = 1;
    int fCalculateEntropy = 1;
    Rint64 fRangeStart = 0;
    Rint64 fRangeSize = 0;
    int fNumBlocks = 0;
    int fBlockSize = 0;
    int fBlockSizeBytes = 0;
    std::unique_ptr<float[]> fBlockEntropy;
    double fTotalEntropy = 0.0;
};
