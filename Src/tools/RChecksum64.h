#pragma once

#include <QtGlobal>

// Seven plain sums over the data: bytes, 16-, 32- and 64-bit words, each width little- and big-endian (accumulator
// index = algorithm id 0 to 6). All wrap at 64 bits. One instance per pass, any thread.
class RChecksum64
{
public:
    static constexpr int kSums = 7;
    static constexpr quint32 kBufferSize = 16384;

    RChecksum64() = default;

    // Adds the block to every accumulator whose bit is set in mask (bit i, accumulator i). data must hold
    // kBufferSize bytes: behind a shorter block it is zero-filled, so a last partial word counts with zero bytes.
    // Word boundaries start at data, so every block but the last should be a multiple of 8 bytes long.
    void ProcessBlock(unsigned char* data, quint32 length, quint32 mask, int unused = 0);
    // One accumulator at precision 0 to 3 (64, 32, 16 or 8 bits) as hex text and decimal text; hex and decimal
    // hold kDigestTextSize bytes. Another precision writes nothing.
    void GetDigest(char* hex, char* decimal, int index, int precision) const;
    quint64 GetSum(int index) const { return fSums[index]; }

private:
    quint64 fSums[kSums] = {};
};
