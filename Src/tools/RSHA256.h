#pragma once

#include "RBlockHash.h"

// SHA-256 (FIPS 180): one 64-byte block per ProcessBlock, as sixteen words whose bytes the caller has already put in
// machine order (R_ByteReverse over the big-endian message).
class RSHA256 : public RBlockHash<RSHA256, quint32, 8, RBlockHashShape{64, true, 0x80, 8}>
{
public:
    RSHA256();

    void ProcessBlocks(const quint32* words, size_t count);
};
