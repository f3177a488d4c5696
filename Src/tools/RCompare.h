#pragma once

#include "RComparePass.h"
#include "RCompareRanges.h"
#include "RCompareRecord.h"

#include <QRecursiveMutex>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

class RFile;
class RProgress;
class TFormEdit;

// Compares a byte range of file A with a byte range of file B into an ordered list of match, difference, only-in-A
// and only-in-B records, either byte for byte or synchronizing after inserted or removed bytes (a windowed greedy
// edit-script search). Both files are read through two small windows, so any file size compares in bounded memory.
// After a comparison the records colour the two documents and follow edits of either file without a new
// comparison; the same records merge three versions of a file and write binary difference files.
//
// One object belongs to a pair of compared documents, or to one call of the Compare built-in, or to one merge.
// Threads: an object is used from one thread (the main thread for documents; the interpreter's for the built-in).
// fLock (recursive) guards the record list against the colouring and the edit updates, which take it; the
// comparison itself runs without it, and the sorted-row requests take none.
class RCompare : public RCompareRanges, public RComparePass
{
public:
    enum : int
    {
        kSynchronize = 1,
        kSimple = 2
    };
    enum : int
    {
        kSortByKind = 1,
        kSortBySizeA = 2,
        kSortBySizeB = 3
    };
    enum : int
    {
        kErrorRead = -1,
        kErrorRecordLimit = -2,
        kErrorLimits = -5,
        kErrorNesting = -6,
        kErrorCancelled = -90,
        kErrorMemory = -999
    };
    // Theme slots of the colour pairs (foreground, background at the next slot).
    enum : int
    {
        kDifferenceSlot = 44,
        kOnlyInSlot = 46
    };
    static constexpr int kDefaultMaxRecords = 1000000;
    static constexpr Rint64 kQuickMatchOff = 1048576;
    static constexpr int kMaxNesting = 6300;

    RCompare();
    ~RCompare() override;
    RCompare(const RCompare&) = delete;
    RCompare& operator=(const RCompare&) = delete;

    // Runs a comparison (type kSynchronize, or any other value for byte by byte) and returns 0, or the stored
    // error, or the negative code of the preparation. A quick match of 0 disables it; a maxRecords of 0 means
    // kDefaultMaxRecords (only its low 32 bits count).
    int CompareFiles(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                     Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase,
                     Rint64 maxRecords) override;
    // The same on the files of two documents, which the object then remembers in its slots.
    int CompareFiles(int type, TFormEdit* a, TFormEdit* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                     Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase, Rint64 maxRecords);
    // Clears the old results and checks the limits: 0, kErrorLimits or kErrorMemory.
    int InitCompare(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                    Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase, Rint64 maxRecords);
    // Deletes every record and the sort order; the documents stay.
    void Clear() override;

    // Results.
    int GetNumRecords() const override { return int(fRecords.size()); }
    const RCompareRecord* GetRecord(int index) const;
    void GetRecord(int index, int* kind, Rint64* startA, Rint64* sizeA, Rint64* startB, Rint64* sizeB) const override;
    const std::vector<RCompareRecord>& GetRecords() const { return fRecords; }
    Rint64 GetRecordStart(int index, int side) const;
    Rint64 GetRecordSize(int index, int side) const;
    // The compared range of one side (0 A, 1 B), as the edits have moved it.
    Rint64 GetCompareStart(int side) const { return fStart[side]; }
    Rint64 GetCompareSize(int side) const { return fSize[side]; }
    const QString& GetFileName(int side) const { return fFileName[side]; }
    // The tuning of the last comparison, as the engine took it (a quick match of 0 reads as kQuickMatchOff, a row
    // limit of 0 as the default).
    int GetType() const { return fType; }
    Rint64 GetLookahead() const { return fLookahead; }
    Rint64 GetMinMatchLength() const { return fMinMatchLength; }
    Rint64 GetQuickMatch() const { return fQuickMatch; }
    int GetIgnoreCase() const { return fIgnoreCase; }
    int GetMaxRecords() const { return fMaxRecords; }
    // Set when a synchronizing step used up its look-ahead without finding a run; cleared when a comparison starts.
    int GetLookaheadReached() const { return fLookaheadReached; }

