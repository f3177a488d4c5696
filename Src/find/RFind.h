#pragma once

#include "RColor.h"
#include "RFindOptions.h"
#include "RFindScanWindow.h"
#include "RTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class RFile;
class RFindRanges;
class RFindSink;
class RProgress;
class TFormEdit;
struct RProjectRecord;
struct re_pattern_buffer;
struct re_registers;
struct OnigMatchParamStruct;

// The search engine of the program: turns a typed value into search bytes (or a compiled regular expression),
// scans a document in windows of at least 64 KiB forwards or backwards with wrap-around, records hits in a results
// list or counts them, and replaces with undo.
//
// Threads: one thread uses an engine at a time (a find thread, a script or the main window). Bytes are read
// through RFile::ReadBytes, which takes the file's own lock; the results list locks itself. Nothing here touches a
// widget: hits and repaints go out as signals. AboutToDelete alone may come from the main thread during a run.
//
// Result codes: 0 found, 100 found after a wrap (or the selection is the only match and wrapping is on), 101/102
// Replace Next replaced (and found a next one / none), -1 not found, -88 read-only or locked, -89 size change
// refused, -90 cancelled, -91 only the selection matches and wrapping is off, -200 no bytes, -201 a wildcard
// pattern without fixed bytes, -203 result limit, -204 read failure (GetLastReadError), -205 the regular-expression
// library gave up (fRegexErrorText holds its message).
class RFind : public QObject
{
    Q_OBJECT
public:
    enum : int
    {
        kFound = 0,
        kFoundWrapped = 100,
        kReplacedFoundNext = 101,
        kReplacedLast = 102,
        kNotFound = -1,
        kLocked = -88,
        kSizeFixed = -89,
        kCancelled = -90,
        kOnlySelection = -91,
        kNoBytes = -200,
        kNoFixedBytes = -201,
        kNoFile = -202,
        kTooMany = -203,
        kReadError = -204,
        kRegexFailed = -205
    };
    // Find types: the index into gFindTypeId.
    enum : int
    {
        kTypeText = 0,
        kTypeHex = 1,
        kTypeAscii = 2,
        kTypeUnicode = 3,
        kTypeEbcdic = 4,
        kTypeFloat = 13,
        kTypeDouble = 14,
        kTypeName = 15,
        kTypeComment = 17,
        kNumFindTypes = 18
    };
    // Elements of a compiled wildcard pattern (first byte); a smaller first byte opens a literal run.
    enum : int
    {
        kWildStar = 255,
        kWildAny = 254,
        kWildHigh = 238,
        kWildLow = 222,
        kWildMaxRun = 208
    };
    // Elements of a compiled replacement.
    enum : int
    {
        kCapNumber = 255,
        kCapName = 254,
        kCaseUpper = 253,
        kCaseLower = 252,
        kCaseCapital = 251,
        kCaseEnd = 250,
        kCapMaxRun = 245
    };
    // Undo types given to a replacement's undo record.
    enum : int
    {
        kUndoReplaceInsert = 12,
        kUndoReplaceChange = 13,
        kUndoReplaceDelete = 14
    };
    // One star never spans more than this, whatever the options say: the buffer grows by the spans.
    static constexpr int kMaxStarSpan = 1048576;
    static const char* const gFindTypeId[kNumFindTypes];

    explicit RFind(QObject* parent = nullptr);
    ~RFind() override;

    // Preparing a run. data (dataLength bytes) replaces the value text when not null. Without a document the
    // file searched may be given as file (find in files). 0.
    int StartFind(TFormEdit* edit, const RFindOptions& options, const QString& value, const unsigned char* data,
                  int dataLength, int type, int byteOrder, int documentCharSet, Rint64 start, Rint64 size,
                  RFile* file = nullptr);
    int StartReplace(TFormEdit* edit, const RFindOptions& options, const QString& value, const unsigned char* data,
                     int dataLength, int type, const QString& replacement, const unsigned char* replaceData,
                     int replaceLength, int replaceType, int byteOrder, int documentCharSet, Rint64 start, Rint64 size,
                     RFile* file = nullptr);

