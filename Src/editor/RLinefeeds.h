#pragma once

#include "RLineBlock.h"
#include "RTypes.h"

#include <QRecursiveMutex>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QByteArray;
class REditZyq;
class RFile;
class RProgress;
class RRowLayout;

// The line index of one document in text mode: where every line starts, which linefeed ends it, and per line a
// few flags and a 16-bit highlighting state. Lines live in blocks of 128, 256 or 1024 lines, one 64-bit word per
// line; for files over 20 MiB a block's words are read only when it is touched and at most 1000 blocks keep
// them. Edits are followed in place (InsertBytes, DeleteBytes, ChangeBytes) after the file holds the new bytes.
//
// Threads: the main thread builds and edits the index; the syntax threads read it. Every public query and edit
// takes the file's byte lock and then fLock, in that order, and releases both on every path; even a query may
// load or evict block words. The Get/SetLine*Rule, *FlagsAndRule and *LineType accessors take no lock: their
// callers hold both. Blocks, counts, hint, cache ring and the scan buffer are guarded by fLock.
class RLinefeeds
{
public:
    // The words of lines: bits 0-39 offset from the block's base, 40-43 flags, 44-47 linefeed kind, 48-63 the
    // highlighting state after the line.
    enum
    {
        kFlagRuleValid = 1,    // highlighting state valid (set by the syntax highlighting)
        kFlagSubLinesDone = 2, // sub-lines computed for the block's wrap width
    };
    static Rint64 ExtractOffset(Ruint64 word) { return Rint64(word & 0xFFFFFFFFFFull); }
    static int ExtractFlags(Ruint64 word) { return int((word >> 40) & 0xF); }
    static int ExtractType(Ruint64 word) { return int((word >> 44) & 0xF); }
    static int ExtractRule(Ruint64 word) { return int((word >> 48) & 0xFFFF); }
    static Ruint64 SetOffset(Ruint64 word, Rint64 offset)
    {
        return (word & ~0xFFFFFFFFFFull) | (Ruint64(offset) & 0xFFFFFFFFFFull);
    }
    static Ruint64 SetFlags(Ruint64 word, int flags) { return (word & ~(0xFull << 40)) | (Ruint64(flags & 0xF) << 40); }
    static Ruint64 SetType(Ruint64 word, int kind) { return (word & ~(0xFull << 44)) | (Ruint64(kind & 0xF) << 44); }
    static Ruint64 SetRule(Ruint64 word, int rule)
    {
        return (word & ~(0xFFFFull << 48)) | (Ruint64(rule & 0xFFFF) << 48);
    }
    static Ruint64 ToggleFlag(Ruint64 word, int flags, int on)
    {
        const Ruint64 bits = Ruint64(flags & 0xF) << 40;
        return on ? (word | bits) : (word & ~bits);
    }
    static Ruint64 MakeWord(Rint64 offset, int kind) { return SetType(SetOffset(0, offset), kind); }

    // Byte widths of the kinds 0 to 13.
    static const unsigned char gLinefeedWidths[14];
    static constexpr Rint64 kCountingModeSize = 0x1400000; // scans above this keep no block words
    static constexpr Rint64 kProgressSize = 0x400000;
    static constexpr int kMaxCachedBlocks = 1000;
    static constexpr int kPieceSize = 4096;
    static constexpr int kCountingPieceSize = 0x20000; // pieces of a counting-mode full scan, in a buffer of its own

    // Main thread. The character set decides the linefeed group and the code unit size.
    RLinefeeds(RFile* file, int charSetID, int bigEndian, int preferredKind);
    ~RLinefeeds();
    RLinefeeds(const RLinefeeds&) = delete;
    RLinefeeds& operator=(const RLinefeeds&) = delete;

