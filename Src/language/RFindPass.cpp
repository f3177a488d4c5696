#include "RFindPass.h"

#include <atomic>

namespace {

std::atomic<RFindPassFactory> sFactory{nullptr};

} // namespace

void R_SetFindPassFactory(RFindPassFactory factory)
{
    sFactory.store(factory);
}

RFindPassFactory R_GetFindPassFactory()
{
    return sFactory.load();
}
