#include "FuzzSyntaxRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSyntaxRead(data, size);
}
