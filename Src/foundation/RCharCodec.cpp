#include "RCharCodec.h"

#include <atomic>

namespace {
std::atomic<RCharCodecLocator> gCharCodecLocator{nullptr};
}

void R_SetCharCodecLocator(RCharCodecLocator locator)
{
    gCharCodecLocator.store(locator, std::memory_order_release);
}

RCharCodec* R_LocateCharCodec(int id)
{
    RCharCodecLocator locator = gCharCodecLocator.load(std::memory_order_acquire);
    return locator ? locator(id) : nullptr;
}
