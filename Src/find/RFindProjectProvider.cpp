#include "RFindProjectProvider.h"

#include <atomic>

namespace {
std::atomic<RFindProjectProvider*> gProjectProvider{nullptr};
}

void R_SetFindProjectProvider(RFindProjectProvider* provider)
{
    gProjectProvider.store(provider);
}

RFindProjectProvider* R_GetFindProjectProvider()
{
    return gProjectProvider.load();
}
