#include "RComparePass.h"

#include <atomic>

namespace {

std::atomic<RComparePassFactory> sFactory{nullptr};

} // namespace

void R_SetComparePassFactory(RComparePassFactory factory)
{
    sFactory.store(factory);
}

RComparePassFactory R_GetComparePassFactory()
{
    return sFactory.load();
}
