#include "RSHA512.h"

#include "RChecksumBlock.h"
#include "RHashCpu.h"
#include "RUtilNumber.h"

#include <cstring>

namespace {

// The first 64 bits of the fractional parts of the cube roots of the first 80 primes.
constexpr quint64 kConstants[80] = {
    0x428A2F98D728AE22ULL, 0x7137449123EF65CDULL, 0xB5C0FBCFEC4D3B2FULL, 0xE9B5DBA58189DBBCULL, 0x3956C25BF348B538ULL,
    0x59F111F1B605D019ULL, 0x923F82A4AF194F9BULL, 0xAB1C5ED5DA6D8118ULL, 0xD807AA98A3030242ULL, 0x12835B0145706FBEULL,
    0x243185BE4EE4B28CULL, 0x550C7DC3D5FFB4E2ULL, 0x72BE5D74F27B896FULL, 0x80DEB1FE3B1696B1ULL, 0x9BDC06A725C71235ULL,
    0xC19BF174CF692694ULL, 0xE49B69C19EF14AD2ULL, 0xEFBE4786384F25E3ULL, 0x0FC19DC68B8CD5B5ULL, 0x240CA1CC77AC9C65ULL,
    0x2DE92C6F592B0275ULL, 0x4A7484AA6EA6E483ULL, 0x5CB0A9DCBD41FBD4ULL, 0x76F988DA831153B5ULL, 0x983E5152EE66DFABULL,
    0xA831C66D2DB43210ULL, 0xB00327C898FB213FULL, 0xBF597FC7BEEF0EE4ULL, 0xC6E00BF33DA88FC2ULL, 0xD5A79147930AA725ULL,
    0x06CA6351E003826FULL, 0x142929670A0E6E70ULL, 0x27B70A8546D22FFCULL, 0x2E1B21385C26C926ULL, 0x4D2C6DFC5AC42AEDULL,
    0x53380D139D95B3DFULL, 0x650A73548BAF63DEULL, 0x766A0ABB3C77B2A8ULL, 0x81C2C92E47EDAEE6ULL, 0x92722C851482353BULL,
    0xA2BFE8A14CF10364ULL, 0xA81A664BBC423001ULL, 0xC24B8B70D0F89791ULL, 0xC76C51A30654BE30ULL, 0xD192E819D6EF5218ULL,
    0xD69906245565A910ULL, 0xF40E35855771202AULL, 0x106AA07032BBD1B8ULL, 0x19A4C116B8D2D0C8ULL, 0x1E376C085141AB53ULL,
    0x2748774CDF8EEB99ULL, 0x34B0BCB5E19B48A8ULL, 0x391C0CB3C5C95A63ULL, 0x4ED8AA4AE3418ACBULL, 0x5B9CCA4F7763E373ULL,
    0x682E6FF3D6B2B8A3ULL, 0x748F82EE5DEFB2FCULL, 0x78A5636F43172F60ULL, 0x84C87814A1F0AB72ULL, 0x8CC702081A6439ECULL,
    0x90BEFFFA23631E28ULL, 0xA4506CEBDE82BDE9ULL, 0xBEF9A3F7B2C67915ULL, 0xC67178F2E372532BULL, 0xCA273ECEEA26619CULL,
    0xD186B8C721C0C207ULL, 0xEADA7DD6CDE0EB1EULL, 0xF57D4F7FEE6ED178ULL, 0x06F067AA72176FBAULL, 0x0A637DC5A2C898A6ULL,
    0x113F9804BEF90DAEULL, 0x1B710B35131C471BULL, 0x28DB77F523047D84ULL, 0x32CAAB7B40C72493ULL, 0x3C9EBE0A15C9BEBCULL,
    0x431D67C49C100D4CULL, 0x4CC5D4BECB3E42B6ULL, 0x597F299CFC657E2AULL, 0x5FCB6FAB3AD6FAECULL, 0x6C44198C4A475817ULL,
};

inline quint64 Sigma0(quint64 x)
{
    return R_Rotr64(x, 28) ^ R_Rotr64(x, 34) ^ R_Rotr64(x, 39);
}
inline quint64 Sigma1(quint64 x)
{
    return R_Rotr64(x, 14) ^ R_Rotr64(x, 18) ^ R_Rotr64(x, 41);
}
inline quint64 SmallSigma0(quint64 x)
{
    return R_Rotr64(x, 1) ^ R_Rotr64(x, 8) ^ (x >> 7);
}
inline quint64 SmallSigma1(quint64 x)
{
    return R_Rotr64(x, 19) ^ R_Rotr64(x, 61) ^ (x >> 6);
}

// Inlined into a plain, a BMI2 and an AVX-512 build: three-operand rotations save about a sixth of the
// instructions, and vector rotations shorten the message schedule.
[[gnu::always_inline]] inline void Compress(quint64* fState, const quint64* words, size_t count)
{
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint64 w[80];
        std::memcpy(w, words, 128);
        for (int t = 16; t < 80; ++t)
            w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
        quint64 a = fState[0], b = fState[1], c = fState[2], d = fState[3];
        quint64 e = fState[4], f = fState[5], g = fState[6], h = fState[7];
#pragma GCC unroll 80
        for (int t = 0; t < 80; ++t) {
            const quint64 t1 = h + Sigma1(e) + (g ^ (e & (f ^ g))) + kConstants[t] + w[t];
            const quint64 t2 = Sigma0(a) + ((a & b) | (c & (a | b)));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        fState[0] += a;
        fState[1] += b;
        fState[2] += c;
        fState[3] += d;
        fState[4] += e;
        fState[5] += f;
        fState[6] += g;
        fState[7] += h;
    }
}

void CompressPlain(quint64* state, const quint64* words, size_t count)
{
    Compress(state, words, count);
}

#if defined(__x86_64__)
__attribute__((target("bmi2"))) void CompressBmi2(quint64* state, const quint64* words, size_t count)
{
    Compress(state, words, count);
}

__attribute__((target("bmi2,avx512f,avx512vl"))) void CompressAvx512(quint64* state, const quint64* words, size_t count)
{
    Compress(state, words, count);
}
#endif

} // namespace

void RSHA512::ProcessBlocks(const quint64* words, size_t count)
{
#if defined(__x86_64__)
    if (R_HashCpuHasAvx512()) {
        CompressAvx512(fState, words, count);
        return;
    }
    if (R_HashCpuHasBmi2()) {
        CompressBmi2(fState, words, count);
        return;
    }
#endif
    CompressPlain(fState, words, count);
}

quint32 RSHA512::PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength)
{
    return R_PadBlock(kBlockSize, buffer, length, totalLength, 1, 0x80, 16);
}

void RSHA512::GetDigest(char* text) const
{
    for (int i = 0; i < 8; ++i)
        R_SPrintfHex(text + 16 * i, kDigestTextSize - 16 * i, "%016llX", static_cast<unsigned long long>(fState[i]));
}