    // Full scan (block -1, start 0, the file size), partial rescan after an edit (block -1, another size) or the
    // loading of one block's words (a block index). 1 lines added, 0 none, -9 a full scan cancelled (the index
    // is cleared), -1 no line holds a partial rescan's start.
    int ScanForLinefeeds(Rint64 start, Rint64 size, int block);
    // Main thread. A full scan of a file of at least minimumSize bytes whose first piece is scanned here and the
    // rest on a thread of its own (smaller files are scanned at once): until it ends, the index holds the lines
    // found so far and one last line, of kind 0, over the bytes not yet scanned, so that every query answers for
    // every byte. linesAdded runs on the scan's thread after each batch of lines and once more at the end (then
    // IsScanning is false). An edit, a rescan or Clear stops the scan first; an edit then starts it again.
    static constexpr Rint64 kBackgroundScanSize = 0x400000;
    void ScanInBackground(std::function<void()> linesAdded, Rint64 minimumSize = kBackgroundScanSize);
    bool IsScanning() const { return fScanning.load(); }
    void WaitForScan();
    // Waits for the scan when position lies in the last line while it stands for the bytes not yet scanned: for a
    // caller that reads or writes out lines, which must be the file's own there. An edit starts the scan over, so a
    // caller that edits several lines waits for the whole scan instead.
    void WaitForLinesThrough(Rint64 position);
    // For tests: the background scan waits before the piece that starts at or past position until told -1, whether
    // it waits there now, and whether a caller waits in WaitForScan.
    void HoldScanAt(Rint64 position);
    bool IsHeld() const { return fHeld.load(); }
    bool IsWaitedFor() const { return fWaiters.load() > 0; }
    // Any thread: how many times the background count changed the lines (each batch, each start over). Rows laid
    // out at another count may name rows that are gone: the line over the bytes not yet counted had thousands.
    Ruint64 GetCountVersion() const { return fCountVersion.load(); }
    // Runs ask with both locks held, so that no batch of the count lands in it: for a caller whose several
    // questions (the rows of one screen) must fit together.
    template <typename Ask> void RunBetweenBatches(Ask&& ask)
    {
        Locker lock(this, Locker::kKeepTail);
        ask();
    }
    // 1 when it rescanned: a change of group, or of byte order for a wide set, or a first scan.
    int SetCharSet(int charSetID, int bigEndian);
    void Clear();

    Rint64 GetNumLines();
    int IsLongTextFile();
    Rint64 GetLineAddress(Rint64 line);
    Rint64 GetLineNumber(Rint64 position);
    Rint64 GetLineStart(Rint64 position);
    int IsBeginningOfLine(Rint64 position);
    Rint64 GetLineWidth(Rint64 line, int* linefeedWidth);
    Rint64 GetLineWidthFromStart(Rint64 position, int* linefeedWidth);
    int GetEndOfLine(Rint64 position, Rint64* linefeedStart, int* linefeedWidth);
    int GetLineFlags(Rint64 line);
    void SetLineFlags(Rint64 line, int flags);
    void GetLineFlagsAndRule(Rint64 line, int* flags, int* rule);
    void SetLineFlagsAndRule(Rint64 line, int flags, int rule);
    // The same under both locks, for a caller that holds neither; false for a missing line.
    bool ReadLineFlagsAndRule(Rint64 line, int* flags, int* rule);
    void WriteLineFlagsAndRule(Rint64 line, int flags, int rule);
    int GetLineRule(Rint64 line);
    void SetLineRule(Rint64 line, int rule);
    int GetLineType(Rint64 line);
    void SetLineType(Rint64 line, int kind);
    // The line's bytes without its linefeed into the caller's buffer, which is replaced by one of exactly the
    // length when too small. 0, or -1 for a missing line or a failed read.
    int ReadLine(Rint64 line, Rint64* start, Rint64* length, unsigned char** buffer, Rint64* bufferSize,
                 int* linefeedWidth);
    // At most byteLimit bytes of the line (all for 0 or less), decoded with the character set.
    int ReadLine(Rint64 line, QString* text, int charSetID, Rint64 byteLimit);
    // The character set the index was built for.
    int GetCharSetID() const { return fCharSetID; }
    // 0, or -1 / -2 / -3 for a broken first line, word count or line total.
    int CheckBlocks();

