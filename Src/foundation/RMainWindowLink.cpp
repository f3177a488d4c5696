#include "RMainWindowLink.h"

#include "RUtilCore.h"

#include <atomic>

namespace {
std::atomic<RMainWindowLink*> gMainWindowLink{nullptr};
}

void R_SetMainWindowLink(RMainWindowLink* link)
{
    gMainWindowLink.store(link, std::memory_order_release);
    R_SetMainWindowObject(link ? link->GetObject() : nullptr);
}

RMainWindowLink* R_GetMainWindowLink()
{
    return gMainWindowLink.load(std::memory_order_acquire);
}
