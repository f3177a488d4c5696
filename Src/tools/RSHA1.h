#pragma once

#include "RBlockHash.h"

// SHA-1 (FIPS 180): one 64-byte block per ProcessBlock, as sixteen words whose bytes the caller has already put in
// machine order (R_ByteReverse over the big-endian message).
class RSHA1 : public RBlockHash<RSHA1, quint32, 5, RBlockHashShape{64, true, 0x80, 8}>
{
public:
    RSHA1() : RBlockHash({0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}) {}

    void ProcessBlocks(const quint32* words, size_t count);
};
