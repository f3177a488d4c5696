#pragma once

#include "RBlockHash.h"

// RIPEMD-160: one 64-byte block per ProcessBlock, as sixteen little-endian words in memory order.
class RRIPEMD160 : public RBlockHash<RRIPEMD160, quint32, 5, RBlockHashShape{64, false, 0x80, 8}>
{
public:
    RRIPEMD160() : RBlockHash({0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}) {}

    void ProcessBlocks(const quint32* words, size_t count);
};
