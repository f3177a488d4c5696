#pragma once

#include <QtGlobal>

// SHA-512 (FIPS 180): one 128-byte block per ProcessBlock, as sixteen 64-bit words whose bytes the caller has
// already put in machine order (R_ByteReverse64 over the big-endian message). RSHA384 runs on the same operations.
class RSHA512
{
public:
    static constexpr int kBlockSize = 128;

    RSHA512() = default;

    void ProcessBlock(const quint64* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint64* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    void GetDigest(char* text) const;

protected:
    quint64 fState[8] = {
        0x6A09E667F3BCC908ULL, 0xBB67AE8584CAA73BULL, 0x3C6EF372FE94F82BULL, 0xA54FF53A5F1D36F1ULL,
        0x510E527FADE682D1ULL, 0x9B05688C2B3E6C1FULL, 0x1F83D9ABFB41BD6BULL, 0x5BE0CD19137E2179ULL,
    };
};
