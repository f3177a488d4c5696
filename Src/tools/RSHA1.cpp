#include "RSHA1.h"

#include "RChecksumBlock.h"
#include "RHashCpu.h"

#include <cstring>

namespace {

quint32 Choose(quint32 b, quint32 c, quint32 d)
{
    return d ^ (b & (c ^ d));
}

quint32 Parity(quint32 b, quint32 c, quint32 d)
{
    return b ^ c ^ d;
}

quint32 Majority(quint32 b, quint32 c, quint32 d)
{
    return (b & c) | (d & (b | c));
}

// Twenty steps of one round over the words w: Mix combines b, c and d, k is the round's constant.
template <quint32 (*Mix)(quint32, quint32, quint32)>
[[gnu::always_inline]] inline void SHA1Round(quint32& a, quint32& b, quint32& c, quint32& d, quint32& e,
                                             const quint32* w, quint32 k)
{
#pragma GCC unroll 20
    for (int t = 0; t < 20; ++t) {
        const quint32 temp = R_Rotl32(a, 5) + Mix(b, c, d) + e + w[t] + k;
        e = d;
        d = c;
        c = R_Rotl32(b, 30);
        b = a;
        a = temp;
    }
}

void CompressPortable(quint32* state, const quint32* words, size_t count)
{
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 w[80];
        std::memcpy(w, words, 64);
        for (int t = 16; t < 80; ++t)
            w[t] = R_Rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        quint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        SHA1Round<Choose>(a, b, c, d, e, w, 0x5A827999u);
        SHA1Round<Parity>(a, b, c, d, e, w + 20, 0x6ED9EBA1u);
        SHA1Round<Majority>(a, b, c, d, e, w + 40, 0x8F1BBCDCu);
        SHA1Round<Parity>(a, b, c, d, e, w + 60, 0xCA62C1D6u);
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
