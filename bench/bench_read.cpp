#include "BenchBars.h"
#include "BenchMemory.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;

// The real-data file is 2 GB unless the disk cannot hold it (ZYQ_BENCH_READ_MB overrides); the cached file
// 128 MiB; the sparse file 16 GB, which costs no space.
struct ReadFiles
{
    ReadFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        big = dir.filePath(QStringLiteral("big.bin"));
        cached = dir.filePath(QStringLiteral("cached.bin"));
        sparse = dir.filePath(QStringLiteral("sparse.bin"));
        bigSize = Rint64(2000) * 1000 * 1000;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_READ_MB");
        if (!wanted.isEmpty())
            bigSize = wanted.toLongLong() * kMiB;
        struct statvfs fs;
        if (::statvfs(QFile::encodeName(dir.path()).constData(), &fs) == 0) {
            const Rint64 room = Rint64(fs.f_bavail) * Rint64(fs.f_frsize) - 128 * kMiB - 512 * kMiB;
            if (room < bigSize) {
                bigSize = std::max<Rint64>(room, 256 * kMiB) / kMiB * kMiB;
                std::printf("Disk space: real-data file shrunk to %lld MiB\n", bigSize / kMiB);
            }
        }
        ok = MakeRandom(big, bigSize) && MakeRandom(cached, 128 * kMiB) && MakeSparse(sparse, Rint64(16) << 30);
    }

    static bool MakeRandom(const QString& name, Rint64 size)
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(7);
        for (Rint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (file.write(block.constData(), std::min<Rint64>(kMiB, size - done)) <= 0)
                return false;
        }
        return true;
    }

    static bool MakeSparse(const QString& name, Rint64 size)
    {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool made = ::ftruncate(fd, size) == 0;
        ::close(fd);
        return made;
    }

    QTemporaryDir dir;
    QString big;
    QString cached;
    QString sparse;
    Rint64 bigSize = 0;
    bool ok = false;
};

const ReadFiles& Files()
{
    static const ReadFiles files;
    return files;
}

// Reads the whole file in chunks the way callers do: around the cache when it is big.
bool ReadAllOf(RFile* file, Rint64 chunk, std::vector<unsigned char>& buffer)
{
    const int useCache = file->IsBigFile() ? 0 : 1;
    for (Rint64 at = 0; at < file->GetSize(); at += chunk) {
        const Rint64 count = std::min(chunk, file->GetSize() - at);
        if (file->ReadBytes(at, count, buffer.data(), useCache, 0, 1) != count)
            return false;
    }
    return true;
}

void Cat(benchmark::State& state, const QString& name, Rint64 size)
{
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QStringLiteral("/dev/null"));
        cat.start(QStringLiteral("cat"), {name});
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0)
            state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void Read(benchmark::State& state, const QString& name, Rint64 chunk, bool warm)
{
    Files();
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (!Files().ok || file->Open(name, 0) != 0) {
        state.SkipWithError("cannot create the files");
        return;
    }
    gCache->SetMemLimit(Rint64(1) << 30);
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk));
    // The first pass mostly measures the page faults of fresh memory. A pass over a file larger than the cache's
    // trial bound keeps only its tail loaded, so later passes read the rest again from the page cache.
    if (warm && !ReadAllOf(file.get(), chunk, buffer))
        state.SkipWithError("short read");
    for (auto _ : state)
        if (!ReadAllOf(file.get(), chunk, buffer))
            state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() * file->GetSize());
}

// Runs first, before other benchmarks fill the heap. A full scan of a 16 GB file under a 64 MiB limit: memory
// stays near the limit and the file stays one piece.
void BM_ScanSparse16G(benchmark::State& state)
{
    const ReadFiles& files = Files(); // starts the engine
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (!files.ok || file->Open(files.sparse, 0) != 0) {
        state.SkipWithError("cannot create the files");
        return;
    }
    const Rint64 limit = 64 * kMiB;
    gCache->SetMemLimit(limit);
    std::vector<unsigned char> buffer(static_cast<size_t>(kMiB));
    ::malloc_trim(0); // what making the files left behind is not the scan's
    Rint64 peak = 0;
    for (auto _ : state) {
        const int useCache = file->IsBigFile() ? 0 : 1;
        for (Rint64 at = 0; at < file->GetSize(); at += kMiB) {
            file->ReadBytes(at, kMiB, buffer.data(), useCache, 0, 1);
            if ((at & (256 * kMiB - 1)) == 0)
                peak = std::max(peak, ResidentBytes());
        }
    }
    state.counters["peakRSS_MiB"] = double(peak) / double(kMiB);
    state.counters["pieces"] = file->GetBlockCount();
    if (peak > limit + 64 * kMiB)
        state.SkipWithError("resident memory above the limit + 64 MiB");
    if (file->GetBlockCount() != 1)
        state.SkipWithError("the scan split the file");
    state.SetBytesProcessed(state.iterations() * file->GetSize());
}
BENCHMARK(BM_ScanSparse16G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_CatBig(benchmark::State& state)
{
    Cat(state, Files().big, Files().bigSize);
}
BENCHMARK(BM_CatBig)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ReadBig(benchmark::State& state)
{
    Read(state, Files().big, kMiB, false);
}
BENCHMARK(BM_ReadBig)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CatCached(benchmark::State& state)
{
    Cat(state, Files().cached, 128 * kMiB);
}
BENCHMARK(BM_CatCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCached(benchmark::State& state)
{
    Read(state, Files().cached, 64 * 1024, true);
}
BENCHMARK(BM_ReadCached)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Throughput at least 0.7x cat's around the cache and 0.3x through it; the sparse scan must finish (it reports
// an error, and so misses its bar, when memory or the piece count grow).
ZYQ_BENCH_BARS({"BM_ReadBig/min_time:2.000/real_time", 1.0 / 0.7, "BM_CatBig/min_time:2.000/real_time"},
               {"BM_ReadCached/real_time", 1.0 / 0.3, "BM_CatCached/real_time"},
               ZYQ_BAR_TIME("BM_ScanSparse16G/iterations:1/real_time", 120.0e9))
