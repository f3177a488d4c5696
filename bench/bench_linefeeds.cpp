// The line index over a large text file: a full scan against wc -l on the same file, the index's own memory,
// and a one-byte insert in the middle of the file. ZYQ_BENCH_LINEFEEDS_MB sets the file size (1024 MiB).

#include "BenchBars.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kLineBytes = 64;

class CountingIO : public RFileIO
{
public:
    std::atomic<Rint64> bytesRead{0};
    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        const Rint64 got = RFileIO::PRead(fd, buffer, count, offset);
        if (got > 0)
            bytesRead += got;
        return got;
    }
};

struct TextFile
{
    TextFile()
    {
        R_InitDataEngine();
        if (!gProgressMain)
            RProgress::CreateProgress();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        size = 1024 * kMiB;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_LINEFEEDS_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() * kMiB;
        path = dir.filePath(QStringLiteral("lines.txt"));
        std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!out)
            return;
        std::vector<char> chunk(static_cast<size_t>(kMiB));
        for (Rint64 i = 0; i < kMiB; ++i)
            chunk[size_t(i)] = i % kLineBytes == kLineBytes - 1 ? '\n' : char('a' + i % 26);
        for (Rint64 written = 0; written < size; written += kMiB)
            std::fwrite(chunk.data(), 1, size_t(std::min(kMiB, size - written)), out);
        ok = std::fclose(out) == 0;
        // Warm the page cache so that both scans read memory.
        QFile warm(path);
        if (warm.open(QIODevice::ReadOnly))
            while (!warm.read(kMiB).isEmpty()) {
            }
    }

    std::unique_ptr<RFile> Open()
    {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(path, 0) != 0)
            return nullptr;
        return file;
    }

    QTemporaryDir dir;
    QString path;
    Rint64 size = 0;
    bool ok = false;
};

TextFile& Text()
{
    static TextFile text;
    return text;
}

void BM_WcL(benchmark::State& state)
{
    if (!Text().ok) {
        state.SkipWithError("could not write the text file");
        return;
    }
    for (auto _ : state) {
        QProcess wc;
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), Text().path});
        if (!wc.waitForFinished(-1) || wc.exitCode() != 0) {
            state.SkipWithError("wc -l failed");
            return;
        }
    }
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FullScan(benchmark::State& state)
{
    std::unique_ptr<RFile> file = Text().ok ? Text().Open() : nullptr;
    if (!file) {
        state.SkipWithError("could not open the text file");
        return;
    }
    Rint64 memory = 0;
    for (auto _ : state) {
        RLinefeeds index(file.get(), 1, 0, 0);
        if (index.ScanForLinefeeds(0, file->GetSize(), -1) != 1 ||
            index.GetNumLines() != Text().size / kLineBytes + 1) {
            state.SkipWithError("wrong line count");
            return;
        }
        memory = index.GetMemoryUsage();
    }
    state.counters["index_MiB"] = double(memory) / double(kMiB);
    std::printf("Index after the full scan: %.2f MiB (bar 8 MiB)\n", double(memory) / double(kMiB));
    if (memory >= 8 * kMiB)
        state.SkipWithError("the index holds 8 MiB or more");
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Times only the index's update; the file's own insert happens outside the timing.
void BM_InsertMiddle(benchmark::State& state)
{
    std::unique_ptr<RFile> file = Text().ok ? Text().Open() : nullptr;
    if (!file) {
        state.SkipWithError("could not open the text file");
        return;
    }
    RLinefeeds index(file.get(), 1, 0, 0);
    index.ScanForLinefeeds(0, file->GetSize(), -1);
    CountingIO io;
    R_SetFileIO(&io);
    const Rint64 middle = file->GetSize() / 2 + 5;
    const unsigned char byte = 'x';
    double worst = 0;
    Rint64 steadyRead = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        file->InsertBytes(middle, 1, &byte, 0, -1);
        io.bytesRead = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        index.InsertBytes(middle, 1);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // The first insert loads the middle block's words (the scan kept none); later ones read only near the byte.
        if (round++ > 0) {
            worst = std::max(worst, micros);
            steadyRead = std::max<Rint64>(steadyRead, io.bytesRead.load());
        }
    }
    R_SetFileIO(nullptr);
    state.counters["worst_us"] = worst;
    state.counters["bytes_read"] = double(steadyRead);
    std::printf("Insert in the middle: worst %.1f us, at most %lld bytes read from disk (bars 1000 us, 16384 bytes)\n",
                worst, static_cast<long long>(steadyRead));
    if (index.CheckBlocks() != 0 || index.GetLineWidth(index.GetLineNumber(middle), nullptr) <= kLineBytes)
        state.SkipWithError("the index did not follow the inserts");
    else if (worst >= 1000)
        state.SkipWithError("an insert took 1 ms or more");
    else if (steadyRead > 0x4000)
        state.SkipWithError("an insert read more than one cache page");
}
BENCHMARK(BM_InsertMiddle)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

ZYQ_BENCH_BARS({"BM_FullScan/iterations:3/real_time", 4.0, "BM_WcL/iterations:3/real_time"},
               ZYQ_BAR_TIME("BM_InsertMiddle/iterations:50", 1000 * 1000.0))
