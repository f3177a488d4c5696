#include "RSHA256.h"

#include "RChecksumBlock.h"
#include "RHashCpu.h"
#include "RUtilNumber.h"

#include <cstring>

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
static constexpr quint32 kSHA256Constants[64] = {
    0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u, 0x923F82A4u, 0xAB1C5ED5u,
    0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u, 0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u,
    0xE49B69C1u, 0xEFBE4786u, 0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
    0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u, 0x06CA6351u, 0x14292967u,
    0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u, 0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u,
    0xA2BFE8A1u, 0xA81A664Bu, 0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
    0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au, 0x5B9CCA4Fu, 0x682E6FF3u,
    0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u, 0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u,
};

namespace {

inline quint32 Sigma0(quint32 x)
{
    return R_Rotr32(x, 2) ^ R_Rotr32(x, 13) ^ R_Rotr32(x, 22);
}
inline quint32 Sigma1(quint32 x)
{
    return R_Rotr32(x, 6) ^ R_Rotr32(x, 11) ^ R_Rotr32(x, 25);
}
inline quint32 SmallSigma0(quint32 x)
{
    return R_Rotr32(x, 7) ^ R_Rotr32(x, 18) ^ (x >> 3);
}
inline quint32 SmallSigma1(quint32 x)
{
    return R_Rotr32(x, 17) ^ R_Rotr32(x, 19) ^ (x >> 10);
}

void CompressPortable(quint32* state, const quint32* words, size_t count)
{
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 w[64];
        std::memcpy(w, words, 64);
        for (int t = 16; t < 64; ++t)
            w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
        quint32 a = state[0], b = state[1], c = state[2], d = state[3];
        quint32 e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 64
        for (int t = 0; t < 64; ++t) {
            const quint32 t1 = h + Sigma1(e) + (g ^ (e & (f ^ g))) + kSHA256Constants[t] + w[t];
            const quint32 t2 = Sigma0(a) + ((a & b) | (c & (a | b)));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

} // namespace

void RSHA256::ProcessBlocks(const quint32* words, size_t count)
{
#if defined(__x86_64__)
    if (R_HashCpuHasShaNi()) {
        R_SHA256CompressShaNi(fState, words, count, kSHA256Constants);
        return;
    }
#endif
    CompressPortable(fState, words, count);
}

quint32 RSHA256::PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength)
{
    return R_PadBlock(kBlockSize, buffer, length, totalLength, 1, 0x80, 8);
}

void RSHA256::GetDigest(char* text) const
{
    R_SPrintfHex(text, kDigestTextSize, "%08X%08X%08X%08X%08X%08X%08X%08X", fState[0], fState[1], fState[2], fState[3],
                 fState[4], fState[5], fState[6], fState[7]);
}
