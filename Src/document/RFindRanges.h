#pragma once

#include "RColor.h"
#include "RFindRecord.h"
#include "RTypes.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

class RFile;
class RLinefeeds;
class TFormEdit;

// The results of a search: one record per searched file with its hits, a counting mode that stores nothing, the
// flat row index the result panels show (one header row per record, then its hit rows while it is open), the
// encoded values of the hits and the captions.
//
// Threads: the find thread adds records and hits while the main thread paints. fLock (recursive) guards the record
// list and the row index; every member that touches either takes it, so a row read while a search fills the list
// sees a whole index, and a row made stale by the fill bounds its look-ups against the record and hit lists
// (reading nothing, and giving -1, 0 or empty, when it names no hit). Each hit list has its own lock as well. The
// plain flags (fReplaceResults, fTextMode, ...) are set by the main thread before a search starts.
class RFindRanges
{
public:
    // Kind characters of an encoded value's segments.
    enum : int
    {
        kSegmentLineNumber = 0x2000,
        kSegmentPlain = 0x4000,
        kSegmentFound = 0x8000
    };
    // A segment's length character is its length plus this; longer texts take several segments.
    static constexpr int kLengthBias = 21;
    static constexpr int kMaxSegmentLength = 0xFFFF - 1 - kLengthBias;
    // Find and replace texts of this many characters or more are cut and end in "...".
    static constexpr int kMaxStoredText = 8196;
    // A context read never reads more bytes than this.
    static constexpr int kMaxContextBytes = 5000;

    RFindRanges();
    ~RFindRanges();
    RFindRanges(const RFindRanges&) = delete;
    RFindRanges& operator=(const RFindRanges&) = delete;

    // Records and hits. 0, or -1 where said.
    int AddFindRecord(int index, const QString& fileName, const QString& findText, Rint64 fileSize, int valueEncoded,
                      const QString& replaceText, int fileWasOpen, int charSet, int byteOrder, int findType);
    // -1 for an index past the last record.
    int DeleteFindRecord(int index);
    void Clear();
    // -1 when there is no current record. value may be null (no value yet).
    int AddRange(Rint64 start, Rint64 size, const RTextColor& color, const QString* value = nullptr, int index = -1);
    Rint64 GetCurNumRanges();
    Rint64 GetTotalFindResults();
    int GetTooManyFound();
    void SetTooManyFound(int flag);
    int ColorArea(Rint64 start, Rint64 count, RTextColor* colors);
    void SetAllColors(const RTextColor& oldColor, const RTextColor& newColor);
    // Appends a deep copy of record; the current record stays.
    int CopyRanges(const RFindRecord& record);
    // The record AddRange adds to; an index naming no record leaves none current.
    void SetCurrentRecord(int index);
    int GetCurrentRecord();
    int GetNumRecords();
    // The record at index, or null. The pointer lives until the record is deleted.
    RFindRecord* GetRecord(int index);

    // Edit tracking: inserts stretch or move hits; deletes and changes remove every hit they touch. The result is 1
    // when a hit was removed, and the row index was then rebuilt. The forms with a record index act on that record
    // only (nothing for an index outside the list) and never keep a zero-size hit.
    int InsertBytes(Rint64 start, Rint64 size);
    int DeleteBytes(Rint64 start, Rint64 size);
    int ChangeBytes(Rint64 start, Rint64 size);
    int InsertBytes(Rint64 start, Rint64 size, int record);
    int DeleteBytes(Rint64 start, Rint64 size, int record);
    int ChangeBytes(Rint64 start, Rint64 size, int record);

    // Row index. A row outside the index, or a hit row whose hit has gone, gives false, -1, 0, null or empty.
    int BuildFindViews();
    int GetNumFindViews();
    bool IsFindViewHeader(int row);
    int GetFindViewOpen(int row);
    void SetFindViewOpen(int row, int open);
    Rint64 GetFindViewStart(int row);
    Rint64 GetFindViewSize(int row);
    int GetFindViewValueEncoded(int row);
    RFindRecord* GetFindViewRecord(int row);
    int GetFindViewRecordIndex(int row);
    int GetFindViewRange(int row);
    Rint64 GetFindViewChildCount(int row);
    // The nearest header at or above row; a negative row unchanged; -1 when none.
    int GetPreviousHeaderRow(int row);
    bool CanOpenFindViews();
    QString GetFindViewValue(int row);
    QString GetFindViewLineNumber(int row);
    QString GetFindViewCaption(int row, int withFileName);

    // Values. ReadFindValue reads the hit's value from file once and keeps it in the hit (unless noCache); it gives
    // an empty string without reading when the hit already has one.
    QString ReadFindValue(int record, int hit, RFile* file, RLinefeeds* linefeeds, int withLineNumber, int noCache);
    // Empty without an active document.
    QString ReadFindViewValue(int row, TFormEdit* document, int noCache);
    static QString ReadFindString(RFile* file, Rint64 start, Rint64 size, int charSet, int byteOrder);
    static QString EncodeFindString(const QString& text, int kind);
    // Plain text of an encoded value; a string that is not encoded comes back unchanged. Never reads past the
    // string, however it is formed.
    static QString DecodeFindString(const QString& encoded);
    static int DecodeLength(const QString& encoded, int position);
    static QString DecodeLineString(const QString& encoded);

    // Reads a CSV file the result panels wrote into this list (cleared first): the single-file layout with the
    // document's file (findInFiles 0), or the find-in-files layout (1). 1 when read, also with invalid lines (the
    // first is named in the status bar); -1 with an error message when nothing could be read.
    int Import(const QString& fileName, RFile* documentFile, int findInFiles);
    // Lines longer than this are read as one invalid line.
    static constexpr qint64 kMaxImportLine = qint64(16) << 20;

    // The status bar's "(n/count) " prefix: put for a hit index, removed for -1.
    static void UpdateStatusBarWithIndex(Rint64 hitIndex, Rint64 count);
    void UpdateStatusBarWithRow(int row);

    int fReplaceResults = 0;
    int fTextMode = -1; // -1 undecided, 1 hits read with their lines, 0 as hex
    int fCountOnly = 0;
    int fResultsShown = 0;
    int fSuspendHitRows = 0;
    int fFileCount = 0;
    int fMatchedFileCount = 0;
    Rint64 fCountTotal = 0;
    Rint64 fCountCurrent = 0;
    int fKeepEmptyHits = 0;

private:
    using Guard = std::lock_guard<std::recursive_mutex>;
    // Under fLock: the record at index or null, and the row's record and hit when the row is a live hit row.
    RFindRecord* RecordAt(int index) const;
    bool HitRow(int row, RFindRecord** record, int* hit) const;
    int Track(int kind, Rint64 start, Rint64 size, int record);

    int fCurrentRecord = 0; // an index naming no record counts as none
    std::vector<std::unique_ptr<RFindRecord>> fRecords;
    std::vector<int> fRowRecords;
    std::vector<int> fRowHits; // -1 for a header row
    mutable std::recursive_mutex fLock;
};
