#pragma once

#include <QtGlobal>

// MD5 (RFC 1321): one 64-byte block per ProcessBlock, as sixteen little-endian words in memory order.
class RMD5
{
public:
    static constexpr int kBlockSize = 64;

    RMD5() = default;

    void ProcessBlock(const quint32* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint32* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    void GetDigest(char* text) const;

private:
    quint32 fState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
};
