#pragma once

#include "RTypes.h"

#include <cstdio>

// The bytes between the stream's position and its end, so that a reader can refuse a count no file of that size
// could hold. Works on memory streams too (no descriptor needed); 0 when the stream cannot seek.
inline Rint64 R_StreamBytesLeft(FILE* file)
{
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return end > at ? Rint64(end - at) : 0;
}
