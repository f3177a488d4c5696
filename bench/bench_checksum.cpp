#include "BenchBars.h"
#include "BenchMemory.h"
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
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <zlib.h>

// The engine's pass over a warm 1 GiB file (ZYQ_BENCH_CHECKSUM_MB changes the size) against the tools over the same
// file: coreutils, `openssl dgst` and zlib's crc32 in a plain read loop, with equal digests; and all twenty
// algorithms in one pass against the slowest of them alone. Each engine pass prints its peak memory above what the
// program held before it. A tool that is missing, a digest that differs or a pass that peaks more than 64 MiB
// above its start ends that benchmark in an error, which misses its bar.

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
        // The bars are for a warm page cache; this first figure is only shown.
        QFile warm(path);
        if (warm.open(QIODevice::ReadOnly)) {
            while (!warm.read(int(kMiB)).isEmpty()) {
            }
        }
        QElapsedTimer timer;
        timer.start();
        RChecksum checksum;
        ok = checksum.ProcessFile(0, file.get(), 0, size, 0, QString(), 1) == 0;
        std::printf("First pass over %lld MiB: %lld ms\n", static_cast<long long>(size / kMiB),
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

enum
{
    kCoreutils,
    kOpenssl,
    kZlibLoop
};

struct Algorithm
{
    const char* label;
    int kind;
    const char* tool; // the program, or openssl's digest option
    int id;
};

const Algorithm kAlgorithms[] = {
    {"md5sum", kCoreutils, "md5sum", kAlgorithmMD5},
    {"sha1sum", kCoreutils, "sha1sum", kAlgorithmSHA1},
    {"sha256sum", kCoreutils, "sha256sum", kAlgorithmSHA256},
    {"sha512sum", kCoreutils, "sha512sum", kAlgorithmSHA512},
    {"openssl md5", kOpenssl, "-md5", kAlgorithmMD5},
    {"openssl sha1", kOpenssl, "-sha1", kAlgorithmSHA1},
    {"openssl sha256", kOpenssl, "-sha256", kAlgorithmSHA256},
    {"openssl sha512", kOpenssl, "-sha512", kAlgorithmSHA512},
    {"zlib crc32", kZlibLoop, nullptr, kAlgorithmCRC32},
};
constexpr int kCount = int(sizeof kAlgorithms / sizeof kAlgorithms[0]);

struct Measured
{
    bool done = false;
    QString error;
    double tool = 0;
    double engine = 0;
};

QString MiB(Rint64 bytes)
{
    return QString::number(double(bytes) / double(kMiB), 'f', 1);
}

// One engine pass: its time, first digest and peak memory above its start.
struct EngineRun
{
    double seconds = 0;
    int result = -1;
    Rint64 peak = 0;
};

EngineRun RunEngine(RChecksum& checksum, quint32 mask)
{
    ChecksumFile& data = Data();
    PeakResident peak;
    peak.Reset();
    QElapsedTimer timer;
    timer.start();
    EngineRun run;
    run.result = checksum.ProcessFile(mask, data.file.get(), 0, data.size, 0, QString(), 1);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peak = peak.Above();
    return run;
}

// zlib's crc32 over the file as a command-line tool would read it.
QByteArray ZlibLoop(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return QByteArray();
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kMiB]);
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get(), kMiB);
        if (got <= 0)
            break;
        crc = crc32_z(crc, buffer.get(), size_t(got));
    }
    ::close(fd);
    return QByteArray::number(qulonglong(crc), 16).rightJustified(8, '0').toUpper();
}

