#pragma once

#include "RFindSink.h"

class RFind;
class RFindRanges;
class RFindScanWindow;

// Find All and find in files: every hit goes to a results list (a counting list only counts it), in the order and
// with the wrap the scan's window gives, until the list's limit.
class RFindAppendHits final : public RFindSink
{
public:
    RFindAppendHits(RFind& engine, RFindRanges* ranges, const RFindScanWindow& window)
        : fEngine(engine), fRanges(ranges), fWindow(window)
    {
    }

    int Hit(Rint64 position, int length) override;

private:
    RFind& fEngine;
    RFindRanges* fRanges;
    const RFindScanWindow& fWindow;
};
