#pragma once

#include "RFindSink.h"

// Find Next and Replace: the scan ends at the first hit.
class RFindFirstHit final : public RFindSink
{
public:
    int Hit(Rint64 position, int length) override
    {
        fPosition = position;
        fLength = length;
        return kStop;
    }

    Rint64 Position() const { return fPosition; }
    int Length() const { return fLength; }

private:
    Rint64 fPosition = -1;
    int fLength = 0;
};
