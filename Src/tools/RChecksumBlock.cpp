#include "RChecksumBlock.h"

#include <cstring>

quint32* R_ByteReverse(quint32* words, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap32(words[i]);
    return words + count;
}

quint64* R_ByteReverse64(quint64* words, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        words[i] = __builtin_bswap64(words[i]);
    return words + count;
}

quint32 R_PadBlock(int blockSize, unsigned char* buffer, quint32 length, quint64 totalLength, int bigEndian,
                   unsigned char padByte, int fieldSize)
{
    buffer[length] = padByte;
    int e = blockSize - int(length % quint32(blockSize)) - fieldSize;
    if (e <= 0)
        e += blockSize;
    std::memset(buffer + length + 1, 0, size_t(e - 1));
    unsigned char* field = buffer + length + e;
    const quint64 bits = totalLength * 8;
    if (bigEndian) {
        if (fieldSize == 16) {
            std::memset(field, 0, 8);
            field += 8;
        }
        for (int i = 0; i < 8; ++i)
            field[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    } else {
        for (int i = 0; i < 8; ++i)
            field[i] = static_cast<unsigned char>(bits >> (8 * i));
        if (fieldSize == 16)
            std::memset(field + 8, 0, 8);
    }
    return length + quint32(e + fieldSize);
}
