#include "BenchBars.h"
#include "RRangeList.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr Rint64 kSpacing = 64; // one 16-byte range every 64 bytes: 64 ranges in every window
constexpr Rint64 kWindow = 4096;
constexpr int kProbes = 10000;

// One painted window of a document: colour the window, then ask about cells in it, as the editor does while it
// paints. The window moves through the file so that a large list cannot stay in the cache by accident.
void BM_RangeListPaint(benchmark::State& state)
{
    const Rint64 records = state.range(0);
    RRangeList list(1);
    const RTextColor color(gColorNone, 0x00FFFF);
    for (Rint64 i = 0; i < records; ++i)
        list.AddRange(i * kSpacing + 8, 16, color);
    const Rint64 span = records * kSpacing - kWindow;

    std::vector<RTextColor> cells(kWindow);
    Rint64 window = 0;
    for (auto _ : state) {
        window = (window + 7919 * kSpacing + 13) % span;
        list.ColorArea(window, kWindow, cells.data());
        int hits = 0;
        for (int probe = 0; probe < kProbes; ++probe)
            hits += list.IsInRange(window + (probe * 37) % kWindow);
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_RangeListPaint)->Arg(1000)->Arg(1000000);

} // namespace

// Painting must not slow down with the size of the list beyond the look-up's logarithm.
ZYQ_BENCH_BARS({"BM_RangeListPaint/1000000", 2.0, "BM_RangeListPaint/1000"})