    // The two compared documents (slot 0 A, slot 1 B).
    TFormEdit* GetDocument(int slot) const override { return fDocuments[slot]; }
    void SetDocument(int slot, TFormEdit* document) override { fDocuments[slot] = document; }

    // Sorted rows for the results panel: the record shown at row index (inverse 0) or the row of record index
    // (inverse 1); 0 when index is out of range. Sorts again only when the mode or the record count changed.
    void SortData(int mode);
    int GetSortedRow(int mode, int index, int inverse);
    // The record holding pos on a side (the last one starting at or before it); with first, the earliest of the
    // records that start exactly there. -1 when there are none.
    int FindRange(Rint64 pos, int side, int first) const;
    // After bytes of the other side were copied over [start, start + size) of a side: the records that start there
    // with that size and are not matches become matches, merged with their neighbours. The count turned.
    int MarkMatch(Rint64 start, Rint64 size, int side);
    // Keeps the matches only (for the merge). Returns 0.
    int SimplifyToMatchesOnly();

    // Lays the Difference and Only In colours over the bytes [pos, pos + count) of one side.
    void ColorArea(Rint64 pos, Rint64 count, RTextColor* colors, int side) override;
    // The records follow an edit of one side. The caller sets the repaint range to (0, 0); it comes back as the
    // hull of every stretch of the other file whose record changed kind or merged. Nonzero when a record changed.
    int InsertBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize);
    int DeleteBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize);
    int ChangeBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize);
    // The document's entry: type 1 delete, 2 insert, 3 change.
    int UpdateRanges(int type, Rint64 pos, Rint64 count, int second, Rint64* otherStart, Rint64* otherSize) override;

    // Merges base, b and c (both derived from base) into output, marking stretches both changed differently with
    // conflict blocks. 0, kErrorCancelled (silently), or the failed comparison's code after an error box.
    int Merge(RFile* base, RFile* b, RFile* c, RFile* output, int* conflicts, Rint64 lookahead, Rint64 minMatchLength,
              Rint64 quickMatch, int ignoreCase);
    // Writes the records as a "BDIF" patch (A old, B new): 0, or -1 when the file cannot be written.
    int OutputBinaryDiff(const QString& fileName);
    // Rebuilds the new file from the old one and a patch: 0, or -1 for a missing or malformed input or a failed
    // write.
    static int ApplyBinaryDiff(const QString& patchName, const QString& oldName, const QString& outputName);

    // The results panel's view of this comparison, kept while the records live.
    struct ViewState
    {
        int scrollH = 0;
        int scrollV = 0;
        int row = -1;
        int column = -1;
    };
    ViewState viewState;

    // Replaces the records and the compared ranges by ones a comparison left (tests, and a restored comparison).
    void AssignRecords(std::vector<RCompareRecord> records, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);

    // Test seams: the largest single allocation the engine asks for (0 restores the default), and the largest byte
    // count one patch record describes (0 restores 2147483647).
    static void SetAllocationLimit(Ruint64 bytes);
    static void SetPatchRecordLimit(Rint64 bytes);

