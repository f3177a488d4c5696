#include "RCodecs.h"

#include "REbcdicCodec.h"
#include "ROEMCodec.h"

#include <mutex>

void R_InitializeCustomCodecs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Constructing a codec registers it; the registry deletes it at exit.
        new REbcdicCodec;
        new ROEMCodec;
    });
}