    static int GetLinefeedGroupSize(int group);
    static QString GetLinefeedName(int group, int index, int* kind);
    static int FindLinefeedId(int group, const QString& name);
    // Forward to the one kind table of the data layer. A kind above 13 leaves count unchanged.
    static void GetLinefeedBytesToInsert(int kind, int bigEndian, unsigned char* bytes, int* count);
    static int IsLinefeed(int charSetID, int unit, int nextUnit);
    int ChooseDefaultLinefeeds();
    int GetLinefeedTypeOrDefault();
    void GetLinefeedBytesToInsert(unsigned char* bytes, int* count);

    // Edit tracking, after the file already holds the new bytes. Each takes both locks for its whole run.
    int InsertBytes(Rint64 position, Rint64 count);
    int DeleteBytes(Rint64 position, Rint64 count);
    int ChangeBytes(Rint64 start, Rint64 size);

    // Word wrap and display rows (sub-lines are computed lazily per line and kept per block with their width).
    void SetWordWrap(int on);
    void SetWrapWidth(int width);
    void SetWrapOnLetters(int on);
    void SetMeasuringEditor(REditZyq* editor);
    // The layout whose break search measures the rows (the measuring editor's, or a test's).
    void SetMeasuringLayout(RRowLayout* layout);
    void InvalidateWordWrap();
    void InvalidateWraps();
    int GetSubLineCount(Rint64 line);
    Rint64 GetSubLineAddress(Rint64 line, int subline);
    Rint64 GetSubLineWidth(Rint64 line, int subline, int* linefeedWidth);
    int GetSubLineNumber(Rint64 position, Rint64* line, int* subline);
    // Main thread; -1 when the user cancels the layout.
    Rint64 GetNumRows(int showProgress);
    Rint64 LineToRow(Rint64 line, int subline);
    int RowToLine(Rint64 row, Rint64* line, int* subline);
    // Main thread; 0 done, -90 cancelled, -1 no blocks.
    int EnsureBlockSubLinesCalculated(int firstBlock, int count, int showProgress);
    int AutoDetectWordWrap();
    // How many times a line's sub-lines were computed, for tests and benchmarks.
    Rint64 GetSubLineCalculations() const { return fSubLineCalculations; }
    int GetWrapWidth() const { return fWrapWidth; }

    void SetMaxLineLength(int length);
    int GetMaxLineLength() const { return fMaxLineLength; }
    int GetLinefeedGroup() const { return fLinefeedGroup; }
    int GetFoundType();
    int GetLinesPerBlock() const { return fLinesPerBlock; }
    int GetPreferredType() const { return fPreferredType; }
    void SetPreferredType(int kind) { fPreferredType = kind; }
    Rint64 GetLongestLineSpan();
    Rint64 GetLongestLineNumber();
    // For tests and diagnostics: blocks, how many keep words, and whether a block is loaded. Locks.
    int GetBlockCount();
    int GetCachedBlockCount();
    int IsBlockLoaded(int block);
    Rint64 GetBlockFirstLine(int block);
    QRecursiveMutex* GetLock() { return &fLock; }
    // Bytes the index itself holds: blocks, loaded words, sub-line lists, scan buffer.
    Rint64 GetMemoryUsage();

private:
    // File lock first, then the index lock; released in reverse order. Settles the tail unless told to keep it.
    class Locker
    {
    public:
        enum Tail
        {
            kSettleTail,
            kKeepTail,
        };
        explicit Locker(RLinefeeds* index, Tail tail = kSettleTail);
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        RLinefeeds* fIndex;
    };