private:
    struct Window
    {
        std::unique_ptr<unsigned char[]> bytes;
        Rint64 start = 0;
        Rint64 length = 0;
    };
    // One diagonal of the run search.
    struct PathEntry
    {
        Rint64 x;    // furthest A offset reached
        Rint64 runX; // longest run on the path: start in A and B, and length
        Rint64 runY;
        Rint64 runLength;
        Rint64 matched; // equal bytes along the whole path
    };
    struct Range
    {
        Rint64 startA;
        Rint64 sizeA;
        Rint64 startB;
        Rint64 sizeB;
    };

    static bool Allocate(std::unique_ptr<unsigned char[]>* buffer, Ruint64 size);
    bool AllocateWindows(Rint64 size);
    void FreeWindows();
    void LoadWindow(int side, Rint64 start, Rint64 length);
    // Makes both windows hold at least [start, start + len) of their file (lengths cut to the buffer).
    void ReadBytes(Rint64 startA, Rint64 lenA, Rint64 startB, Rint64 lenB);
    // The window byte of a file position the window holds, and how many it holds from there.
    const unsigned char* At(int side, Rint64 pos) const;
    Rint64 Held(int side, Rint64 pos) const;
    bool IsByteEqual(Rint64 posA, Rint64 posB, bool backward);
    bool Equal(unsigned char a, unsigned char b) const;
    // Counts one batch of byte comparisons; at every 1024th the progress turns and the cancel request is read.
    bool CountComparisons(Rint64 count);
    bool Cancelled();

    int AddRecord(int kind, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    int AddMatch(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    int AddDifference(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    int AddOnlyInA(Rint64 start, Rint64 size);
    int AddOnlyInB(Rint64 start, Rint64 size);

    int SimpleCompare(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    int SynchronizingCompare(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    int FindDifferences(Range& range, int& depth);
    int FindMaxSnake(const Range& range, Rint64* runA, Rint64* runB, Rint64* runLength);
    // Follows equal bytes from (posA, posB) for at most limit bytes; the count found. Backward looks before them.
    Rint64 ExtendRun(Rint64 posA, Rint64 posB, Rint64 limit, bool backward);
    void AdvanceRunProgress(Rint64 length);

    // Editing helpers; the caller holds fLock.
    RCompareRecord& InsertRecord(int index, int kind, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB);
    void DeleteRecord(int index);
    int SplitRecord(int index, Rint64 offset);
    // Cuts the record at index (its bytes start to recordEnd) at end so that it ends in the range from pos; false when
    // it begins before pos, after cutting it there (its part from pos on is then the next record).
    bool CutToRange(int index, Rint64 start, Rint64 recordEnd, Rint64 pos, Rint64 end, int& changed);
    bool SimplifyRecord(int index, int side, Rint64* repaintStart, Rint64* repaintSize, bool mergeAll);
    void UpdateAltRange(int index, int side, Rint64* repaintStart, Rint64* repaintSize) const;
    void MoveRecords(int from, int side, Rint64 delta);
    bool BeyondLastRecord(Rint64 pos, int side) const;

    int MergeOutput(RFile* base, RFile* b, RFile* c, RFile* output, Rint64* positions, Rint64 lengthBase,
                    Rint64 lengthB, Rint64 lengthC, bool takeC, int* conflicts);
    int MergeCompareRange(RFile* file1, RFile* file2, Rint64 position1, Rint64 length1, Rint64 position2,
                          Rint64 length2);
    int MergeInsertBytes(Rint64 position, Rint64 length, RFile* source, RFile* destination);
    int MergeInsertBytes(Rint64 position, Rint64 length, RFile* source, FILE* destination);

    TFormEdit* fDocuments[2] = {nullptr, nullptr};
    QString fFileName[2];
    RFile* fFiles[2] = {nullptr, nullptr};
    Rint64 fSize[2] = {0, 0};
    Rint64 fStart[2] = {0, 0};
    std::vector<RCompareRecord> fRecords;
    std::vector<int> fRowToRecord;
    std::vector<int> fRecordToRow;
    int fSortCount = -1;
    int fSortMode = 0;
    Rint64 fLookahead = 0;
    Rint64 fMinMatchLength = 0;
    Rint64 fQuickMatch = kQuickMatchOff;
    int fLookaheadReached = 0;
    int fIgnoreCase = 0;
    Rint64 fComparisons = 0;
    Rint64 fCancelChecks = 0;
    bool fProgressBySquares = false;
    int fMaxRecords = kDefaultMaxRecords;
    mutable QRecursiveMutex fLock;
    int fError = 0;
    Rint64 fBufferSize = 0;
    Rint64 fStepSize = 0; // what one synchronizing step may look at: look-ahead + quick match + 1, at least 16384
    Window fWindows[2];
    int fType = 0;
    std::unique_ptr<PathEntry[]> fPath;
    Rint64 fPathOffset = 0;
    RProgress* fProgress = nullptr;
};
