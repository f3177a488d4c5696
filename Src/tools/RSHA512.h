#pragma once

#include "RBlockHash.h"

// SHA-512 (FIPS 180): one 128-byte block per ProcessBlock, as sixteen 64-bit words whose bytes the caller has
// already put in machine order (R_ByteReverse64 over the big-endian message). RSHA384 runs on the same operations.
class RSHA512 : public RBlockHash<RSHA512, quint64, 8, RBlockHashShape{128, true, 0x80, 16}>
{
public:
    RSHA512();

    void ProcessBlocks(const quint64* words, size_t count);

protected:
    explicit RSHA512(const quint64 (&initial)[8]) : RBlockHash(initial) {}
};
