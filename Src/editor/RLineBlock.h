#pragma once

#include "RListUInt64.h"
#include "RTypes.h"

#include <memory>
#include <vector>

// One block of consecutive lines of a line index. Line offsets in the words are relative to the base position.
// Owned and guarded by its RLinefeeds (its lock); never shared between indexes.
class RLineBlock
{
public:
    Rint64 base = 0;      // file position of the block's first line
    Rint64 firstLine = 0; // number of the block's first line
    // The line words; null while the block's words are not loaded (released, or made in counting mode).
    std::unique_ptr<RListUInt64> lines;
    int count = 0;
    int extraRows = 0; // word-wrap rows beyond the first, summed over the lines
    // One entry per line (null for a line of one row: sub-line start offsets otherwise); null until a line of
    // the block needs one.
    std::unique_ptr<std::vector<std::unique_ptr<RListUInt64>>> subLines;
    int wrapWidth = -1; // width the sub-lines were computed for, -1 none
    int complete = 0;   // every line has its sub-lines for wrapWidth
    // Links of the cache ring; null while the block is not in it.
    RLineBlock* next = nullptr;
    RLineBlock* previous = nullptr;

    bool IsLoaded() const { return lines != nullptr; }
    bool InRing() const { return next != nullptr; }
};
