#pragma once

#include "RColor.h"
#include "RTypes.h"

// The find hits of one document, filled by the find thread under the list's own lock. The find engine implements
// it.
class RFindRanges
{
public:
    virtual ~RFindRanges() = default;
    // Lays the hit colours of [pos, pos + count) over colors.
    virtual void ColorArea(Rint64 pos, Rint64 count, RTextColor* colors) = 0;
    // Follows an edit (1 delete, 2 insert, 3 change); true when a hit moved or went.
    virtual bool UpdateRanges(int type, Rint64 pos, Rint64 count) = 0;
};