    // direction 1 forwards, 0 backwards.
    int FindNext(int direction, Rint64& position, Rint64& size);
    int FindAll(RFindRanges* ranges, Rint64 startPosition);
    int Find(int direction, Rint64& position, Rint64 stopPosition, Rint64 rangeStart, Rint64 rangeSize, int& wrapped,
             int* matchLength, RFindRanges* ranges, RProgress* progress);
    int ReplaceNext(int direction, Rint64& position, Rint64& size);
    // The number of replacements, or a negative code when there was none.
    Rint64 ReplaceAll(RFindRanges* ranges, Rint64& position, Rint64& size, int keepResults, int* errorFlags);
    int ReplaceData(int undoMark, Rint64 position, Rint64& stopPosition, int direction, int matchLength, int& newLength,
                    RFindRanges* ranges, int* errorFlags);

    void CalculateSearchRange(Rint64 start, Rint64 size);
    void EnsureSearchRangeValid();
    int AreSearchStringsRequired(int forFiles) const;
    // Main thread, while a run may go on: -1 when edit is the document being searched.
    int AboutToDelete(TFormEdit* edit);
    int UpdateFindRanges(RFindRanges* ranges, Rint64 start, Rint64 size, int direction, int wrapped,
                         QString* text = nullptr);

    // Types and conversion.
    static int ParseType(const QString& value, QString* plainValue, int allowSuffix);
    static int ConvertFindType(int valueType);
    static int IsFindTypeText(int type);
    static int IsFindTypeTextOrHex(int type);
    static int CalculateFindCharSet(int documentCharSet, int type);
    static int CheckStartsOrEndsWithChar(const QString& value, int type);
    int CalculateFindBytes(int type, const QString& value, const unsigned char* data, int dataLength, int byteOrder,
                           int documentCharSet);
    int CalculateReplaceBytes(int type, const QString& value, const unsigned char* data, int dataLength, int byteOrder,
                              int documentCharSet);
    QString FindValueToHexBytes(const QString& value, int type, int byteOrder, int documentCharSet,
                                const RFindOptions& options, int* error);
    QString ReplaceValueToHexBytes(const QString& value, int type, int byteOrder, int documentCharSet,
                                   const RFindOptions& options, int* error);
    QString ConvertWildcardHexBytesToStr() const;
    QString ConvertRegExCaptureHexBytesToStr(const unsigned char* replacement, int length) const;
    static int HasRegExCaptureGroup(const QString& replacement);

    // Find in files (RFindInFiles.cpp). Places other than a folder: "All Open Files" and "Current Project".
    struct FileCounters
    {
        int files = 0;
        int matched = 0;
        int loop = 0;
        Rint64 bytes = 0;
    };
    // Error flags of a run: the result limit was reached inside a replacement.
    enum : int
    {
        kErrorLimitInReplace = 1
    };
    // The counting pass gives up after this long and the search runs with an open total.
    static constexpr Rint64 kMaxCountingTime = 3000;
    static constexpr Rint64 kFileNameInterval = 250;
    static constexpr int kCountingTimeout = -87;
    static int GetNumSpecialFindPlaces();
    static QString GetSpecialFindPlace(int index);
    static int IsSpecialFindPlace(const QString& text);
    static int FindSpecialFindPlace(const QString& text);
    // 0 with hits, -1 without, -90 cancelled, -202 no file to search, -203 at the result limit (the hits so far
    // stay), or another negative code of the counting pass. Prepared by StartFind or StartReplace without a
    // document; the options' fAllOpenFiles and fCurrentProject pick the place instead of directory.
    int FindInFiles(RFindRanges* results, const QString& directory, const QString& masks, int replace);
    int ScanDirectories(RFindRanges* results, int search, const QString& directory, const QString& masks,
                        int subdirectories, FileCounters& counters, Rint64 startTime, int* errorFlags,
                        RProgress* progress, const RProjectRecord* folder);
    int ProcessFile(const QString& path, RFile* scratch, RFindRanges* results, int search, FileCounters& counters,
                    int* errorFlags, RProgress* progress);
    int ScanFile(RFindRanges* results, RFile* file, int isOpen, int* errorFlags, RProgress* progress);
    void ReadAllFindResults(RFile* file, RFindRanges* results);
    void ShowFindInFilesFilename(int fileCount, int force);
    // Milliseconds, monotonic; tests inject a clock for the counting and file-name limits.
    void SetClock(std::function<Rint64()> clock) { fClock = std::move(clock); }
    // The name of a quick save's temporary file for a file of that size; empty when none can be had. Defaults to
    // the configuration's; tests inject one.
    void SetTempFileName(std::function<QString(const QString& path, Rint64 size)> name)
    {
        fTempFileName = std::move(name);
    }
    // Find in files reports the file being searched (1, the default).
    void SetShowFileNames(int show) { fShowFileNames = show; }
    // Find in files reads each hit's line right after its file; callers that want positions only turn it off.
    void SetReadHitValues(int read) { fReadHitValues = read; }
    // 1 reads through the block cache; StartFind sets it from the file, callers may turn it off afterwards.
    void SetUseBlockCache(int use) { fUseBlockCache = use; }