// Tool and engine take turns, three times each, so that both meet the same moments of a shared machine; the
// fastest run of each side is its figure.
Measured& Measure(int index)
{
    static Measured measured[kCount];
    Measured& m = measured[index];
    if (m.done)
        return m;
    m.done = true;
    const Algorithm& algorithm = kAlgorithms[index];
    ChecksumFile& data = Data();
    const QString program = algorithm.kind == kZlibLoop ? QStringLiteral("-")
                                                        : QStandardPaths::findExecutable(QString::fromLatin1(
                                                              algorithm.kind == kOpenssl ? "openssl" : algorithm.tool));
    if (!data.ok || program.isEmpty()) {
        m.error = QStringLiteral("no data file or no tool");
        return m;
    }
    QByteArray toolDigest;
    QByteArray engineDigest;
    Rint64 peak = 0;
    auto runTool = [&] {
        QElapsedTimer timer;
        timer.start();
        if (algorithm.kind == kZlibLoop) {
            toolDigest = ZlibLoop(data.path);
            return timer.nsecsElapsed() / 1e9;
        }
        QProcess process;
        if (algorithm.kind == kOpenssl)
            process.start(program, {QStringLiteral("dgst"), QString::fromLatin1(algorithm.tool), data.path});
        else
            process.start(program, {data.path});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const QByteArray out = process.readAllStandardOutput();
        // "MD5(path)= digest" from openssl, "digest  path" from coreutils.
        toolDigest = (algorithm.kind == kOpenssl ? out.mid(out.lastIndexOf("= ") + 2) : out.split(' ').value(0))
                         .trimmed()
                         .toUpper();
        return seconds;
    };
    auto runEngine = [&] {
        RChecksum checksum;
        const EngineRun run = RunEngine(checksum, RChecksumAlgorithm::Mask(algorithm.id));
        engineDigest = run.result == 0 ? checksum.GetResultHex(0, 0) : QByteArray();
        peak = std::max(peak, run.peak);
        return run.seconds;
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
        std::printf("%s round %d: tool %.0f ms, engine %.0f ms\n", algorithm.label, round + 1, tool * 1e3,
                    engine * 1e3);
        m.tool = std::min(m.tool, tool);
        m.engine = std::min(m.engine, engine);
    }
    std::printf("%s: engine %s, peak +%s MiB\n%s: tool   %s\n", algorithm.label, engineDigest.constData(),
                qPrintable(MiB(peak)), algorithm.label, toolDigest.constData());
    if (engineDigest.isEmpty() || engineDigest != toolDigest)
        m.error = QStringLiteral("the engine's digest differs from the tool's");
    else if (peak > kPassPeakLimit)
        m.error = QStringLiteral("the pass peaked %1 MiB above its start").arg(MiB(peak));
    return m;
}

// Every algorithm alone, then all twenty in one pass, whose results must be the single ones.
struct AllMeasured
{
    bool done = false;
    QString error;
    double slowest = 0;
    double all = 0;
};

AllMeasured& MeasureAll()
{
    static AllMeasured m;
    if (m.done)
        return m;
    m.done = true;
    if (!Data().ok) {
        m.error = QStringLiteral("no data file");
        return m;
    }
    std::vector<QByteArray> single;
    int slowestId = 0;
    Rint64 peak = 0;
    for (int id = 0; id < RChecksum::kAlgorithms; ++id) {
        RChecksum checksum;
        const EngineRun run = RunEngine(checksum, RChecksumAlgorithm::Mask(id));
        if (run.result != 0) {
            m.error = QStringLiteral("a single pass failed");
            return m;
        }
        peak = std::max(peak, run.peak);
        std::printf("%s alone: %.0f ms\n", RChecksumAlgorithm::Get(id).name, run.seconds * 1e3);
        if (run.seconds > m.slowest) {
            m.slowest = run.seconds;
            slowestId = id;
        }
        single.push_back(checksum.GetResultHex(0, 0));
    }
    RChecksum all;
    const EngineRun run = RunEngine(all, RChecksumAlgorithm::AllMask());
    m.all = run.seconds;
    peak = std::max(peak, run.peak);
    std::printf("all twenty in one pass: %.0f ms, the slowest alone (%s) %.0f ms; peak +%s MiB\n", m.all * 1e3,
                RChecksumAlgorithm::Get(slowestId).name, m.slowest * 1e3, qPrintable(MiB(peak)));
    if (run.result != 0 || all.GetNumResults() != RChecksum::kAlgorithms) {
        m.error = QStringLiteral("the pass over all twenty failed");
        return m;
    }
    for (int r = 0; r < all.GetNumResults(); ++r) {
        const int id = all.GetResult(r)->algorithm;
        if (all.GetResultHex(r, 0) != single[size_t(id)])
            m.error = QStringLiteral("%1 differs from its pass alone")
                          .arg(QString::fromLatin1(RChecksumAlgorithm::Get(id).name));
    }
    if (m.error.isEmpty() && peak > kPassPeakLimit)
        m.error = QStringLiteral("a pass peaked %1 MiB above its start").arg(MiB(peak));
    return m;
}

