#pragma once

#include "RColor.h"
#include "RTypes.h"

class TFormEdit;

// The results of comparing two documents as the documents use them, shared by both: slot 0 holds the first
// document, slot 1 the second. The comparison engine (RCompare) implements it. Main thread only.
class RCompareRanges
{
public:
    virtual ~RCompareRanges() = default;
    virtual TFormEdit* GetDocument(int slot) const = 0;
    virtual void SetDocument(int slot, TFormEdit* document) = 0;
    // Lays the difference colours of [pos, pos + count) of one side over colors.
    virtual void ColorArea(Rint64 pos, Rint64 count, RTextColor* colors, int second) = 0;
    // Frees the difference records; the documents stay.
    virtual void Clear() = 0;
    // The number of difference and match records; the compare commands need at least one.
    virtual int GetNumRecords() const = 0;
    // The records of one side follow an edit of it (1 delete, 2 insert, 3 change); the range of the other
    // document that must repaint comes back in otherStart and otherSize (size 0 for none). Non-zero when any
    // record changed.
    virtual int UpdateRanges(int type, Rint64 pos, Rint64 count, int second, Rint64* otherStart, Rint64* otherSize) = 0;
};
