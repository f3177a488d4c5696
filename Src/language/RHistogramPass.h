#pragma once

#include "RTypes.h"

#include <memory>

class RFile;

// One byte count as the Histogram built-in uses it. The histogram engine lives in a higher layer; it installs a
// factory at start-up and every call makes its own pass, since a pass keeps its counts.
class RHistogramPass
{
public:
    virtual ~RHistogramPass() = default;

    // Counts the byte values of [start, start + size) of file into counts (256 entries, value 0 first), with no
    // status messages; charSet is the document's character set. Returns the number of bytes counted, or a negative
    // code when the range is refused or the count was cancelled (-9).
    virtual Rint64 CountByteValues(RFile* file, Rint64 start, Rint64 size, int charSet, Rint64* counts) = 0;
};

// Makes a new pass; null when none can be made. Installed once at start-up (tests install their own); null
// uninstalls. Any thread may read it.
using RHistogramPassFactory = std::unique_ptr<RHistogramPass> (*)();
void R_SetHistogramPassFactory(RHistogramPassFactory factory);
RHistogramPassFactory R_GetHistogramPassFactory();
