#include "RToolEngines.h"

#include <atomic>

namespace {

std::atomic<RHexOperationEngine> sHexOperationEngine{nullptr};
std::atomic<RSortEngine> sSortEngine{nullptr};

} // namespace

void R_SetHexOperationEngine(RHexOperationEngine engine)
{
    sHexOperationEngine.store(engine);
}

RHexOperationEngine R_GetHexOperationEngine()
{
    return sHexOperationEngine.load();
}

void R_SetSortEngine(RSortEngine engine)
{
    sSortEngine.store(engine);
}

RSortEngine R_GetSortEngine()
{
    return sSortEngine.load();
}