    int FullScan();
    // The background scan: its thread's loop, one piece, the lines of a batch added under both locks (the last
    // line, over the bytes not yet scanned, taken off and put back after them), and the stop of Clear and the
    // destructor (true when a scan was running; never called holding fLock, which the scan's thread needs).
    enum
    {
        kScanGoesOn,
        kScanDone,
        kScanStartedOver,
    };
    Rint64 ScanPiece(Rint64 position, Rint64& lineStart, std::vector<std::pair<Rint64, int>>& found);
    // A batch made ready off the locks, so that adding it holds them for the blocks, not for every line: the lines
    // (start, kind) that fill the last block as it stood when the batch was made (room free lines of blocks of
    // perBlock), and the blocks after it, words kept as the scan keeps them.
    struct ScanRoom
    {
        int perBlock = 0;
        int free = 0;
    };
    struct ScannedBatch
    {
        ScanRoom room;
        std::vector<std::pair<Rint64, int>> fill;
        std::vector<std::unique_ptr<RLineBlock>> blocks;
        Rint64 lines = 0;
        int firstKind = 0;
        Rint64 longestSpan = -1;
        Rint64 longestLine = 0; // within the batch
        Rint64 end = 0;         // the start of the line after the batch
    };
    void BackgroundScan(Rint64 position, Rint64 lineStart, ScanRoom room);
    ScanRoom CurrentScanRoom() const;
    ScannedBatch PrepareBatch(const std::vector<std::pair<Rint64, int>>& found, Rint64 lineStart, ScanRoom room) const;
    // The batch made of found from lineStart on; next gets the room for the next one.
    int AddScannedLines(const std::vector<std::pair<Rint64, int>>& found, Rint64 lineStart, ScannedBatch& batch,
                        Rint64 position, ScanRoom* next);
    void AddScannedLine(Rint64& lineStart, Rint64 last, int kind);
    // The last block is full: in a counting scan its words come back from the file when someone touches it.
    void ReleaseFullLastBlock();
    bool StopScan();
    // An edit while the scan runs: the index becomes one line over the whole file, and the scan starts over.
    bool StartOverIfScanning();
    void StartOverLocked();
    int PartialScan(Rint64 start, Rint64 size);
    int ScanBlock(int block);
    // Scans [start, start + size) in pieces, calling add(last byte of the linefeed, kind) per linefeed, which
    // moves lineStart past it, and afterPiece(advance) after each piece; -9 when afterPiece returns false, else 0.
    template <typename Add, typename AfterPiece>
    int ScanPieces(Rint64 start, Rint64 size, Rint64& lineStart, unsigned char* buffer, Rint64 pieceSize, int useCache,
                   Add&& add, AfterPiece&& afterPiece);
    void AddLineInsert(Rint64& lineStart, Rint64 last, int kind, int& index, int& block, bool counting);
    RLineBlock* NewBlockAfter(int block, Rint64 base, bool withWords);
    RLineBlock* FindLine(Rint64 line, int* block, int* index, bool* loaded);
    RLineBlock* FindLineByAddress(Rint64 position, int* block, int* index, bool* loaded);
    bool AccessBlock(int block);
    Rint64 CalculateBlockSize(int block) const;
    Rint64 GetLineWidth(int block, int index, int* linefeedWidth) const;
    void DropLines(RLineBlock* b, int from, int n);
    void Release(RLineBlock* b);
    void RemoveFromCache(RLineBlock* b);
    void UpdateCache();
    void SetLinesPerBlock(Rint64 fileSize);
    void StartIndex(Rint64 fileSize);
    void RecountFirstLines(int fromBlock);
    void ShiftOffsets(RLineBlock* block, int from, Rint64 delta);
    // The tail: blocks from fTailFrom on owe one shift of base and first line, which the edits before them
    // gather instead of walking every later block each time. Line lookups and edits keep it (they settle when
    // they reach into it); everything else settles it first.
    bool HasTail() const { return fTailFrom != kNoTail; }
    void Settle();
    void MoveTail(int fromBlock);
    void ShiftTail(int fromBlock, Rint64 delta);
    Rint64 BlockBase(int block) const;
    int RemoveLines(Rint64 start, Rint64 size, int shift, Rint64* rescanStart, Rint64* rescanSize);
    int CheckCombiningLinefeeds(Rint64 start, Rint64* count);
    int ReadUnit(Rint64 position, Rint64 fileSize);
    int CalculateSubLines(RLineBlock* block, int index, int blockIndex);
    void EnsureSubLinesCalculated(RLineBlock* block, int index, int blockIndex);
    void SetBlockWrapWidth(RLineBlock* block, int width);
    void CreateSubLinesForBlock(RLineBlock* block);
    int FindSublineByAddress(Rint64 position, RLineBlock* block, int index, int blockIndex);
    // The last line of an index still being scanned stands for the bytes not yet scanned, not for a long line.
    bool IsUnscannedLine(const RLineBlock* block, int index) const;
    // Without word wrap that line's rows are cuts every fMaxLineLength bytes, answered from its width: a list of
    // them would run to one entry per 8 KB of the rest of the file, made anew for every batch of scanned lines.
    bool IsCutArithmetically(const RLineBlock* block, int index) const;
    int CutRowCount(int blockIndex, int index) const;
    int GetEffectiveWrapWidth() const { return fWordWrap ? fWrapWidth : 0; }
    bool CanCalculateSubLines() const { return !fWordWrap || (fWrapWidth > 0 && fMeasuringLayout); }

