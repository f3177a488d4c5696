#pragma once

#include "RSortRecord.h"

#include <memory>
#include <vector>

// The lines or records sorted in memory at one time, in the order the sort left them.
class RSortChunk
{
public:
    std::vector<std::unique_ptr<RSortRecord>> fEntries;
    size_t fNext = 0; // the merge's next unwritten entry
};
