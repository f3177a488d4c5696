#include "RRunMemory.h"

#include "ERunMemoryExceeded.h"
#include "RSettings.h"
#include "RUtilCore.h"

#include <algorithm>

namespace {

struct Budget
{
    Rint64 limit = 0;
    Rint64 used = 0;
    Rint64 peak = 0;
};

thread_local Budget* tBudget = nullptr;
thread_local Rint64 tLastPeak = 0;

} // namespace

RRunMemory::Scope::Scope()
{
    if (tBudget)
        return;
    tBudget = new Budget{Limit(), 0, 0};
    installed = true;
}

RRunMemory::Scope::~Scope()
{
    if (!installed)
        return;
    tLastPeak = tBudget->peak;
    delete tBudget;
    tBudget = nullptr;
}

Rint64 RRunMemory::Limit()
{
    const int megabytes = gSettings->runMemoryMegabytes;
    if (megabytes > 0)
        return Rint64(megabytes) << 20;
    return std::max<Rint64>(Rint64(R_GetPhysicalMemorySize() / 4), Rint64(64) << 20);
}

void RRunMemory::Charge(Rint64 bytes)
{
    Budget* budget = tBudget;
    if (!budget)
        return;
    if (bytes > budget->limit - budget->used)
        throw ERunMemoryExceeded();
    Add(bytes);
}

void RRunMemory::Add(Rint64 bytes)
{
    Budget* budget = tBudget;
    if (!budget)
        return;
    budget->used += bytes;
    budget->peak = std::max(budget->peak, budget->used);
}

void RRunMemory::Release(Rint64 bytes)
{
    Budget* budget = tBudget;
    if (budget)
        budget->used = std::max<Rint64>(budget->used - bytes, 0);
}

Rint64 RRunMemory::Used()
{
    return tBudget ? tBudget->used : 0;
}

Rint64 RRunMemory::Peak()
{
    return tBudget ? tBudget->peak : 0;
}

Rint64 RRunMemory::CurrentLimit()
{
    return tBudget ? tBudget->limit : 0;
}

Rint64 RRunMemory::LastRunPeak()
{
    return tLastPeak;
}
