#pragma once

#include "RBlockHash.h"

// MD5 (RFC 1321): one 64-byte block per ProcessBlock, as sixteen little-endian words in memory order.
class RMD5 : public RBlockHash<RMD5, quint32, 4, RBlockHashShape{64, false, 0x80, 8}>
{
public:
    RMD5() : RBlockHash({0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u}) {}

    void ProcessBlocks(const quint32* words, size_t count);
};
