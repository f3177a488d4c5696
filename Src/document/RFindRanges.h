#pragma once

#include "RColor.h"
#include "RTypes.h"

// The find hits of a search, as records of hit ranges (one record per file for find in files), filled by the find
// thread under the list's own lock. The find engine implements it.
class RFindRanges
{
public:
    virtual ~RFindRanges() = default;
    // Lays the hit colours of [pos, pos + count) over colors.
    virtual void ColorArea(Rint64 pos, Rint64 count, RTextColor* colors) = 0;
    // Follows an edit (1 delete, 2 insert, 3 change) in every record, or only in record when it is not -1; true
    // when a hit moved or went. A change in place removes the hits it overlaps.
    virtual bool UpdateRanges(int type, Rint64 pos, Rint64 count, int record) = 0;
    // Frees every record.
    virtual void Clear() = 0;
    // Adds a copy of record index of source.
    virtual void CopyRanges(const RFindRanges& source, int index) = 0;
    // Rebuilds the rows the find-results panel shows.
    virtual void BuildFindViews() = 0;
    // What was searched for (text, hex, ...), as find in files stores it.
    virtual int GetSearchKind() const = 0;
    virtual void SetSearchKind(int kind) = 0;
    // The hit count of the current record, and of every record together.
    virtual int GetCurNumRanges() const = 0;
    virtual Rint64 GetTotalFindResults() const = 0;

    // Set by the engine when the hits come from a replace: the clear command then speaks of replace results.
    int fReplace = 0;
};
