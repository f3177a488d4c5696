#pragma once

#include "RRangeList.h"
#include "RTypes.h"

#include <QString>

// The hits of one searched file with what was searched for. Owned by its RFindRanges, which guards it.
class RFindRecord
{
public:
    // Find types the list itself tells apart; the others are the find engine's.
    enum : int
    {
        kFindTypeImported = 0,
        kFindTypeHex = 1,
        kFindTypeAsciiStrings = 2,
        kFindTypeUnicodeStrings = 3
    };

    RFindRecord() = default;
    RFindRecord(const RFindRecord&) = delete;
    RFindRecord& operator=(const RFindRecord&) = delete;

    // A deep copy: every field and a new hit list with copies of the values.
    void CopyFrom(const RFindRecord& other);

    QString fFileName;
    QString fFindText;    // as typed, shortened; empty for Find Strings
    QString fReplaceText; // empty for a find
    Rint64 fFileSize = 0;
    int fOpen = 1;         // the hit rows are shown
    RRangeList fHits{1};   // each hit may own its value text
    int fValueEncoded = 0; // each hit carries its own encoded value read from the file
    int fFileWasOpen = 0;
    int fByteOrder = 0; // 0 little-endian, 1 big-endian
    int fCharSet = 0;   // a negative id reads as 1
    int fFindType = 0;
    int fTooManyFound = 0;
    // A file of a project that could not be searched, listed so that the user sees it was left out.
    enum : int
    {
        kSearched = 0,
        kNotFound = 1,
        kUnreadable = 2
    };
    int fNotSearched = kSearched;
};
