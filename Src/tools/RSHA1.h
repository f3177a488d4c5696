#pragma once

#include <QtGlobal>

// SHA-1 (FIPS 180): one 64-byte block per ProcessBlock, as sixteen words whose bytes the caller has already put in
// machine order (R_ByteReverse over the big-endian message).
class RSHA1
{
public:
    static constexpr int kBlockSize = 64;

    RSHA1() = default;

    void ProcessBlock(const quint32* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint32* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    void GetDigest(char* text) const;

private:
    quint32 fState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
};
