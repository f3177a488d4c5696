#include "BenchBars.h"
#include "RChecksum.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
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
#include <memory>
#include <string>

// The engine's pass over a warm 1 GiB file (ZYQ_BENCH_CHECKSUM_MB changes the size) against the matching coreutils
// tool over the same file, with equal digests; a tool that is missing or a digest that differs ends that benchmark
// in an error, which misses its bar.

namespace {

constexpr qint64 kMiB = 1 << 20;

struct ChecksumFile
{
    ChecksumFile()
    {
        RProgress::CreateProgress();
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        path = dir.filePath(QStringLiteral("data.bin"));
        size = 1024 * kMiB;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_CHECKSUM_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() * kMiB;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(11);
        for (qint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (out.write(block) != block.size())
                return;
        }
        out.close();
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ok = file->Open(path, 1) == 0 && file->GetSize() == size;
        if (!ok)
            return;
        // A file below the big-file size is read through the block cache, which the first pass fills; the bars
        // are for the warm state, this figure is only shown.
        QFile warm(path);
        if (warm.open(QIODevice::ReadOnly)) {
            while (!warm.read(int(kMiB)).isEmpty()) {
            }
        }
        QElapsedTimer timer;
        timer.start();
        RChecksum checksum;
        ok = checksum.ProcessFile(0, file.get(), 0, size, 0, QString(), 1) == 0;
        std::printf("First pass over %lld MiB (%s): %lld ms\n", static_cast<long long>(size / kMiB),
                    file->IsBigFile() ? "big file, past the block cache" : "through the block cache",
                    static_cast<long long>(timer.elapsed()));
    }

    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    std::unique_ptr<RFile> file;
    bool ok = false;
};

ChecksumFile& Data()
{
    static ChecksumFile data;
    return data;
}

struct Algorithm
{
    const char* tool;
    quint32 mask;
};

const Algorithm kAlgorithms[] = {
    {"md5sum", 0x2000}, {"sha1sum", 0x8000}, {"sha256sum", 0x10000}, {"sha512sum", 0x20000}};

// Tool and engine take turns, three times each, so that both meet the same moments of a shared machine; the
// fastest run of each side is its figure.
struct Measured
{
    bool done = false;
    QString error;
    double tool = 0;
    double engine = 0;
};

Measured& Measure(int index)
{
    static Measured measured[4];
    Measured& m = measured[index];
    if (m.done)
        return m;
    m.done = true;
    const Algorithm& algorithm = kAlgorithms[index];
    ChecksumFile& data = Data();
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(algorithm.tool));
    if (!data.ok || program.isEmpty()) {
        m.error = QStringLiteral("no data file or no tool");
        return m;
    }
    QByteArray toolDigest;
    QByteArray engineDigest;
    auto runTool = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, {data.path});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        toolDigest = process.readAllStandardOutput().split(' ').value(0).trimmed().toUpper();
        return seconds;
    };
    auto runEngine = [&] {
        RChecksum checksum;
        QElapsedTimer timer;
        timer.start();
        const int result = checksum.ProcessFile(algorithm.mask, data.file.get(), 0, data.size, 0, QString(), 1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        engineDigest = result == 0 ? checksum.GetResultHex(0, 0) : QByteArray();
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
        std::printf("%s round %d: tool %.0f ms, engine %.0f ms\n", algorithm.tool, round + 1, tool * 1e3, engine * 1e3);
        m.tool = std::min(m.tool, tool);
        m.engine = std::min(m.engine, engine);
    }
    std::printf("%s: engine %s\n%s: tool   %s\n", algorithm.tool, engineDigest.constData(), algorithm.tool,
                toolDigest.constData());
    if (engineDigest.isEmpty() || engineDigest != toolDigest)
        m.error = QStringLiteral("the engine's digest differs from the tool's");
    return m;
}

void BM_Tool(benchmark::State& state)
{
    const Measured& m = Measure(int(state.range(0)));
    state.SetLabel(kAlgorithms[state.range(0)].tool);
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.tool);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

void BM_Engine(benchmark::State& state)
{
    const Measured& m = Measure(int(state.range(0)));
    state.SetLabel(kAlgorithms[state.range(0)].tool);
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.engine);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

} // namespace

BENCHMARK(BM_Tool)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Engine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_Engine/0/iterations:1/manual_time", 1.5, "BM_Tool/0/iterations:1/manual_time"},
               {"BM_Engine/1/iterations:1/manual_time", 1.5, "BM_Tool/1/iterations:1/manual_time"},
               {"BM_Engine/2/iterations:1/manual_time", 1.5, "BM_Tool/2/iterations:1/manual_time"},
               {"BM_Engine/3/iterations:1/manual_time", 1.5, "BM_Tool/3/iterations:1/manual_time"})
