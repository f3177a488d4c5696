#pragma once

#include "RBlockHash.h"

// Tiger as first published (three passes, 192-bit result, pad byte 0x01): one 64-byte block per ProcessBlock, as
// eight little-endian 64-bit words in memory order.
class RTiger : public RBlockHash<RTiger, quint64, 3, RBlockHashShape{64, false, 0x01, 8}>
{
public:
    RTiger() : RBlockHash({0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull}) {}

    void ProcessBlocks(const quint64* words, size_t count);
};
