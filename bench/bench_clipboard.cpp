#include "BenchBars.h"
#include "BenchMemory.h"
#include "FakeClipboardPort.h"
#include "RCache.h"
#include "RClipboardGeneric.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

constexpr Rint64 kMiB = 1 << 20;

struct ClipboardFiles
{
    ClipboardFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        clipboard = std::make_unique<RClipboardGeneric>(nullptr, &port);
    }

    // Sparse: costs no disk space, reads as zeros.
    QString Sparse(Rint64 size)
    {
        const QString name = dir.filePath(QStringLiteral("sparse%1.bin").arg(size));
        if (!QFile::exists(name)) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                if (::ftruncate(fd, size) != 0)
                    std::fprintf(stderr, "could not size %s\n", qPrintable(name));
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

    // What a document window does on copy.
    void Copy(int slot, RFile* source, Rint64 size)
    {
        clipboard->SetCurrentSlot(slot);
        source->CopyToFile(0, size, clipboard->GetCurrentClipboardFile(), 1);
        clipboard->PromiseClipboardData(-1, nullptr, 0, 0, 0, 0, -1);
    }

    QTemporaryDir dir;
    FakeClipboardPort port;
    std::unique_ptr<RClipboardGeneric> clipboard;
};

ClipboardFiles& Files()
{
    static ClipboardFiles files;
    return files;
}

// Samples the resident size every millisecond while it lives.
class PeakSampler
{
public:
    PeakSampler()
        : fThread([this] {
              while (!fStop.load()) {
                  fPeak = std::max(fPeak.load(), ResidentBytes());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    Rint64 Stop()
    {
        fStop = true;
        fThread.join();
        return std::max(fPeak.load(), ResidentBytes());
    }

private:
    std::atomic<bool> fStop{false};
    std::atomic<Rint64> fPeak{0};
    std::thread fThread;
};

// Runs first, before other benchmarks fill the heap. A 1 GiB document copied whole into slot 1, then all files
// close: the slot takes the bytes over through the cache and the swap file, never all of them in memory.
void BM_CloseCopiedGiB(benchmark::State& state)
{
    const Rint64 limit = 64 * kMiB;
    const Rint64 total = 1024 * kMiB;
    ClipboardFiles& files = Files();
    const Rint64 oldLimit = gCache->GetMemLimit();
    Rint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> document = files.Open(total);
        gCache->SetMemLimit(limit);
        ::malloc_trim(0);
        state.counters["startRSS_MiB"] = double(ResidentBytes()) / double(kMiB);
        PeakSampler sampler;
        state.ResumeTiming();
        files.Copy(1, document.get(), total);
        RClipboard::UnlinkClipboards();
        document.reset();
        state.PauseTiming();
        peak = std::max(peak, sampler.Stop());
        const bool whole = files.clipboard->GetSlotFile(1)->GetSize() == total;
        files.clipboard->ClearAllClipboards();
        // A skipped run must not pause or resume its timer again.
        if (!whole) {
            state.SkipWithError("the slot lost bytes (could its swap file be written?)");
            break;
        }
        state.ResumeTiming();
    }
    gCache->SetMemLimit(oldLimit);
    state.counters["peakRSS_MiB"] = double(peak) / double(kMiB);
    if (peak > limit + 64 * kMiB)
        state.SkipWithError("resident memory above the cache limit + 64 MiB");
}
BENCHMARK(BM_CloseCopiedGiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Copying a range into slot 0 and promising it to other programs: block descriptions and a promise, whatever the
// size.
void BM_CopyRange(benchmark::State& state)
{
    const Rint64 size = state.range(0) * kMiB;
    ClipboardFiles& files = Files();
    std::unique_ptr<RFile> document = files.Open(Rint64(5) << 30);
    for (auto _ : state)
        files.Copy(0, document.get(), size);
    files.clipboard->ClearAllClipboards();
}
BENCHMARK(BM_CopyRange)->Arg(4)->Arg(4096)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

} // namespace

// A run that misses its memory bound ends with an error, which counts as a missed bar.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_CloseCopiedGiB/iterations:1/real_time", 600.0e9),
               {"BM_CopyRange/4096/min_time:0.500", 2.0, "BM_CopyRange/4/min_time:0.500"});
