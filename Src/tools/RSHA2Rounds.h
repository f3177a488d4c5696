#pragma once

#include <cstddef>
#include <cstring>

// The SHA-2 compression, shared by the 32-bit member (SHA-256) and the 64-bit ones (SHA-512, SHA-384). Family
// gives Word, kRounds, kConstants and the amounts of the four sigma functions: three rotations for kSigma0 and
// kSigma1, two rotations and a shift for kSmallSigma0 and kSmallSigma1. Any thread.

template <typename Word> [[gnu::always_inline]] inline Word R_SHA2Rotr(Word value, int bits)
{
    return (value >> bits) | (value << (8 * sizeof(Word) - size_t(bits)));
}

template <typename Word> [[gnu::always_inline]] inline Word R_SHA2Sigma(Word x, const int (&bits)[3])
{
    return R_SHA2Rotr(x, bits[0]) ^ R_SHA2Rotr(x, bits[1]) ^ R_SHA2Rotr(x, bits[2]);
}

template <typename Word> [[gnu::always_inline]] inline Word R_SHA2SmallSigma(Word x, const int (&bits)[3])
{
    return R_SHA2Rotr(x, bits[0]) ^ R_SHA2Rotr(x, bits[1]) ^ (x >> bits[2]);
}

// Hashes count whole blocks of sixteen words whose bytes are already in machine order into the eight state words.
template <class Family>
[[gnu::always_inline]] inline void R_SHA2Compress(typename Family::Word* state, const typename Family::Word* words,
                                                  size_t count)
{
    using Word = typename Family::Word;
    for (size_t block = 0; block < count; ++block, words += 16) {
        Word w[Family::kRounds];
        std::memcpy(w, words, 16 * sizeof(Word));
        for (int t = 16; t < Family::kRounds; ++t)
            w[t] = R_SHA2SmallSigma(w[t - 2], Family::kSmallSigma1) + w[t - 7] +
                   R_SHA2SmallSigma(w[t - 15], Family::kSmallSigma0) + w[t - 16];
        Word a = state[0], b = state[1], c = state[2], d = state[3];
        Word e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 80
        for (int t = 0; t < Family::kRounds; ++t) {
            const Word t1 = h + R_SHA2Sigma(e, Family::kSigma1) + (g ^ (e & (f ^ g))) + Family::kConstants[t] + w[t];
            const Word t2 = R_SHA2Sigma(a, Family::kSigma0) + ((a & b) | (c & (a | b)));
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
