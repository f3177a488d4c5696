#pragma once

#include "RTypes.h"

// One result record of a comparison: a stretch of file A and a stretch of file B and how they relate.
struct RCompareRecord
{
    enum : int
    {
        kMatch = 0,      // equal bytes, equal sizes
        kDifference = 1, // the A stretch was replaced by the B stretch
        kOnlyInA = 2,    // sizeB is 0; startB is where the bytes would stand in B
        kOnlyInB = 3     // sizeA is 0; startA is where the bytes would stand in A
    };

    Rint64 startA = 0;
    Rint64 sizeA = 0;
    Rint64 startB = 0;
    Rint64 sizeB = 0;
    int kind = kMatch;

    Rint64 Start(int side) const { return side ? startB : startA; }
    Rint64 Size(int side) const { return side ? sizeB : sizeA; }
    Rint64& StartRef(int side) { return side ? startB : startA; }
    Rint64& SizeRef(int side) { return side ? sizeB : sizeA; }
    Rint64 EndA() const { return startA + sizeA; }
    Rint64 EndB() const { return startB + sizeB; }
    bool operator==(const RCompareRecord&) const = default;
};
