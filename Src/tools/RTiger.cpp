#include "RTiger.h"

#include "RChecksumBlock.h"

#include <cstring>

namespace {

// The four S-boxes, 256 words each, one after the other.
using SBoxes = quint64[1024];

inline unsigned Byte(quint64 value, int index)
{
    return unsigned(value >> (8 * index)) & 0xFF;
}

inline void Round(const quint64* s, quint64& a, quint64& b, quint64& c, quint64 x, quint64 mul)
{
    c ^= x;
    a -= s[Byte(c, 0)] ^ s[256 + Byte(c, 2)] ^ s[512 + Byte(c, 4)] ^ s[768 + Byte(c, 6)];
    b += s[768 + Byte(c, 1)] ^ s[512 + Byte(c, 3)] ^ s[256 + Byte(c, 5)] ^ s[Byte(c, 7)];
    b *= mul;
}

inline void Pass(const quint64* s, quint64& a, quint64& b, quint64& c, const quint64* x, quint64 mul)
{
    Round(s, a, b, c, x[0], mul);
    Round(s, b, c, a, x[1], mul);
    Round(s, c, a, b, x[2], mul);
    Round(s, a, b, c, x[3], mul);
    Round(s, b, c, a, x[4], mul);
    Round(s, c, a, b, x[5], mul);
    Round(s, a, b, c, x[6], mul);
    Round(s, b, c, a, x[7], mul);
}

inline void KeySchedule(quint64* x)
{
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ ((~x[1]) << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ ((~x[4]) >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ ((~x[7]) << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ ((~x[2]) >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEFull;
}

void Compress(const quint64* s, quint64* state, const quint64* words)
{
    quint64 x[8];
    std::memcpy(x, words, sizeof(x));
    quint64 a = state[0], b = state[1], c = state[2];
    Pass(s, a, b, c, x, 5);
    KeySchedule(x);
    Pass(s, c, a, b, x, 7);
    KeySchedule(x);
    Pass(s, b, c, a, x, 9);
    state[0] = a ^ state[0];
    state[1] = b - state[1];
    state[2] = c + state[2];
}

// The authors' generation procedure: start from the identity in every byte column, then for five passes over
// every row of every box swap each byte with the one in the same column of the row that the seed's running hash
// names, hashing the seed again (with the boxes as they stand) after every three swaps of rows.
struct TigerBoxes
{
    SBoxes s;

    TigerBoxes()
    {
        for (int i = 0; i < 1024; ++i) {
            quint64 word = 0;
            for (int col = 0; col < 8; ++col)
                word |= quint64(i & 0xFF) << (8 * col);
            s[i] = word;
        }
        static const char kSeed[65] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
        quint64 seed[8];
        std::memcpy(seed, kSeed, 64);
        quint64 state[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};
        int abc = 2;
        for (int pass = 0; pass < 5; ++pass) {
            for (int i = 0; i < 256; ++i) {
                for (int box = 0; box < 1024; box += 256) {
                    if (++abc == 3) {
                        abc = 0;
                        Compress(s, state, seed);
                    }
                    for (int col = 0; col < 8; ++col) {
                        const unsigned row = Byte(state[abc], col);
                        SwapByte(s[box + i], s[box + int(row)], col);
                    }
                }
            }
        }
    }

    static void SwapByte(quint64& first, quint64& second, int col)
    {
        const quint64 mask = quint64(0xFF) << (8 * col);
        const quint64 diff = (first ^ second) & mask;
        first ^= diff;
        second ^= diff;
    }
};

const quint64* Boxes()
{
    static const TigerBoxes boxes;
    return boxes.s;
}

} // namespace

void RTiger::ProcessBlocks(const quint64* words, size_t count)
{
    const quint64* s = Boxes();
    for (size_t block = 0; block < count; ++block, words += 8)
        Compress(s, fState, words);
}
