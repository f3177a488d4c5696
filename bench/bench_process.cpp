// The process model and its dialog. Finding the heap of a view position and mapping it to a process address read
// one line of the view's compact index (about 2 and 3 bytes a slice of the view): with 1,000,000 heaps at most twice
// the cost with 1,000. The positions are random, so each lookup reads memory far from the last one.
// Reading and limiting a process, filling the dialog's heap list and painting its memory bar are linear: 100,000
// heaps at most 150 times 1,000.

#include "BenchBars.h"
#include "FormOpenProcess.h"
#include "InProcessSource.h"
#include "RProcess.h"
#include "RTheme.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

// The heaps the stand-in lists, made afresh at every listing as a platform makes them: a copy of a list kept
// aside read a second list as large from memory once it no longer fitted the caches, which only the stand-in does.
// Counters instead of remainders keep the making cheap beside what is timed.
void MakeHeaps(int count, std::vector<RProcessHeap>& heaps)
{
    heaps.reserve(size_t(count));
    Ruint64 address = 0x10000;
    int by7 = 0;
    int by5 = 0;
    int by3 = 0;
    for (int i = 0; i < count; ++i) {
        RProcessHeap heap;
        heap.startAddress = address;
        heap.size = 0x1000 + Ruint64(by7) * 0x100;
        heap.flags = by5 == 0 ? 0x200 : (by3 == 0 ? 0x1 : 0x3);
        heaps.push_back(heap);
        address += heap.size + 0x1000;
        by7 = by7 == 6 ? 0 : by7 + 1;
        by5 = by5 == 4 ? 0 : by5 + 1;
        by3 = by3 == 2 ? 0 : by3 + 1;
    }
}

// A platform with one described process of count heaps.
InProcessSource* Install(int count)
{
    auto source = std::make_unique<InProcessSource>(false);
    InProcessSource* raw = source.get();
    InProcessSource::Process& process = raw->Add(QStringLiteral("bench"), 1);
    process.makeHeaps = [count](std::vector<RProcessHeap>& heaps) { MakeHeaps(count, heaps); };
    process.modules = {RProcessModule{QStringLiteral("m"), 0x10000, Ruint64(count) * 0x1000}};
    RProcess::InstallSource(std::move(source));
    return raw;
}

std::unique_ptr<RProcess> Limited(int count)
{
    Install(count);
    auto process = std::make_unique<RProcess>(QStringLiteral("bench"), 1);
    process->ReadHeapsAndModules();
    process->LimitProcessByFlags(1);
    return process;
}

void BM_FindHeap(benchmark::State& state)
{
    const auto process = Limited(int(state.range(0)));
    std::mt19937_64 random(1);
    const Rint64 size = process->GetViewSize();
    for (auto _ : state)
        benchmark::DoNotOptimize(process->FindHeap(Rint64(random() % Ruint64(size))));
}
BENCHMARK(BM_FindHeap)->Arg(1000)->Arg(1000000);

void BM_MapLocalAddressToPhysical(benchmark::State& state)
{
    const auto process = Limited(int(state.range(0)));
    std::mt19937_64 random(2);
    const Rint64 size = process->GetViewSize();
    for (auto _ : state)
        benchmark::DoNotOptimize(process->MapLocalAddressToPhysical(Rint64(random() % Ruint64(size))));
}
BENCHMARK(BM_MapLocalAddressToPhysical)->Arg(1000)->Arg(1000000);

void BM_ReadAndLimit(benchmark::State& state)
{
    Install(int(state.range(0)));
    for (auto _ : state) {
        RProcess process(QStringLiteral("bench"), 1);
        process.ReadHeapsAndModules();
        benchmark::DoNotOptimize(process.LimitProcessByFlags(1));
    }
}
BENCHMARK(BM_ReadAndLimit)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct Dialog
{
    explicit Dialog(int count)
    {
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
        Install(count);
        dialog = std::make_unique<TFormOpenProcess>();
        dialog->Setup();
    }
    ~Dialog()
    {
        dialog.reset();
        gTheme = nullptr;
    }
    std::unique_ptr<RTheme> theme;
    std::unique_ptr<TFormOpenProcess> dialog;
};

void BM_FillHeaps(benchmark::State& state)
{
    Dialog dialog(int(state.range(0)));
    for (auto _ : state)
        dialog.dialog->FillHeaps();
}
BENCHMARK(BM_FillHeaps)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaintBar(benchmark::State& state)
{
    Dialog dialog(int(state.range(0)));
    QImage image(64, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        dialog.dialog->PaintMemoryBar(&painter, image.width(), image.height());
    }
}
BENCHMARK(BM_PaintBar)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_FindHeap/1000000", 2.0, "BM_FindHeap/1000"},
               {"BM_MapLocalAddressToPhysical/1000000", 2.0, "BM_MapLocalAddressToPhysical/1000"},
               {"BM_ReadAndLimit/100000", 150.0, "BM_ReadAndLimit/1000"},
               {"BM_FillHeaps/100000", 150.0, "BM_FillHeaps/1000"}, {"BM_PaintBar/100000", 150.0, "BM_PaintBar/1000"})