    RFile* GetFile() const { return fFile; }

    // The last values, shown again by the find bar.
    QString GetLastFindText() const { return fFindText; }
    QString GetLastReplaceText() const { return fReplaceText; }
    int GetLastFindType() const { return fFindType; }
    int GetLastReplaceType() const { return fReplaceType; }
    // 1 once a search (a replacement) was prepared: Find Next has something to repeat.
    int IsFindExecuted() const { return fFindExecuted; }
    int IsReplaceExecuted() const { return fReplaceExecuted; }
    // A search of text of that type counts as prepared, as after StartFind.
    void SetLastFind(const QString& text, int type);
    // The search range of the prepared run; ClampSearchRange ends it at dataSize.
    Rint64 GetRangeStart() const { return fRangeStart; }
    Rint64 GetRangeSize() const { return fRangeSize; }
    void ClampSearchRange(Rint64 dataSize);
    int GetByteOrder() const { return fByteOrder; }
    int GetCharSet() const { return fCharSet; }
    // The prepared search bytes (fFindLength of them; a compiled pattern in wildcard mode), their other case form,
    // and the replacement's bytes.
    QByteArray GetFindBytes() const { return Bytes(fFindBytes, fFindLength); }
    QByteArray GetFindBytesOther() const { return Bytes(fFindBytesOther, fFindLength); }
    int GetFindLength() const { return fFindLength; }
    QByteArray GetReplaceBytes() const { return Bytes(fReplaceBytes, fReplaceLength); }
    int GetReplaceLength() const { return fReplaceLength; }
    // A wildcard pattern's span before its first fixed byte and between its fixed runs.
    Rint64 GetLeadingSpan() const { return fLeadingSpan; }
    Rint64 GetInnerSpan() const { return fInnerSpan; }
    // 1 when the value is a regular expression; 1 when its compilation failed; the message of the last failure
    // (compilation or scan).
    int GetRegexMode() const { return fRegexMode; }
    int GetRegexError() const { return fRegexError; }
    QString GetRegexErrorText() const { return fRegexErrorText; }
    // Another engine (a find thread's) was prepared for this one's commands: its values become the last ones, and
    // later Find Next commands know a search (and with replace a replacement) ran.
    void TakeLastValues(const RFind& prepared, bool replace);
    // Where the last read failure was (kReadError), -1 when none.
    Rint64 GetLastReadError() const { return fLastReadError; }
    // The capture group of the last replacement that its expression lacks, empty when none.
    QString GetInvalidCapture() const { return fInvalidCapture; }
    // Progress reports of a run on a worker thread reach the main window across threads.
    void SetProgressAcrossThreads(int across) { fProgressAcrossThreads = across; }

    // Matchers (one window each; offsets as the scan driver gives them).
    void BuildSkipTable(int direction);
    static int MatchFloat(const unsigned char* data, const unsigned char* value, int length, double tolerance,
                          int byteOrder);
    static int CheckWholeWord(int flags, int length, int p, const unsigned char* buffer, int bufferLength, int charSet,
                              int byteOrder);

    void AllocateFindBuffer(Rint64 size);
    void FreeFindBuf();
    void AllocateFindArray(int size);
    void AllocateReplaceArray(int size, int keep);
    void AllocateReplaceExpandedArray(int size, int keep);

