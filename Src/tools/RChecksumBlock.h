#pragma once

#include <QtGlobal>

// Helpers shared by the block hashes. Any thread.

// Reverses the bytes of each word in place; returns the pointer just past the last word.
quint32* R_ByteReverse(quint32* words, size_t count);
quint64* R_ByteReverse64(quint64* words, size_t count);

// Appends the pad byte, zeros and the message length in bits (a field of 8 or 16 bytes, big- or little-endian)
// behind length bytes of data, so that the padded length is a multiple of blockSize; returns that length. The
// buffer must hold one block plus the length field beyond the data.
quint32 R_PadBlock(int blockSize, unsigned char* buffer, quint32 length, quint64 totalLength, int bigEndian,
                   unsigned char padByte, int fieldSize);

inline quint32 R_Rotl32(quint32 value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

inline quint64 R_Rotr64(quint64 value, int bits)
{
    return (value >> bits) | (value << (64 - bits));
}

inline quint32 R_Rotr32(quint32 value, int bits)
{
    return (value >> bits) | (value << (32 - bits));
}

// Room that every GetDigest text needs, terminator included.
constexpr int kDigestTextSize = 129;
