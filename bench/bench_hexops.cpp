#include "BenchBars.h"
#include "BenchTiming.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "ROperation.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTypeNames.h"
#include "RUndoStack.h"
#include "RVariant.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

// Add over a 64 MiB and a 256 MiB range of a file with undo, built aside and swapped in: the time per MiB of the
// larger may be at most 1.25 times that of the smaller (the work grows with the bytes, nothing more). The two
// sides run in turns (64, 256, 64, 256, ...) in one process, each on a freshly opened document, and their medians
// are compared, so that a load that comes and goes on a shared machine falls on both.

namespace {

constexpr qint64 kMiB = 1 << 20;
constexpr qint64 kSmall = 64;
constexpr qint64 kLarge = 256;
constexpr int kRounds = 7;

struct Results
{
    // Seconds per MiB, one figure per round.
    std::vector<double> small;
    std::vector<double> large;
    QString error;
};

// A file of the size, every byte counting up. Written once: the operation changes the open document only.
bool WriteFile(const QString& path, qint64 mib)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(int(kMiB), '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i);
    for (qint64 done = 0; done < mib; ++done) {
        if (out.write(block) != block.size())
            return false;
    }
    return true;
}

// One Add over the whole file opened as a document; its time per MiB, or a negative number when it failed.
double TimeAdd(const QString& path, qint64 mib)
{
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (!file || file->Open(path, 0) != 0)
        return -1;
    const RVariant operand(kTypeUnsignedInt, 1);
    const Clock::time_point start = Clock::now();
    const Rint64 result = ROperation::PerformOperation(file.get(), 0, mib * kMiB, kOpAdd, &operand, nullptr, 0, 0);
    const double seconds = Seconds(start);
    if (result != mib * kMiB || !file->GetUndoStack() || file->GetUndoStack()->GetUndoCount() == 0)
        return -1;
    // With the document gone its swapped bytes are free again: every run starts from the same swap file rather
    // than one grown by all runs before it (which the page cache then has to write back).
    file.reset();
    gCache->CalculateUsedRanges();
    return seconds / double(mib);
}

const Results& Run()
{
    static Results results;
    static bool ran = false;
    if (ran)
        return results;
    ran = true;
    RProgress::CreateProgress();
    R_InitDataEngine();
    static QTemporaryDir dir;
    gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    if (!WriteFile(small, kSmall) || !WriteFile(large, kLarge)) {
        results.error = QStringLiteral("could not make the files");
        return results;
    }
    for (int round = 0; round < kRounds; ++round) {
        const double smallTime = TimeAdd(small, kSmall);
        const double largeTime = TimeAdd(large, kLarge);
        if (smallTime < 0 || largeTime < 0) {
            results.error = QStringLiteral("the operation failed");
            return results;
        }
        results.small.push_back(smallTime);
        results.large.push_back(largeTime);
    }
    std::printf("Add with undo, ms per MiB in %d interleaved rounds:\n  64 MiB: ", kRounds);
    for (double t : results.small)
        std::printf(" %.2f", t * 1e3);
    std::printf("\n  256 MiB:");
    for (double t : results.large)
        std::printf(" %.2f", t * 1e3);
    std::printf("\n  medians %.2f and %.2f (ratio %.2f, bar 1.25)\n", Median(results.small) * 1e3,
                Median(results.large) * 1e3, Median(results.large) / std::max(1e-12, Median(results.small)));
    return results;
}

void Report(benchmark::State& state, const std::vector<double> Results::*times)
{
    const Results& results = Run();
    for (auto _ : state) {
        if (!results.error.isEmpty()) {
            state.SkipWithError(results.error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(Median(results.*times));
    }
}

void BM_HexAddPerMiB64(benchmark::State& state)
{
    Report(state, &Results::small);
}
BENCHMARK(BM_HexAddPerMiB64)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_HexAddPerMiB256(benchmark::State& state)
{
    Report(state, &Results::large);
}
BENCHMARK(BM_HexAddPerMiB256)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

ZYQ_BENCH_BARS({"BM_HexAddPerMiB256/iterations:1/manual_time", 1.25, "BM_HexAddPerMiB64/iterations:1/manual_time"});