void BM_Tool(benchmark::State& state)
{
    const Measured& m = Measure(int(state.range(0)));
    state.SetLabel(kAlgorithms[state.range(0)].label);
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
    state.SetLabel(kAlgorithms[state.range(0)].label);
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.engine);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

void BM_SlowestAlgorithm(benchmark::State& state)
{
    const AllMeasured& m = MeasureAll();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.slowest);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

void BM_AllAlgorithms(benchmark::State& state)
{
    const AllMeasured& m = MeasureAll();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.all);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

// Set when the sparse pass failed or took too much memory; it has no time bar.
int sSparseMisses = 0;

// A 16 GiB file of holes: the pass reads it in the same bounded memory.
void BM_SparsePass(benchmark::State& state)
{
    ChecksumFile& data = Data();
    const QString path = data.dir.filePath(QStringLiteral("sparse.bin"));
    const qint64 size = qint64(16) << 30;
    QFile sparse(path);
    std::unique_ptr<RFile> file;
    if (sparse.open(QIODevice::WriteOnly) && sparse.resize(size)) {
        sparse.close();
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(path, 1) != 0)
            file.reset();
    }
    if (!file) {
        ++sSparseMisses;
        state.SkipWithError("the sparse file could not be made");
        return;
    }
    for (auto _ : state) {
        RChecksum checksum;
        PeakResident peak;
        peak.Reset();
        QElapsedTimer timer;
        timer.start();
        const int result = checksum.ProcessFile(0x200, file.get(), 0, size, 0, QString(), 1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const Rint64 above = peak.Above();
        state.SetIterationTime(seconds);
        std::printf("CRC-32 of a 16 GiB sparse file: %.0f ms, %s, peak +%s MiB\n", seconds * 1e3,
                    checksum.GetResultHex(0, 0).constData(), qPrintable(MiB(above)));
        if (result != 0 || above > kPassPeakLimit) {
            ++sSparseMisses;
            state.SkipWithError("the pass failed or peaked more than 64 MiB above its start");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

int ZyqBenchMisses()
{
    std::printf("BAR sparse 16 GiB pass within 64 MiB: %s\n", sSparseMisses == 0 ? "ok" : "MISSED");
    return sSparseMisses;
}

BENCHMARK(BM_SparsePass)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Tool)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Engine)->DenseRange(0, kCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SlowestAlgorithm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_AllAlgorithms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// coreutils' tools at 1.5 times; openssl and zlib, the libraries the engine runs, at 1.2 times.
ZYQ_BENCH_BARS({"BM_Engine/0/iterations:1/manual_time", 1.5, "BM_Tool/0/iterations:1/manual_time"},
               {"BM_Engine/1/iterations:1/manual_time", 1.5, "BM_Tool/1/iterations:1/manual_time"},
               {"BM_Engine/2/iterations:1/manual_time", 1.5, "BM_Tool/2/iterations:1/manual_time"},
               {"BM_Engine/3/iterations:1/manual_time", 1.5, "BM_Tool/3/iterations:1/manual_time"},
               {"BM_Engine/4/iterations:1/manual_time", 1.2, "BM_Tool/4/iterations:1/manual_time"},
               {"BM_Engine/5/iterations:1/manual_time", 1.2, "BM_Tool/5/iterations:1/manual_time"},
               {"BM_Engine/6/iterations:1/manual_time", 1.2, "BM_Tool/6/iterations:1/manual_time"},
               {"BM_Engine/7/iterations:1/manual_time", 1.2, "BM_Tool/7/iterations:1/manual_time"},
               {"BM_Engine/8/iterations:1/manual_time", 1.2, "BM_Tool/8/iterations:1/manual_time"},
               {"BM_AllAlgorithms/iterations:1/manual_time", 1.5, "BM_SlowestAlgorithm/iterations:1/manual_time"})
