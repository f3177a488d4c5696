#pragma once

#include "RChecksumBlock.h"
#include "RUtilNumber.h"

#include <QtGlobal>
#include <algorithm>

// How a block hash pads its message and prints its result.
struct RBlockHashShape
{
    int blockSize;         // bytes that one ProcessBlock takes
    bool bigEndian;        // byte order of the length field and of the printed words
    unsigned char padByte; // the first byte behind the message
    int lengthFieldSize;   // 8 or 16 bytes
};

// What the block hashes share: the state words, the padding of the last block and the printed digest (each word
// as hex digits, in the shape's byte order). To add one: derive from RBlockHash<Self, Word, state words, shape>,
// give the initial state to its constructor and write a public ProcessBlocks(const Word*, size_t) over whole
// blocks. Any thread; one object per thread.
template <class Derived, typename Word, int StateWords, RBlockHashShape Shape> class RBlockHash
{
public:
    static constexpr int kBlockSize = Shape.blockSize;

    void ProcessBlock(const Word* words) { static_cast<Derived*>(this)->ProcessBlocks(words, 1); }
    static quint32 PadBlock(unsigned char* buffer, quint32 length, quint64 totalLength)
    {
        return R_PadBlock(kBlockSize, buffer, length, totalLength, Shape.bigEndian, Shape.padByte,
                          Shape.lengthFieldSize);
    }
    void GetDigest(char* text) const { PrintWords(text, StateWords); }

protected:
    explicit RBlockHash(const Word (&initial)[StateWords]) { std::copy(initial, initial + StateWords, fState); }

    // The first count state words as the digest prints them.
    void PrintWords(char* text, int count) const
    {
        constexpr int kDigits = 2 * int(sizeof(Word));
        for (int i = 0; i < count; ++i) {
            char* at = text + kDigits * i;
            const int room = kDigestTextSize - kDigits * i;
            if constexpr (sizeof(Word) == 4)
                R_SPrintfHex(at, room, "%08X", Shape.bigEndian ? fState[i] : __builtin_bswap32(fState[i]));
            else
                R_SPrintfHex(
                    at, room, "%016llX",
                    static_cast<unsigned long long>(Shape.bigEndian ? fState[i] : __builtin_bswap64(fState[i])));
        }
    }

    Word fState[StateWords];
};
