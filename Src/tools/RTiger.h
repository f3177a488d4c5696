#pragma once

#include <QtGlobal>

// Tiger as first published (three passes, 192-bit result, pad byte 0x01): one 64-byte block per ProcessBlock, as
// eight little-endian 64-bit words in memory order.
class RTiger
{
public:
    static constexpr int kBlockSize = 64;

    RTiger() = default;

    void ProcessBlock(const quint64* words) { ProcessBlocks(words, 1); }
    void ProcessBlocks(const quint64* words, size_t count);
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength);
    // The three words in little-endian byte order, the usual printed form.
    void GetDigest(char* text) const;

private:
    quint64 fState[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};
};
