#include "BenchBars.h"
#include "RHashTable.h"
#include "RList.h"
#include "RListUInt64.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// Keep freed arrays in the heap: otherwise every iteration's growth faults in fresh pages, and on a virtual
// machine those faults cost far more than the list, so the figure would measure the machine.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

void BM_RListAppend(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        RList list;
        for (int i = 0; i < n; ++i)
            list.Add(reinterpret_cast<void*>(std::uintptr_t(i + 1)));
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RListAppend)->Arg(100000);

// The same growth through the standard library, as the reference for the list's bar.
void BM_VectorAppend(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<void*> list;
        for (int i = 0; i < n; ++i)
            list.push_back(reinterpret_cast<void*>(std::uintptr_t(i + 1)));
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorAppend)->Arg(100000);

void BM_RHashTableFind(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<std::string> keys;
    keys.reserve(n);
    // Identifier-like names from a fixed generator; numbered names would be a worst case for an order-free hash.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < n; ++i) {
        std::string key(4 + next() % 9, 'a');
        for (char& c : key)
            c = char('a' + next() % 26);
        keys.push_back(key);
    }
    RHashTable table(4);
    for (int i = 0; i < n; ++i)
        table.Add(keys[i].c_str(), &keys[i], 0);
    int at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Find(keys[at].c_str()));
        at = (at + 1) % n;
    }
}
BENCHMARK(BM_RHashTableFind)->Arg(10000);

void BM_RListUInt64QuickFind(benchmark::State& state)
{
    const int n = int(state.range(0));
    RListUInt64 list;
    for (int i = 0; i < n; ++i)
        list.Add(Ruint64(i) * 0x4000);
    Ruint64 value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.QuickFind(value));
        value = (value + 0x1234567) % (Ruint64(n) * 0x4000);
    }
}
BENCHMARK(BM_RListUInt64QuickFind)->Arg(1 << 20);

} // namespace

// Generous bars: they catch a lost doubling or a degenerate hash, not a few percent.
ZYQ_BENCH_BARS({"BM_RListAppend/100000", 4.0, "BM_VectorAppend/100000"}, ZYQ_BAR_TIME("BM_RHashTableFind/10000", 400.0),
               ZYQ_BAR_TIME("BM_RListUInt64QuickFind/1048576", 500.0))
