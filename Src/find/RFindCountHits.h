#pragma once

#include "RFindSink.h"

// Counts the hits of a scan and keeps none.
class RFindCountHits final : public RFindSink
{
public:
    int Hit(Rint64, int) override
    {
        ++fCount;
        return kGoOn;
    }

    Rint64 Count() const { return fCount; }

private:
    Rint64 fCount = 0;
};