    // The stored options record: callers fill it before StartFind / StartReplace and the find bar reads it back.
    RFindOptions fFindOptions{1};

signals:
    void FindRangesUpdated(TFormEdit* edit, RFindRanges* ranges, Rint64 start, Rint64 size);
    void ShowSearchingFile(int filecount, const QString& filename);
    void ShowSavingFile(const QString& filename);
    void ShowSavingFileError(const QString& filename, int error);

private:
    // One window as a matcher sees it: candidate offsets from first towards last in direction (1 or -1) over the
    // readSize bytes of the window at file position, behind leading margin bytes and before trailing ones. A matcher
    // that stops at a hit leaves its length, and a regular expression the bytes it ruled out past the window.
    struct MatchWindow
    {
        int first = 0;
        int last = 0;
        int direction = 1;
        int readSize = 0;
        int leading = 0;
        int trailing = 0;
        Rint64 position = 0;
        int caseInsensitive = 0;
        int wholeWordFlags = 0;
        int length = 0;
        int overshoot = 0;

        // Buffer offsets of the first candidate and of the end, past the leading margin.
        int Begin() const { return first + leading; }
        int End() const { return last + leading; }
        // The bytes read, margins included.
        int BufferLength() const { return leading + readSize + trailing; }
        // The file position of the hit at buffer offset p.
        Rint64 HitPosition(int p) const { return position + p - leading; }
    };
    // Whether length bytes at buffer offset p pass the window's whole-word flags.
    int IsWholeWordAt(const MatchWindow& window, int p, int length) const
    {
        return !window.wholeWordFlags || CheckWholeWord(window.wholeWordFlags, length, p, fBuffer.data(),
                                                        window.BufferLength(), fCharSet, fByteOrder);
    }
    int CharWidth() const { return fCharSet == 4 ? 2 : 1; }
    int IsCaseInsensitive() const;
    int ValueToHex(int isFind, int method, const QString& value, int type, std::vector<unsigned char>& out,
                   std::vector<unsigned char>* otherOut, int* length, int byteOrder, int documentCharSet, int keepCase);
    int ValueToHexSimple(const QString& value, int type, std::vector<unsigned char>& out,
                         std::vector<unsigned char>* otherOut, int* length, int byteOrder, int documentCharSet,
                         int escapes, int keepCase);
    int ValueToHexWildcards(const QString& value, int type, std::vector<unsigned char>& out, int* length, int byteOrder,
                            int documentCharSet);
    int ValueToHexRegEx(const QString& value, int type, std::vector<unsigned char>& out, int* length, int byteOrder,
                        int documentCharSet);
    int ValueToHexRegExCapture(const QString& replacement, int type, std::vector<unsigned char>& out, int* length,
                               int byteOrder, int documentCharSet);
    void PadReplacement();

    Rint64 ReadExpanded(const RFindScanWindow& window, const RFindScanWindow::Frame& frame, int wholeWord, int* leading,
                        int* trailing);
    // The matchers, one signature (see RFindSink.h to add one): the window offset of the hit the sink stopped at,
    // -1 when the window holds no such hit, or kTooMany / kRegexFailed.
    int FindNormal(MatchWindow& window, RFindSink& sink);
    int FindChar(MatchWindow& window, RFindSink& sink);
    int FindWildcards(MatchWindow& window, RFindSink& sink);
    int FindFloat(MatchWindow& window, RFindSink& sink);
    int FindRegEx(MatchWindow& window, RFindSink& sink);
    int CompareNoCase(int length, const unsigned char* pattern, const unsigned char* data) const;
    void BuildReplacementFromCaptureGroups(const unsigned char* window, re_registers* region);
    void ChangeReplacementCaptureGroupCase(int from, int mode);
    void FreeRegex();
    void TakeFindColor();

    Rint64 Now() const;
    int WalkOpenFiles(RFindRanges* results, int search, FileCounters& counters, int* errorFlags, RProgress* progress);
    int WalkProject(RFindRanges* results, int search, const QString& masks, FileCounters& counters, Rint64 startTime,
                    int* errorFlags, RProgress* progress, const RProjectRecord* folder);
    // A file of the project that could not be searched: one record without hits that says why.
    void AddUnsearchedFile(RFindRanges* results, const QString& path, int reason);
    int WalkFolder(RFindRanges* results, int search, const QString& directory, const QString& masks, int subdirectories,
                   FileCounters& counters, Rint64 startTime, int* errorFlags, RProgress* progress);
    int SaveReplacedFile(const QString& path, RFile* file, RProgress* progress);

