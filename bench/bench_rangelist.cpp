#include "BenchBars.h"
#include "BenchTiming.h"
#include "RRangeList.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr Rint64 kSpacing = 64; // one 16-byte range every 64 bytes: 64 ranges in every window
constexpr Rint64 kWindow = 4096;
constexpr int kProbes = 10000;

void FillSpaced(RRangeList& list, Rint64 records)
{
    const RTextColor color(gColorNone, 0x00FFFF);
    for (Rint64 i = 0; i < records; ++i)
        list.AddRange(i * kSpacing + 8, 16, color);
}

// One painted window of a document: colour the window, then ask about cells in it, as the editor does while it
// paints. The window moves through the file so that a large list cannot stay in the cache by accident.
void BM_RangeListPaint(benchmark::State& state)
{
    const Rint64 records = state.range(0);
    RRangeList list(1);
    FillSpaced(list, records);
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

// Look-ups spread over the whole list, so that each one walks the index from the top.
void BM_RangeListIsInRange(benchmark::State& state)
{
    const Rint64 records = state.range(0);
    RRangeList list(1);
    FillSpaced(list, records);
    const Rint64 span = records * kSpacing;
    Rint64 position = 0;
    for (auto _ : state) {
        int hits = 0;
        for (int probe = 0; probe < kProbes; ++probe) {
            position = (position + 7919 * kSpacing + 13) % span;
            hits += list.IsInRange(position);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RangeListIsInRange)->Arg(1000000);

// One byte inserted at 0 moves every record.
void BM_RangeListInsertAtStart(benchmark::State& state)
{
    RRangeList list(1);
    FillSpaced(list, state.range(0));
    for (auto _ : state)
        list.InsertBytes(0, 1);
}
BENCHMARK(BM_RangeListInsertAtStart)->Arg(1000)->Arg(1000000);

// The modified-byte marks of a 64 MiB file under random one-byte inserts and deletes, as the file keeps them.
// Each run first makes range(0) edits untimed, then times batches of kBatch more: the cost of an edit once that
// many were made. A batch takes about a millisecond, so the thread's processor time is what is timed: a scheduler
// tick lost to another process would otherwise add several batches' worth to one side.
constexpr int kBatch = 1000;

struct EditRun
{
    RRangeList marks{1};
    Rint64 size = 64 << 20;
    std::mt19937_64 random{5};

    void Edit()
    {
        const RTextColor color(gColorNone, 0x0000FF);
        const Rint64 at = Rint64(random() % Ruint64(size));
        if (random() % 2 == 0) {
            marks.InsertBytes(at, 1);
            marks.ChangeBytes(at, 1, color, true);
            ++size;
        } else {
            marks.DeleteBytes(at, 1);
            --size;
        }
    }
};

void BM_RangeListEdits(benchmark::State& state)
{
    EditRun run;
    for (Rint64 i = 0; i < state.range(0); ++i)
        run.Edit();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (int i = 0; i < kBatch; ++i)
            run.Edit();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.counters["records"] = double(run.marks.GetCount());
}
BENCHMARK(BM_RangeListEdits)->Arg(50000)->Arg(1000000)->Iterations(20)->UseManualTime();

} // namespace

// The figures of the plain sorted vector these lists were before (one record array, every later record moved on
// each edit), measured on this machine: painting and look-ups may cost at most 1.2 times as much now.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPaintBefore = 790e3;   // ns per window, AddressSanitizer build
constexpr double kLookUpsBefore = 7.2e6; // ns per 10,000 look-ups
#else
constexpr double kPaintBefore = 260e3;
constexpr double kLookUpsBefore = 5.9e6;
#endif

// Painting must not slow down with the size of the list beyond the look-up's logarithm; an edit costs about the
// same after a million edits as after fifty thousand, and moving every record about the same for a thousand
// records as for a million.
ZYQ_BENCH_BARS({"BM_RangeListPaint/1000000", 2.0, "BM_RangeListPaint/1000"},
               ZYQ_BAR_TIME("BM_RangeListPaint/1000000", 1.2 * kPaintBefore),
               ZYQ_BAR_TIME("BM_RangeListIsInRange/1000000", 1.2 * kLookUpsBefore),
               {"BM_RangeListEdits/1000000/iterations:20/manual_time", 2.0,
                "BM_RangeListEdits/50000/iterations:20/manual_time"},
               {"BM_RangeListInsertAtStart/1000000", 2.0, "BM_RangeListInsertAtStart/1000"})
