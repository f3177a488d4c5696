#include "BenchBars.h"
#include "BenchMemory.h"
#include "BenchTiming.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kCacheLimit = 10 * 1000 * 1000;

struct EditFiles
{
    EditFiles()
    {
        R_InitDataEngine();
        // The settings give the cache a quarter of memory; a small one makes resident growth show what the edits
        // keep, not what the cache may hold.
        gCache->SetMemLimit(kCacheLimit);
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }

    // Sparse: a 16 GB file costs no disk space.
    QString Sparse(Rint64 size)
    {
        const QString name = dir.filePath(QStringLiteral("sparse%1.bin").arg(size));
        if (!QFile::exists(name)) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                if (::ftruncate(fd, size) != 0)
                    size = 0;
                ::close(fd);
            }
        }
        return name;
    }

    std::unique_ptr<RFile> Open(Rint64 size)
    {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        file->Open(Sparse(size), 0);
        return file;
    }

    QTemporaryDir dir;
};

EditFiles& Files()
{
    static EditFiles files;
    return files;
}

// Runs first, before other benchmarks fill the heap. 1 GiB changed in 64 KiB steps with undo: the history and
// the journal keep every old and new byte, and must do so through the cache (and the swap file), not in RAM.
void BM_ChangeGiBUnderLimit(benchmark::State& state)
{
    const Rint64 limit = 64 * kMiB;
    const Rint64 total = 1024 * kMiB;
    const Rint64 step = 64 * 1024;
    std::vector<unsigned char> bytes(static_cast<size_t>(step));
    std::mt19937 random(3);
    for (unsigned char& c : bytes)
        c = static_cast<unsigned char>(random());
    Files(); // starts the engine
    Rint64 peak = 0;
    const Rint64 oldLimit = gCache->GetMemLimit();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = Files().Open(total);
        gCache->SetMemLimit(limit);
        ::malloc_trim(0);
        state.counters["startRSS_MiB"] = double(ResidentBytes()) / double(kMiB);
        state.ResumeTiming();
        bool changed = true;
        for (Rint64 at = 0; at < total && changed; at += step) {
            bytes[0] = static_cast<unsigned char>(at / step); // no two edits alike
            changed = file->ChangeBytes(at, step, bytes.data(), -1, 1) == step;
            if ((at & (64 * kMiB - 1)) == 0)
                peak = std::max(peak, ResidentBytes());
        }
        peak = std::max(peak, ResidentBytes());
        // A skipped run must not pause or resume its timer again.
        if (!changed) {
            state.SkipWithError("a change failed (could the swap file be written?)");
            break;
        }
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    gCache->SetMemLimit(oldLimit);
    state.counters["peakRSS_MiB"] = double(peak) / double(kMiB);
    std::printf(
        "1 GiB changed under a %lld MiB cache limit: resident memory at most %.1f MiB (%.1f MiB at the start)\n",
        static_cast<long long>(limit / kMiB), double(peak) / double(kMiB), state.counters["startRSS_MiB"].value);
    if (peak > limit + 64 * kMiB)
        state.SkipWithError("resident memory above the limit + 64 MiB");
}
BENCHMARK(BM_ChangeGiBUnderLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 10,000 one-byte inserts and 10,000 one-byte deletes at random places, each recorded for undo. The time is the
// wall clock's less the run-queue wait: a busy machine otherwise adds whole time slices to either side.
void BM_RandomEdits(benchmark::State& state)
{
    const Rint64 size = state.range(0) * kMiB;
    std::mt19937_64 random(1);
    const unsigned char byte = 0x41;
    Rint64 growth = 0;
    BusySeconds clock;
    for (auto _ : state) {
        std::unique_ptr<RFile> file = Files().Open(size);
        ::malloc_trim(0); // what earlier runs freed is not these edits'
        const Rint64 before = ResidentBytes();
        clock.Restart();
        for (int i = 0; i < 10000; ++i)
            file->InsertBytes(Rint64(random() % Ruint64(file->GetSize())), 1, &byte, -1, 1);
        for (int i = 0; i < 10000; ++i)
            file->DeleteBytes(Rint64(random() % Ruint64(file->GetSize())), 1, 1);
        state.SetIterationTime(clock.Elapsed());
        growth = std::max(growth, ResidentBytes() - before);
        file.reset();
    }
    state.counters["RSSgrowth_MiB"] = double(growth) / double(kMiB);
    if (growth > 32 * kMiB)
        state.SkipWithError("resident memory grew by more than 32 MiB");
}
BENCHMARK(BM_RandomEdits)->Arg(16)->Arg(16384)->UseManualTime()->Unit(benchmark::kMillisecond);

// Edits of a file already cut into the given number of pieces.
void BM_EditsAtPieces(benchmark::State& state)
{
    const Rint64 pieces = state.range(0);
    std::unique_ptr<RFile> file = Files().Open(Rint64(4096) * kMiB);
    const Rint64 step = file->GetSize() / pieces;
    // Each one-byte delete inside an unloaded block adds a piece; from the end down, so that positions hold.
    for (Rint64 at = step * (pieces - 1); at > 0; at -= step)
        file->DeleteBytes(at, 1, -1, 0);
    std::mt19937_64 random(2);
    const unsigned char byte = 0x42;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            file->InsertBytes(Rint64(random() % Ruint64(file->GetSize())), 1, &byte, -1, -1);
            file->DeleteBytes(Rint64(random() % Ruint64(file->GetSize())), 1, -1);
        }
    }
    state.counters["pieces"] = double(file->GetBlockCount());
}
// Each iteration adds at most 300 pieces; few iterations keep the count near the argument.
BENCHMARK(BM_EditsAtPieces)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

// Undo and redo of inserting a whole file: block descriptions, no byte copies.
void BM_UndoRedoInsertFile(benchmark::State& state)
{
    const Rint64 size = state.range(0) * kMiB;
    std::unique_ptr<RFile> file = Files().Open(kMiB);
    std::unique_ptr<RFile> other = Files().Open(size);
    file->InsertFromFile(kMiB / 2, other->GetSize(), other.get(), 1);
    for (auto _ : state) {
        file->Undo();
        file->Redo();
    }
}
BENCHMARK(BM_UndoRedoInsertFile)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// A run that misses its memory bound ends with an error, which counts as a missed bar.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_ChangeGiBUnderLimit/iterations:1/real_time", 300.0e9),
               {"BM_RandomEdits/16384/manual_time", 2.0, "BM_RandomEdits/16/manual_time"},
               {"BM_EditsAtPieces/100000/iterations:10", 12.0, "BM_EditsAtPieces/10000/iterations:10"},
               {"BM_UndoRedoInsertFile/1000", 2.0, "BM_UndoRedoInsertFile/1"});