    static QByteArray Bytes(const std::vector<unsigned char>& bytes, int length)
    {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), length);
    }

    std::function<Rint64()> fClock;
    std::function<QString(const QString& path, Rint64 size)> fTempFileName;

    int fByteOrder = 0;
    int fCharSet = -1;
    int fUseBlockCache = 1;
    int fShowFileNames = 1;
    int fReadHitValues = 1;

    int fRegexMode = 0;
    int fRegexError = 0;
    QString fRegexErrorText;

    Rint64 fLeadingSpan = 0;
    Rint64 fInnerSpan = 0;

    std::vector<unsigned char> fFindBytes;
    std::vector<unsigned char> fFindBytesOther;
    int fFindLength = 0;
    std::vector<unsigned char> fReplaceBytes;
    int fReplaceLength = 0;

    int fFindExecuted = 0;
    int fReplaceExecuted = 0;
    Rint64 fRangeStart = 0;
    Rint64 fRangeSize = 0;
    int fFindType = -1;
    int fReplaceType = -1;
    QString fFindText;
    QString fReplaceText;

    // The prepared search and the scan's working state: set by StartFind / StartReplace, used by the scan.
    double fToleranceValue = 0;
    int fActivity = 0; // 0 find, 1 replace all, 2 find in files, 3 replace in files
    RTextColor fFindColor{-1, 0xffe0e0};
    int fRegexCharWidth = 1;
    int fRegexMatchMargin = 1024;
    int fLookBehindLength = 0;
    int fRegexHasCaret = 0;
    int fRegexHasDollar = 0;
    int fCaptureReplace = 0;
    int fWildcardMode = 0;
    int fMaxWildcardSpan = 24;
    int fFirstFixedIndex = -1;
    int fPatternLength = 0;
    int fFixedByteCount = 0;
    int fWholeWordFlags = 0;
    std::vector<unsigned char> fExpandedReplace;
    int fExpandedLength = 0;
    int fWrapped = 0;
    int fWindowSize = 0x10000;
    int fProgressAcrossThreads = 0;
    QString fInvalidCapture;
    Rint64 fLastReadError = -1;
    std::vector<unsigned char> fBuffer;
    Rint64 fBufferSize = 0;
    Rint64 fLastFileNameTime = 0;
    int fFilesSeen = 0;
    // Folders (device, inode) entered by the current pass: a link back up the tree is walked once.
    std::set<std::pair<Ruint64, Ruint64>> fVisitedFolders;
    // Why ProcessFile last passed a file by: 0 it did not, else a kNotSearched code of RFindRecord.
    int fSkipReason = 0;
    // The searching pass found the fallback folder without journals; the next ProcessFile's file lies in a folder
    // without leftovers of a save and is no link, so opening it need not look for them.
    bool fFallbackClean = false;
    bool fFileClean = false;
    // Files of the project the searching pass could not search, each listed once per run.
    std::set<QString> fUnsearchedFiles;
    Rint64 fLastUpdateTime = 0;
    RFile* fFile = nullptr;
    TFormEdit* fEdit = nullptr;
    TFormEdit* volatile fClosingEdit = nullptr;
    re_pattern_buffer* fRegex = nullptr;
    OnigMatchParamStruct* fMatchParam = nullptr;
    // The match registers, made with the expression and reused by every window and hit.
    re_registers* fRegion = nullptr;
    int fFindArraySize = 0;
    int fSkipTable[256] = {};
    int fSkipTableDirty = 1;
    int fSkipTableDirection = 1;
    int fHitCounter = 0;
    Rint64 fPendingStart = 0;
    Rint64 fPendingSize = 0;
    // The regular-expression library's failure of the current scan, 0 when none.
    int fRegexSearchError = 0;
    // Star state of the wildcard matcher, one entry per pattern element; sized once per pattern.
    std::vector<int> fStarData, fStarIndex, fStarSpan;
};
