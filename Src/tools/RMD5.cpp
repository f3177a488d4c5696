#include "RMD5.h"

#include "RChecksumBlock.h"

#include <cstring>

namespace {

// floor(|sin(i + 1)| * 2^32).
constexpr quint32 kSine[64] = {
    0xD76AA478u, 0xE8C7B756u, 0x242070DBu, 0xC1BDCEEEu, 0xF57C0FAFu, 0x4787C62Au, 0xA8304613u, 0xFD469501u,
    0x698098D8u, 0x8B44F7AFu, 0xFFFF5BB1u, 0x895CD7BEu, 0x6B901122u, 0xFD987193u, 0xA679438Eu, 0x49B40821u,
    0xF61E2562u, 0xC040B340u, 0x265E5A51u, 0xE9B6C7AAu, 0xD62F105Du, 0x02441453u, 0xD8A1E681u, 0xE7D3FBC8u,
    0x21E1CDE6u, 0xC33707D6u, 0xF4D50D87u, 0x455A14EDu, 0xA9E3E905u, 0xFCEFA3F8u, 0x676F02D9u, 0x8D2A4C8Au,
    0xFFFA3942u, 0x8771F681u, 0x6D9D6122u, 0xFDE5380Cu, 0xA4BEEA44u, 0x4BDECFA9u, 0xF6BB4B60u, 0xBEBFBC70u,
    0x289B7EC6u, 0xEAA127FAu, 0xD4EF3085u, 0x04881D05u, 0xD9D4D039u, 0xE6DB99E5u, 0x1FA27CF8u, 0xC4AC5665u,
    0xF4292244u, 0x432AFF97u, 0xAB9423A7u, 0xFC93A039u, 0x655B59C3u, 0x8F0CCC92u, 0xFFEFF47Du, 0x85845DD1u,
    0x6FA87E4Fu, 0xFE2CE6E0u, 0xA3014314u, 0x4E0811A1u, 0xF7537E82u, 0xBD3AF235u, 0x2AD7D2BBu, 0xEB86D391u,
};

#define R_MD5_STEP(f, a, b, c, d, k, s, i) a = b + R_Rotl32(a + f(b, c, d) + x[k] + kSine[i], s)
#define R_MD5_F(b, c, d) (d ^ (b & (c ^ d)))
#define R_MD5_G(b, c, d) (c ^ (d & (b ^ c)))
#define R_MD5_H(b, c, d) (b ^ c ^ d)
#define R_MD5_I(b, c, d) (c ^ (b | ~d))

} // namespace

void RMD5::ProcessBlocks(const quint32* words, size_t count)
{
    quint32 a0 = fState[0], b0 = fState[1], c0 = fState[2], d0 = fState[3];
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 x[16];
        std::memcpy(x, words, sizeof(x));
        quint32 a = a0, b = b0, c = c0, d = d0;
#pragma GCC unroll 4
        for (int i = 0; i < 16; i += 4) {
            R_MD5_STEP(R_MD5_F, a, b, c, d, i, 7, i);
            R_MD5_STEP(R_MD5_F, d, a, b, c, i + 1, 12, i + 1);
            R_MD5_STEP(R_MD5_F, c, d, a, b, i + 2, 17, i + 2);
            R_MD5_STEP(R_MD5_F, b, c, d, a, i + 3, 22, i + 3);
        }
#pragma GCC unroll 4
        for (int i = 16; i < 32; i += 4) {
            R_MD5_STEP(R_MD5_G, a, b, c, d, (5 * i + 1) % 16, 5, i);
            R_MD5_STEP(R_MD5_G, d, a, b, c, (5 * i + 6) % 16, 9, i + 1);
            R_MD5_STEP(R_MD5_G, c, d, a, b, (5 * i + 11) % 16, 14, i + 2);
            R_MD5_STEP(R_MD5_G, b, c, d, a, (5 * i + 16) % 16, 20, i + 3);
        }
#pragma GCC unroll 4
        for (int i = 32; i < 48; i += 4) {
            R_MD5_STEP(R_MD5_H, a, b, c, d, (3 * i + 5) % 16, 4, i);
            R_MD5_STEP(R_MD5_H, d, a, b, c, (3 * i + 8) % 16, 11, i + 1);
            R_MD5_STEP(R_MD5_H, c, d, a, b, (3 * i + 11) % 16, 16, i + 2);
            R_MD5_STEP(R_MD5_H, b, c, d, a, (3 * i + 14) % 16, 23, i + 3);
        }
#pragma GCC unroll 4
        for (int i = 48; i < 64; i += 4) {
            R_MD5_STEP(R_MD5_I, a, b, c, d, (7 * i) % 16, 6, i);
            R_MD5_STEP(R_MD5_I, d, a, b, c, (7 * i + 7) % 16, 10, i + 1);
            R_MD5_STEP(R_MD5_I, c, d, a, b, (7 * i + 14) % 16, 15, i + 2);
            R_MD5_STEP(R_MD5_I, b, c, d, a, (7 * i + 21) % 16, 21, i + 3);
        }
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    fState[0] = a0;
    fState[1] = b0;
    fState[2] = c0;
    fState[3] = d0;
}
