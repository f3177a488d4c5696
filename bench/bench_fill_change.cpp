#include "BenchBars.h"
#include "ChildPeak.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

// A fill overwrite of 3 GiB against one of 3 MiB, each starting and ending inside the 8 GiB fill block of a new
// document, with its undo and redo: both cut the same few pieces, so the long one may take at most twice the
// short one's time. The peak memory each adds is printed; more than 64 MiB for the long one counts as a miss.

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kGiB = Rint64(1) << 30;
constexpr Rint64 kDocument = 8 * kGiB;
constexpr Rint64 kStart = kGiB + 0x1234;
constexpr long long kPeakBar = 64 * kMiB;

int gMisses = 0;

struct Engine
{
    Engine()
    {
        R_InitDataEngine();
        // A cache that would let a fill that loads what it covers take gigabytes.
        gCache->SetMemLimit(2 * kGiB);
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }
    QTemporaryDir dir;
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

std::unique_ptr<RFile> NewDocument()
{
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Create(TheEngine().dir.filePath(QStringLiteral("fill.bin")), 0) != 0 ||
        file->InsertBytes(0, kDocument, nullptr, 0, -1) != kDocument)
        return nullptr;
    return file;
}

bool ChangeUndoRedo(RFile* file, Rint64 count)
{
    return file->ChangeBytes(kStart, count, nullptr, 0xA5, 1) == count && file->Undo() == 1 && file->Redo() == 1;
}

// Measured once per length, in a child whose peak starts from what it holds: Google Benchmark may run a case more
// than once while it chooses the number of iterations.
long long PeakGrowth(Rint64 count)
{
    static std::map<Rint64, long long> peaks;
    const auto known = peaks.find(count);
    if (known != peaks.end())
        return known->second;
    const long long peak = ChildPeakGrowth([count] {
        std::unique_ptr<RFile> file = NewDocument();
        return file && ChangeUndoRedo(file.get(), count);
    });
    std::printf("fill overwrite of %lld MiB with undo and redo: peak memory +%.1f MiB\n",
                static_cast<long long>(count / kMiB), double(peak) / double(kMiB));
    if (peak < 0 || (count >= kGiB && peak >= kPeakBar)) {
        std::printf("  missed: the peak bar is 64 MiB\n");
        ++gMisses;
    }
    peaks[count] = peak;
    return peak;
}

void BM_FillChange(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    TheEngine();
    const long long peak = PeakGrowth(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = NewDocument();
        state.ResumeTiming();
        if (!file || !ChangeUndoRedo(file.get(), count)) {
            state.SkipWithError("the fill overwrite failed");
            break;
        }
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / double(kMiB);
}
BENCHMARK(BM_FillChange)->Arg(3 * kMiB)->Arg(3 * kGiB)->Unit(benchmark::kMicrosecond);

} // namespace

int ZyqBenchMisses()
{
    return gMisses;
}

ZYQ_BENCH_BARS({"BM_FillChange/3221225472", 2.0, "BM_FillChange/3145728"})
