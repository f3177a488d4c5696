#include "RFindProjectProvider.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gProviderLock;
// Guarded by gProviderLock.
std::shared_ptr<RFindProjectProvider> gProjectProvider;

} // namespace

void R_SetFindProjectProvider(std::shared_ptr<RFindProjectProvider> provider)
{
    std::shared_ptr<RFindProjectProvider> old;
    {
        const std::lock_guard<std::mutex> lock(gProviderLock);
        old = std::exchange(gProjectProvider, std::move(provider));
    }
    // The old one goes outside the lock: its destructor may be anything.
}

std::shared_ptr<RFindProjectProvider> R_GetFindProjectProvider()
{
    const std::lock_guard<std::mutex> lock(gProviderLock);
    return gProjectProvider;
}
