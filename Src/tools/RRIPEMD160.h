#pragma once

#include <QtGlobal>

// RIPEMD-160: one 64-byte block per ProcessBlock, as sixteen little-endian words in memory order.
class RRIPEMD160
{
public:
    static constexpr int kBlockSize = 64;

    RRIPEMD160() = default;

    void ProcessBlock(const quint32* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint32* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    void GetDigest(char* text) const;

private:
    quint32 fState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
};
