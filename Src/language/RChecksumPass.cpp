#include "RChecksumPass.h"

#include <atomic>

namespace {

std::atomic<RChecksumPassFactory> sFactory{nullptr};

} // namespace

void R_SetChecksumPassFactory(RChecksumPassFactory factory)
{
    sFactory.store(factory);
}

RChecksumPassFactory R_GetChecksumPassFactory()
{
    return sFactory.load();
}
