#pragma once

#include "RTypes.h"

#include <memory>

class RFile;

// One comparison of two files as the Compare built-in makes it. The comparison engine lives in a higher layer; it
// installs a factory at start-up and every call makes its own object from it, which never touches a document. One
// thread at a time (the interpreter's).
class RComparePass
{
public:
    virtual ~RComparePass() = default;

    // Compares [startA, startA + sizeA) of a with [startB, startB + sizeB) of b; type 1 synchronizes after inserted
    // or removed bytes, any other value compares byte for byte. A maxRecords of 0 means 1000000. Returns 0, or a
    // negative code (-1 read error, -2 record limit, -5 improper range, -6 nested too deep, -90 cancelled, -999 out
    // of memory).
    virtual int CompareFiles(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                             Rint64 lookahead, Rint64 minMatchLength, Rint64 quickMatch, int ignoreCase,
                             Rint64 maxRecords) = 0;

    // The records of the last comparison, in file order. kind: 0 match, 1 difference, 2 only in A, 3 only in B.
    virtual int GetNumRecords() const = 0;
    virtual void GetRecord(int index, int* kind, Rint64* startA, Rint64* sizeA, Rint64* startB,
                           Rint64* sizeB) const = 0;
};

// Makes a new comparison; null when none can be made. Installed once at start-up (tests install their own); null
// uninstalls. Any thread may read it.
using RComparePassFactory = std::unique_ptr<RComparePass> (*)();
void R_SetComparePassFactory(RComparePassFactory factory);
RComparePassFactory R_GetComparePassFactory();
