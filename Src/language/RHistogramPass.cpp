#include "RHistogramPass.h"

#include <atomic>

namespace {

std::atomic<RHistogramPassFactory> sFactory{nullptr};

} // namespace

void R_SetHistogramPassFactory(RHistogramPassFactory factory)
{
    sFactory.store(factory);
}

RHistogramPassFactory R_GetHistogramPassFactory()
{
    return sFactory.load();
}
