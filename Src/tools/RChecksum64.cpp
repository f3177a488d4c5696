#include "RChecksum64.h"

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

#include <cstdio>
#include <cstring>

namespace {

template <typename Word> quint64 SumWords(const unsigned char* data, quint32 length, bool bigEndian)
{
    const quint32 count = (length + sizeof(Word) - 1) / sizeof(Word);
    quint64 sum = 0;
    for (quint32 i = 0; i < count; ++i) {
        Word word;
        std::memcpy(&word, data + size_t(i) * sizeof(Word), sizeof(Word));
        if constexpr (sizeof(Word) == 2) {
            if (bigEndian)
                word = __builtin_bswap16(word);
        } else if constexpr (sizeof(Word) == 4) {
            if (bigEndian)
                word = __builtin_bswap32(word);
        } else {
            if (bigEndian)
                word = __builtin_bswap64(word);
        }
        sum += word;
    }
    return sum;
}

} // namespace

void RChecksum64::ProcessBlock(unsigned char* data, quint32 length, quint32 mask, int)
{
    if (length > kBufferSize)
        length = kBufferSize;
    if (length < kBufferSize)
        std::memset(data + length, 0, kBufferSize - length);
    if (mask & 0x1) {
        quint64 sum = 0;
        for (quint32 i = 0; i < length; ++i)
            sum += data[i];
        fSums[0] += sum;
    }
    if (mask & 0x2)
        fSums[1] += SumWords<quint16>(data, length, false);
    if (mask & 0x4)
        fSums[2] += SumWords<quint16>(data, length, true);
    if (mask & 0x8)
        fSums[3] += SumWords<quint32>(data, length, false);
    if (mask & 0x10)
        fSums[4] += SumWords<quint32>(data, length, true);
    if (mask & 0x20)
        fSums[5] += SumWords<quint64>(data, length, false);
    if (mask & 0x40)
        fSums[6] += SumWords<quint64>(data, length, true);
}

void RChecksum64::GetDigest(char* hex, char* decimal, int index, int precision) const
{
    if (index < 0 || index >= kSums || precision < 0 || precision > 3)
        return;
    const quint64 sum = fSums[index];
    quint64 value = sum;
    switch (precision) {
    case 0:
        R_SPrintfHex(hex, kDigestTextSize, "%08X %08X", unsigned(sum >> 32), unsigned(sum & 0xFFFFFFFFu));
        break;
    case 1:
        value = sum & 0xFFFFFFFFu;
        R_SPrintfHex(hex, kDigestTextSize, "%08llX", static_cast<unsigned long long>(value));
        break;
    case 2:
        value = sum & 0xFFFFu;
        R_SPrintfHex(hex, kDigestTextSize, "%04llX", static_cast<unsigned long long>(value));
        break;
    default:
        value = sum & 0xFFu;
        R_SPrintfHex(hex, kDigestTextSize, "%02llX", static_cast<unsigned long long>(value));
        break;
    }
    std::snprintf(decimal, kDigestTextSize, "%llu", static_cast<unsigned long long>(value));
}
