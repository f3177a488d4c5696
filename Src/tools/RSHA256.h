#pragma once

#include <QtGlobal>

// SHA-256 (FIPS 180): one 64-byte block per ProcessBlock, as sixteen words whose bytes the caller has already put in
// machine order (R_ByteReverse over the big-endian message).
class RSHA256
{
public:
    static constexpr int kBlockSize = 64;

    RSHA256() = default;

    void ProcessBlock(const quint32* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint32* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    void GetDigest(char* text) const;

private:
    quint32 fState[8] = {
        0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au, 0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u,
    };
};