    Rint64 fNumLines = -1;
    Rint64 fExtraRows = 0;
    int fCharSetID = 0;
    int fUnitSize = 1;
    int fBigEndian = 0;
    RFile* fFile;
    std::vector<std::unique_ptr<RLineBlock>> fBlocks; // empty before the first scan
    int fHint = -1;
    int fFoundType = 0;
    int fLinefeedGroup = 0;
    int fPreferredType = 0;
    Rint64 fLongestSpan = -1;
    Rint64 fLongestLine = -1;
    int fMaxLineLength = 8096;

public:
    // Word wrap (computed by the wrap code of the editor); declared here because the blocks carry its results.
    int fWordWrap = 0;
    int fWrapWidth = 0;
    int fWrapOnLetters = 0;
    RRowLayout* fMeasuringLayout = nullptr;
    int fCompleteBlocks = 0;
    int fLongLineWarningShown = 0;
    Rint64 fSubLineCalculations = 0;

private:
    int fLinesPerBlock = 128;
    int fPendingKind = 0; // kind the next inserted line inherits, for blocks kept without words
    RLineBlock* fCacheHead = nullptr;
    int fCachedBlocks = 0;
    static constexpr int kNoTail = 0x7FFFFFFF;
    int fTailFrom = kNoTail;
    Rint64 fTailBase = 0;
    Rint64 fTailLines = 0;
    std::unique_ptr<unsigned char[]> fScanBuffer; // kPieceSize + 3, made on first use
    QRecursiveMutex fLock;

    // The background scan. fScanThread, fScanNotify and fScanMinimum belong to the main thread; the scan's
    // thread reads fScanBuffer2 and fScanEnd alone, and changes the index only under both locks.
    std::thread fScanThread;
    std::atomic<bool> fScanning{false};
    std::atomic<int> fWaiters{0};
    std::atomic<bool> fHeld{false};
    std::atomic<bool> fStopScan{false};
    std::atomic<Ruint64> fCountVersion{0}; // written under fLock
    std::function<void()> fScanNotify;
    Rint64 fScanMinimum = kBackgroundScanSize;
    std::atomic<Rint64> fScanEnd{0};               // the file size the scan runs to (written under fLock)
    Rint64 fScanLongestSpan = -1;                  // the longest line found so far (guarded by fLock)
    Rint64 fScanLongestLine = -1;                  // (guarded by fLock)
    bool fScanStartOver = false;                   // an edit reset the index (guarded by fLock)
    std::unique_ptr<unsigned char[]> fScanBuffer2; // kCountingPieceSize + 3
    std::mutex fHoldMutex;
    std::condition_variable fHoldChanged;
    Rint64 fHoldAt = -1; // guarded by fHoldMutex
};
