#pragma once

#include <cstring>
#include <string>

// The calling convention the bridge gives every engine: zero-terminated UTF-8 in, the result in memory from the
// caller's allocator (which the caller frees) or null on failure, and messages through the caller's handler.
using BeautifyErrorHandler = void (*)(int number, const char* message);
using BeautifyAllocator = char* (*)(unsigned long size);

#define ZYQ_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

inline char* CopyOut(const std::string& text, BeautifyAllocator allocate)
{
    char* out = allocate(static_cast<unsigned long>(text.size() + 1));
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

inline void Report(BeautifyErrorHandler handler, int number, const std::string& message)
{
    if (handler)
        handler(number, message.c_str());
}
