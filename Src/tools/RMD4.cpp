#include "RMD4.h"

#include "RChecksumBlock.h"

#include <cstring>

namespace {

inline quint32 F(quint32 x, quint32 y, quint32 z)
{
    return (x & y) | (~x & z);
}
inline quint32 G(quint32 x, quint32 y, quint32 z)
{
    return (x & y) | (x & z) | (y & z);
}
inline quint32 H(quint32 x, quint32 y, quint32 z)
{
    return x ^ y ^ z;
}

} // namespace

void RMD4::ProcessBlocks(const quint32* words, size_t count)
{
    static const int kShift1[4] = {3, 7, 11, 19};
    static const int kShift2[4] = {3, 5, 9, 13};
    static const int kShift3[4] = {3, 9, 11, 15};
    static const int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (size_t block = 0; block < count; ++block, words += 16) {
        quint32 x[16];
        std::memcpy(x, words, sizeof(x));
        quint32 v[4] = {fState[0], fState[1], fState[2], fState[3]};
        // Step i works on v[(4 - i % 4) % 4]: a, d, c, b in turn.
        for (int i = 0; i < 16; ++i) {
            const int a = (4 - i % 4) % 4;
            quint32& t = v[a];
            t = R_Rotl32(t + F(v[(a + 1) % 4], v[(a + 2) % 4], v[(a + 3) % 4]) + x[i], kShift1[i % 4]);
        }
        for (int i = 0; i < 16; ++i) {
            const int a = (4 - i % 4) % 4;
            const int k = (i % 4) * 4 + i / 4;
            quint32& t = v[a];
            t = R_Rotl32(t + G(v[(a + 1) % 4], v[(a + 2) % 4], v[(a + 3) % 4]) + x[k] + 0x5A827999u, kShift2[i % 4]);
        }
        for (int i = 0; i < 16; ++i) {
            const int a = (4 - i % 4) % 4;
            quint32& t = v[a];
            t = R_Rotl32(t + H(v[(a + 1) % 4], v[(a + 2) % 4], v[(a + 3) % 4]) + x[kOrder3[i]] + 0x6ED9EBA1u,
                         kShift3[i % 4]);
        }
        for (int i = 0; i < 4; ++i)
            fState[i] += v[i];
    }
}
