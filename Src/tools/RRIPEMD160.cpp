#include "RRIPEMD160.h"

#include "RChecksumBlock.h"

#include <cstring>

namespace {

const unsigned char kWordLeft[80] = {0,  1, 2,  3, 4,  5,  6, 7,  8, 9,  10, 11, 12, 13, 14, 15, 7,  4,  13, 1,
                                     10, 6, 15, 3, 12, 0,  9, 5,  2, 14, 11, 8,  3,  10, 14, 4,  9,  15, 8,  1,
                                     2,  7, 0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15,
                                     14, 5, 6,  2, 4,  0,  5, 9,  7, 12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
const unsigned char kWordRight[80] = {5,  14, 7,  0,  9,  2,  11, 4,  13, 6, 15, 8, 1,  10, 3,  12, 6, 11, 3, 7,
                                      0,  13, 5,  10, 14, 15, 8,  12, 4,  9, 1,  2, 15, 5,  1,  3,  7, 14, 6, 9,
                                      11, 8,  12, 2,  10, 0,  4,  13, 8,  6, 4,  1, 3,  11, 15, 0,  5, 12, 2, 13,
                                      9,  7,  10, 14, 12, 15, 10, 4,  1,  5, 8,  7, 6,  2,  13, 14, 0, 3,  9, 11};
const unsigned char kShiftLeft[80] = {11, 14, 15, 12, 5, 8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13,
                                      11, 9,  7,  15, 7, 12, 15, 9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15,
                                      14, 8,  13, 6,  5, 12, 7,  5,  11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,
                                      8,  6,  5,  12, 9, 15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
const unsigned char kShiftRight[80] = {8,  9,  9,  11, 13, 15, 15, 5, 7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,
                                       12, 8,  9,  11, 7,  7,  12, 7, 6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14,
                                       12, 13, 5,  14, 13, 13, 7,  5, 15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,
                                       12, 5,  15, 8,  8,  5,  12, 9, 12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
const quint32 kConstLeft[5] = {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xA953FD4Eu};
const quint32 kConstRight[5] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x7A6D76E9u, 0x00000000u};

inline quint32 Function(int round, quint32 x, quint32 y, quint32 z)
{
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    case 3:
        return (x & z) | (y & ~z);
    default:
        return x ^ (y | ~z);
    }
}

} // namespace

void RRIPEMD160::ProcessBlocks(const quint32* words, size_t count)
{
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 x[16];
        std::memcpy(x, words, sizeof(x));
        quint32 al = fState[0], bl = fState[1], cl = fState[2], dl = fState[3], el = fState[4];
        quint32 ar = al, br = bl, cr = cl, dr = dl, er = el;
#pragma GCC unroll 80
        for (int j = 0; j < 80; ++j) {
            const int round = j / 16;
            quint32 t =
                R_Rotl32(al + Function(round, bl, cl, dl) + x[kWordLeft[j]] + kConstLeft[round], kShiftLeft[j]) + el;
            al = el;
            el = dl;
            dl = R_Rotl32(cl, 10);
            cl = bl;
            bl = t;
            t = R_Rotl32(ar + Function(4 - round, br, cr, dr) + x[kWordRight[j]] + kConstRight[round], kShiftRight[j]) +
                er;
            ar = er;
            er = dr;
            dr = R_Rotl32(cr, 10);
            cr = br;
            br = t;
        }
        const quint32 t = fState[1] + cl + dr;
        fState[1] = fState[2] + dl + er;
        fState[2] = fState[3] + el + ar;
        fState[3] = fState[4] + al + br;
        fState[4] = fState[0] + bl + cr;
        fState[0] = t;
    }
}
