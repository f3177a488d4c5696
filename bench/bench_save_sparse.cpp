#include "BenchBars.h"
#include "BenchTiming.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A 16 GiB sparse file with 64 MiB of data in it, one byte inserted at 0 and saved in place, against a copy of
// the same file by cp --sparse=always. The two run in turns in one process, so that both meet the same disk and
// cache; their medians are compared. The save makes its file durable, so the copy is timed with a sync of the
// copy after it; the plain cp time is printed too.

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kSize = Rint64(16) << 30;
constexpr Rint64 kExtent = kMiB;
constexpr Rint64 kStride = 256 * kMiB;
constexpr int kRounds = 5;

Rint64 Allocated(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? Rint64(info.st_blocks) * 512 : -1;
}

struct Results
{
    std::vector<double> save;
    std::vector<double> copySync;
    std::vector<double> copy;
    Rint64 savedBlocks = 0;
    bool ok = false;
    QString error;
};

bool MakeSparse(const QString& name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    std::vector<Ruint64> buffer(size_t(kExtent / 8));
    Ruint64 state = 0x9E3779B97F4A7C15ULL;
    bool made = true;
    for (Rint64 at = 0; at < kSize && made; at += kStride) {
        for (Ruint64& word : buffer) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        made = ::pwrite(fd, buffer.data(), size_t(kExtent), at) == kExtent;
    }
    made = made && ::ftruncate(fd, kSize) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return made;
}

// The rounds, once for both benchmarks.
const Results& Run()
{
    static Results results;
    static bool ran = false;
    if (ran)
        return results;
    ran = true;
    R_InitDataEngine();
    QTemporaryDir dir;
    gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    const QString name = dir.filePath(QStringLiteral("sparse.bin"));
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));
    if (!MakeSparse(name) || Allocated(name) > kSize / 8) {
        results.error = QStringLiteral("no sparse file on this file system");
        return results;
    }
    for (int round = 0; round < kRounds; ++round) {
        {
            std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
            const unsigned char byte = 0x42;
            if (file->Open(name, 0) != 0 || file->InsertBytes(0, 1, &byte, -1, 1) != 1) {
                results.error = QStringLiteral("cannot edit the sparse file");
                return results;
            }
            const Clock::time_point start = Clock::now();
            const int saved = file->QuickSave(QString(), nullptr);
            results.save.push_back(Seconds(start));
            if (saved != 0) {
                results.error = QStringLiteral("save failed");
                return results;
            }
        }
        results.savedBlocks = std::max(results.savedBlocks, Allocated(name));
        ::sync();

        Clock::time_point start = Clock::now();
        int code = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--sparse=always"), name, copy});
        results.copy.push_back(Seconds(start));
        QFile::remove(copy);
        ::sync();
        start = Clock::now();
        code |=
            QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral("-c"),
                               QStringLiteral("cp --sparse=always -- \"$0\" \"$1\" && sync -- \"$1\""), name, copy});
        results.copySync.push_back(Seconds(start));
        QFile::remove(copy);
        ::sync();
        if (code != 0) {
            results.error = QStringLiteral("cp failed");
            return results;
        }
    }
    results.ok = true;
    std::printf("16 GiB sparse file, 64 MiB of data, one byte inserted at 0; medians of %d interleaved rounds:\n"
                "  save %.3f s, cp --sparse=always and sync %.3f s (ratio %.2f, bar 2), cp alone %.3f s (ratio %.2f)\n"
                "  saved file allocates %.1f MiB\n",
                kRounds, Median(results.save), Median(results.copySync),
                Median(results.save) / std::max(1e-9, Median(results.copySync)), Median(results.copy),
                Median(results.save) / std::max(1e-9, Median(results.copy)),
                double(results.savedBlocks) / double(kMiB));
    return results;
}

void Report(benchmark::State& state, const std::vector<double> Results::*times)
{
    const Results& results = Run();
    for (auto _ : state) {
        if (!results.ok) {
            state.SkipWithError(results.error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(Median(results.*times));
    }
    if (results.ok && results.savedBlocks > 64 * kMiB + 16 * kMiB)
        state.SkipWithError("the saved file filled its holes");
}

void BM_SaveSparse16G(benchmark::State& state)
{
    Report(state, &Results::save);
}
BENCHMARK(BM_SaveSparse16G)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_CpSparseSync16G(benchmark::State& state)
{
    Report(state, &Results::copySync);
}
BENCHMARK(BM_CpSparseSync16G)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

// A save of a sparse file after an insert at 0 takes at most twice a sparse copy with sync of the same file, its
// saved file allocating about its data only.
ZYQ_BENCH_BARS({"BM_SaveSparse16G/iterations:1/manual_time", 2.0, "BM_CpSparseSync16G/iterations:1/manual_time"})
