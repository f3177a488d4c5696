#include "BenchBars.h"
#include "RTheme.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <new>

// Every allocation of the process is counted, so that a colour look-up that allocates shows.
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// One call is GetColor of one slot; the loop walks all slots, so unset slots follow their chains.
void BM_ThemeGetColor(benchmark::State& state)
{
    static RTheme theme;
    gTheme = &theme;
    theme.ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
    const long before = gAllocations.load();
    for (auto _ : state) {
        for (int slot = 0; slot < RTheme::kSlotCount; ++slot)
            benchmark::DoNotOptimize(theme.GetColor(slot));
    }
    const long allocated = gAllocations.load() - before;
    state.SetItemsProcessed(state.iterations() * RTheme::kSlotCount);
    state.counters["allocations"] = double(allocated);
    if (allocated != 0)
        state.SkipWithError("GetColor allocated");
}
BENCHMARK(BM_ThemeGetColor);

// The bar's unit: one call of GetColor, from the time of a sweep over all slots.
void BM_ThemeGetColorPerCall(benchmark::State& state)
{
    static RTheme theme;
    theme.ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    int slot = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(theme.GetColor(slot));
        slot = slot + 1 == RTheme::kSlotCount ? 0 : slot + 1;
    }
    if (gAllocations.load() != before)
        state.SkipWithError("GetColor allocated");
}
BENCHMARK(BM_ThemeGetColorPerCall);

} // namespace

ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_ThemeGetColorPerCall", 10.0), ZYQ_BAR_TIME("BM_ThemeGetColor", 325 * 10.0))
