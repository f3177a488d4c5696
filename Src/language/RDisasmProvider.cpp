#include "RDisasmProvider.h"

#include <atomic>

namespace {

std::atomic<RDisasmProviderFactory> sFactory{nullptr};

} // namespace

void R_SetDisasmProviderFactory(RDisasmProviderFactory factory)
{
    sFactory.store(factory);
}

RDisasmProviderFactory R_GetDisasmProviderFactory()
{
    return sFactory.load();
}
