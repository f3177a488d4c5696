#include "RSHA1.h"

#include "RChecksumBlock.h"
#include "RHashCpu.h"
#include "RUtilNumber.h"

#include <cstring>

namespace {

void CompressPortable(quint32* state, const quint32* words, size_t count)
{
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 w[80];
        std::memcpy(w, words, 64);
        for (int t = 16; t < 80; ++t)
            w[t] = R_Rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        quint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
#pragma GCC unroll 20
        for (int t = 0; t < 20; ++t) {
            const quint32 temp = R_Rotl32(a, 5) + (d ^ (b & (c ^ d))) + e + w[t] + 0x5A827999u;
            e = d;
            d = c;
            c = R_Rotl32(b, 30);
            b = a;
            a = temp;
        }
#pragma GCC unroll 20
        for (int t = 20; t < 40; ++t) {
            const quint32 temp = R_Rotl32(a, 5) + (b ^ c ^ d) + e + w[t] + 0x6ED9EBA1u;
            e = d;
            d = c;
            c = R_Rotl32(b, 30);
            b = a;
            a = temp;
        }
#pragma GCC unroll 20
        for (int t = 40; t < 60; ++t) {
            const quint32 temp = R_Rotl32(a, 5) + ((b & c) | (d & (b | c))) + e + w[t] + 0x8F1BBCDCu;
            e = d;
            d = c;
            c = R_Rotl32(b, 30);
            b = a;
            a = temp;
        }
#pragma GCC unroll 20
        for (int t = 60; t < 80; ++t) {
            const quint32 temp = R_Rotl32(a, 5) + (b ^ c ^ d) + e + w[t] + 0xCA62C1D6u;
            e = d;
            d = c;
            c = R_Rotl32(b, 30);
            b = a;
            a = temp;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

} // namespace

void RSHA1::ProcessBlocks(const quint32* words, size_t count)
{
#if defined(__x86_64__)
    if (R_HashCpuHasShaNi()) {
        R_SHA1CompressShaNi(fState, words, count);
        return;
    }
#endif
    CompressPortable(fState, words, count);
}

quint32 RSHA1::PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength)
{
    return R_PadBlock(kBlockSize, buffer, length, totalLength, 1, 0x80, 8);
}

void RSHA1::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%08X%08X%08X%08X%08X", fState[0], fState[1], fState[2], fState[3], fState[4]);
}
