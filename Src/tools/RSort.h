#pragma once

#include "RTypes.h"
#include "TSortOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class RCharSet;
class RDocumentLink;
class RFile;
class RProgress;
class RSortChunk;
class RSortRecord;
class TFormEdit;

// One sort of the text lines or fixed-size records of a document range: keys are read and sorted in memory in
// chunks bounded by an estimate of their size, the chunks are merged into a scratch file, and the scratch file
// replaces the range as one undo step "Sort". Files of any size: with more than one chunk only the entries stay
// in memory and keys are read again while merging. Plain line sorts whose characters order as their bytes do go
// faster: one small entry per line over the chunk's bytes, each sorted chunk written out once and merged back
// through large reads.
//
// Threads: Sort runs on the caller's thread (a worker's, or the interpreter's) with that thread's progress. What it
// needs of the document window (range, selection, character set, the replacement itself) is done on the main
// thread through RMainThreadCall; while it runs the file refuses the user's edits. onSortFinished is emitted on the
// sorting thread; receivers on the main thread connect queued.
class RSort : public QObject
{
    Q_OBJECT

public:
    // A document window gives the range from its selection, its character set, tab width and linefeed, and takes
    // the result back with its cursor and selection; any other document is sorted as ASCII with "\n" linefeeds.
    RSort(RDocumentLink* document, const TSortOptions& options);
    ~RSort() override;

    // 0 on success, -1 when the job cannot run (lines without a line index, a record size that is no positive
    // number, a replacement the file refused), -90 when cancelled. start and size count only with fSortRange 2.
    // undoFlag 1 chains the replacement to what follows it.
    int Sort(Rint64 start, Rint64 size, int undoFlag);
    void Clear();

    // Line keys (no job state).
    static QString CutStringAtColumn(const QString& line, int column, int tabWidth);
    static QString FormDelimiter(int kind, const QString& custom);
    static QString ParseDelimiter(const QString& line, int kind, const QString& custom, int field, int quotes,
                                  QStringList* list);
    static QString RemoveQuotes(const QString& text);
    static double StringToNumber(const QString& text, bool* ok = nullptr);

    // For tests: the key bytes one chunk may hold (0 restores the default of 50000000).
    static void SetChunkEstimateLimit(Rint64 limit);
    // For tests: called on the sorting thread after each entry the merge writes; null removes it.
    static void SetMergeStepHook(void (*hook)());

signals:
    void onSortFinished(int kind, int result);

private:
    struct Context;
    struct LineChunk;
    struct LineRun;

    int Prepare(Rint64 start, Rint64 size);
    int Finish(int result);
    int ReadChunk(Rint64* next, Rint64 end);
    void ReadRecord(RSortRecord* entry, bool sequential);
    QString LineKey(RSortRecord* entry, const unsigned char* bytes, Rint64 length);
    const unsigned char* ReadAt(Rint64 position, Rint64 length, bool sequential);
    int CompareRecords(const RSortRecord* a, const RSortRecord* b) const;
    int CompareKeys(const RSortRecord* a, const RSortRecord* b) const;
    bool MergeSort(std::vector<std::unique_ptr<RSortRecord>>& entries);
    int WriteChunks(Rint64* deleted, int undoFlag);
    int WriteRecord(RSortRecord* entry, RFile* scratch, Rint64* writePosition, Rint64* deleted);
    int FlushOutput(RFile* scratch, Rint64* writePosition);
    bool Cancelled() const;
    void PartOfRange(Rint64* partStart, Rint64* partSize) const;
    // A scratch file as large as the part of the range the sorted lines replace; null when it cannot be made.
    std::unique_ptr<RFile> NewOutputScratch(Rint64* partStart, Rint64* partSize);
    int ReplaceRange(std::unique_ptr<RFile> scratch, Rint64 writePosition, Rint64 partStart, Rint64 partSize,
                     int undoFlag);

    // Plain line sorts whose keys order as their bytes do: compact entries over chunks held as bytes, sorted runs
    // in scratch files, one buffered merge.
    bool LinesCompareAsBytes();
    const unsigned char* Rank() const { return fRank.empty() ? nullptr : fRank.data(); }
    int SortLinesAsBytes(Rint64* deleted, int undoFlag);
    int ReadLineChunk(Rint64* next, Rint64 end, LineChunk* chunk);
    void SortLineChunk(LineChunk* chunk);
    int WriteLineRun(const LineChunk& chunk, LineRun* run);
    bool KeepLine(const unsigned char* key, Rint64 keyLength, bool isLong, Rint64* deleted);
    void BeginLine();
    int PutLineBytes(const unsigned char* bytes, Rint64 count, RFile* scratch, Rint64* writePosition);
    void EndLine(int linefeedWidth);
    bool MergeStep(Rint64 written);

    // Runs task on the main thread for a document window, at once for any other document.
    template <class Task> bool OnMainThread(Task&& task);

    RDocumentLink* fDocument;
    TFormEdit* fEdit; // fDocument when it is a document window, else null
    std::unique_ptr<TSortOptions> fOptions;
    std::vector<std::unique_ptr<RSortChunk>> fChunks;
    std::vector<unsigned char> fBuffer; // at least 8096 bytes, grown on demand
    std::vector<unsigned char> fWindow; // consecutive bytes read ahead while chunks are read
    Rint64 fWindowStart = -1;
    std::vector<unsigned char> fOutput; // bytes waiting for the scratch file
    Rint64 fRecordSize = 0;
    Rint64 fKeyOffset = 0;
    Rint64 fKeySize = 0;
    int fCompareKind = 0; // 0 string, 1 typed value, 2 double
    RProgress* fProgress = nullptr;
    std::unique_ptr<Context> fContext;
    std::unique_ptr<RSortRecord> fLastKept;
    bool fLastKeptLong = false;
    std::vector<unsigned char> fLastKey; // of the line kept last, with duplicate removal over bytes
    bool fHasLastKey = false;
    std::vector<unsigned char> fRank;       // each byte's place in its characters' order; empty: the byte itself
    bool fLinefeedPending = false;          // the line written last had no linefeed
    bool fRangeEndsWithoutLinefeed = false; // a line without linefeed was written
    int fLastLinefeedWidth = 0;             // of the line written last
};
