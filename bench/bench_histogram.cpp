#include "BenchBars.h"
#include "BenchMemory.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RHistogram.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

// A byte histogram with entropy in blocks of 512 over a warm 1 GiB file (ZYQ_BENCH_HISTOGRAM_MB changes the size)
// against cksum reading the same file; and the counts of a 16 MiB fixture against od, sort and uniq. A tool that is
// missing or counts that differ end their benchmark in an error, which misses its bar.

namespace {

constexpr qint64 kMiB = 1 << 20;
// Set when the fixture's counts differ from coreutils' (or could not be compared).
int sCountMisses = 0;

struct DataFile
{
    DataFile(const QString& name, qint64 bytes, quint32 seed)
    {
        path = Dir().filePath(name);
        size = bytes;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (qint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            // Uneven counts: a run of one value in every mebibyte.
            std::fill(block.begin(), block.begin() + (done / kMiB) % 4096, char(done / kMiB));
            if (out.write(block) != block.size())
                return;
        }
        out.close();
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ok = file->Open(path, 1) == 0 && file->GetSize() == size;
        QFile warm(path);
        if (ok && warm.open(QIODevice::ReadOnly)) {
            while (!warm.read(int(kMiB)).isEmpty()) {
            }
        }
    }

    static QTemporaryDir& Dir()
    {
        static QTemporaryDir dir;
        return dir;
    }

    QString path;
    qint64 size = 0;
    std::unique_ptr<RFile> file;
    bool ok = false;
};

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RProgress::CreateProgress();
    R_InitDataEngine();
    gSettings->swapDir = DataFile::Dir().filePath(QStringLiteral("swap"));
}

DataFile& Big()
{
    StartEngine();
    qint64 size = 1024 * kMiB;
    const QByteArray wanted = qgetenv("ZYQ_BENCH_HISTOGRAM_MB");
    if (!wanted.isEmpty())
        size = wanted.toLongLong() * kMiB;
    static DataFile data(QStringLiteral("big.bin"), size, 17);
    return data;
}

int Count(RHistogram& histogram, DataFile& data, int entropy)
{
    return histogram.CalculateHistogram(data.file.get(), 0, data.size, 1, QStringLiteral("256"), QStringLiteral("0"),
                                        QStringLiteral("255"), 0, 1, 0, 1, entropy, 512, 10000000);
}

// Tool and engine take turns, three times each, so that both meet the same moments of a shared machine; the
// fastest run of each side is its figure.
struct Measured
{
    bool done = false;
    QString error;
    double tool = 0;
    double engine = 0;
};

Measured& Measure()
{
    static Measured m;
    if (m.done)
        return m;
    m.done = true;
    DataFile& data = Big();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("cksum"));
    if (!data.ok || program.isEmpty()) {
        m.error = QStringLiteral("no data file or no cksum");
        return m;
    }
    auto runTool = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, {data.path});
        process.waitForFinished(-1);
        return timer.nsecsElapsed() / 1e9;
    };
    bool counted = true;
    Rint64 peak = 0;
    auto runEngine = [&] {
        RHistogram histogram;
        PeakResident resident;
        resident.Reset();
        QElapsedTimer timer;
        timer.start();
        counted = counted && Count(histogram, data, 1) == 0 && histogram.GetNumElements() == data.size &&
                  histogram.GetNumBlocks() == (data.size + 511) / 512;
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The entropies of the blocks are the result itself, not the pass's working memory.
        const Rint64 result = Rint64(histogram.GetNumBlocks()) * Rint64(sizeof(float));
        peak = std::max(peak, resident.Above() - result);
        return seconds;
    };
    m.tool = m.engine = 1e30;
    for (int round = 0; round < 3; ++round) {
        double tool = 0;
        double engine = 0;
        if (round % 2 == 0) {
            tool = runTool();
            engine = runEngine();
        } else {
            engine = runEngine();
            tool = runTool();
        }
        std::printf("round %d over %lld MiB: cksum %.0f ms, histogram with entropy %.0f ms\n", round + 1,
                    static_cast<long long>(data.size / kMiB), tool * 1e3, engine * 1e3);
        m.tool = std::min(m.tool, tool);
        m.engine = std::min(m.engine, engine);
    }
    std::printf("histogram with entropy: peak +%.1f MiB besides its block entropies\n", double(peak) / double(kMiB));
    if (!counted)
        m.error = QStringLiteral("the histogram failed");
    else if (peak > kPassPeakLimit)
        m.error = QStringLiteral("the histogram peaked more than 64 MiB above its start");
    return m;
}

void BM_Cksum(benchmark::State& state)
{
    const Measured& m = Measure();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.tool);
    state.SetBytesProcessed(state.iterations() * Big().size);
}

void BM_HistogramEntropy(benchmark::State& state)
{
    const Measured& m = Measure();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.engine);
    state.SetBytesProcessed(state.iterations() * Big().size);
}

// The counts of a 16 MiB fixture against "od -An -v -tu1 -w1 | sort -n | uniq -c".
void BM_CountsMatchCoreutils(benchmark::State& state)
{
    StartEngine();
    static DataFile data(QStringLiteral("fixture.bin"), 16 * kMiB, 23);
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("od -An -v -tu1 -w1 '%1' | sort -n | uniq -c").arg(data.path)});
    if (!data.ok || !shell.waitForFinished(-1) || shell.exitCode() != 0) {
        ++sCountMisses;
        state.SkipWithError("no fixture or no od");
        return;
    }
    std::map<int, qint64> expected;
    for (const QByteArray& line : shell.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            expected[fields[1].toInt()] = fields[0].toLongLong();
    }
    RHistogram histogram;
    for (auto _ : state)
        benchmark::DoNotOptimize(Count(histogram, data, 0));
    int differing = 0;
    for (int v = 0; v < 256; ++v)
        differing += histogram.GetCount(v) != expected[v] ? 1 : 0;
    std::printf("counts of the 16 MiB fixture: %d of 256 values differ from od | sort | uniq\n", differing);
    if (differing != 0 || expected.size() != 256) {
        ++sCountMisses;
        state.SkipWithError("the counts differ from coreutils'");
    }
}

} // namespace

int ZyqBenchMisses()
{
    return sCountMisses;
}

BENCHMARK(BM_Cksum)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_HistogramEntropy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CountsMatchCoreutils)->Unit(benchmark::kMillisecond)->Iterations(1);

ZYQ_BENCH_BARS({"BM_HistogramEntropy/iterations:1/manual_time", 1.0, "BM_Cksum/iterations:1/manual_time"})
