#include "BenchBars.h"
#include "RCache.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConverter.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Converting UTF-8 text to UTF-16LE into a scratch file, against the iconv program on the same file, with the
// cache limited to 64 MiB; and the peak resident memory of converting 1 GiB against 64 MiB.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_ConvertPeakRSS/iterations:1/real_time", 900.0e9),
               {"BM_ConvertToUtf16/iterations:3/real_time", 5.0, "BM_IconvProgram/iterations:3/real_time"});

#if defined(__SANITIZE_ADDRESS__)
#define ZYQ_BENCH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYQ_BENCH_ASAN 1
#endif
#endif
#ifdef ZYQ_BENCH_ASAN
// The sanitizer's quarantine of freed blocks (256 MiB by default) would measure itself, not the conversion.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
#endif

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kCacheLimit = 64 * kMiB;

struct ConvertFiles
{
    ConvertFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        text = dir.filePath(QStringLiteral("text.txt"));
        big = dir.filePath(QStringLiteral("big.txt"));
        reference = dir.filePath(QStringLiteral("reference.bin"));
        ok = MakeText(text, 256 * kMiB, &textSize) && MakeText(big, 1024 * kMiB, &bigSize);
    }

    // Whole lines of mixed text (one to four bytes per character) up to the size.
    static bool MakeText(const QString& name, Rint64 size, Rint64* made)
    {
        const QByteArray line = QStringLiteral("Café crème, naïve € 5 — ASCII in between; 日本語のテキスト, "
                                               "Ελληνικά, Кириллица 😀.\n")
                                    .toUtf8();
        QByteArray block;
        while (block.size() + line.size() <= kMiB)
            block += line;
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        *made = 0;
        while (*made + block.size() <= size) {
            if (file.write(block) != block.size())
                return false;
            *made += block.size();
        }
        return true;
    }

    QTemporaryDir dir;
    QString text;
    QString big;
    QString reference;
    Rint64 textSize = 0;
    Rint64 bigSize = 0;
    bool ok = false;
};

ConvertFiles& Files()
{
    static ConvertFiles files;
    return files;
}

std::unique_ptr<RFile> OpenSource(const QString& name)
{
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(name, 1) != 0)
        return nullptr;
    return file;
}

std::unique_ptr<RFile> ConvertToUtf16(RFile* source, Rint64 size)
{
    return RConverter::Convert(source, nullptr, 0, size, RCharSet::LocateCharSet(20, 1), 0,
                               RCharSet::LocateCharSet(4, 1), 0, 0, 32, -1, 0);
}

// With the cache limited, the converted bytes go to the swap file; when it cannot be written (most often a full
// disk) the program says so and keeps them in memory, which the figures would take for the conversion's.
constexpr Rint64 kSwapRoom = 2048 * kMiB;

bool RoomForSwap(benchmark::State& state)
{
    const QString folder = gSettings->GetSwapDirectory(1);
    const Rint64 room = QStorageInfo(Files().dir.path()).bytesAvailable();
    if (room >= kSwapRoom && QDir().mkpath(folder))
        return true;
    const std::string message = "no room for the swap files in " + folder.toStdString() + ": " +
                                std::to_string(room / kMiB) + " MiB free, " + std::to_string(kSwapRoom / kMiB) +
                                " MiB needed";
    state.SkipWithError(message.c_str());
    return false;
}

std::string FailedConversion(const char* what)
{
    return std::string(what) + " (could the swap file in " + gSettings->GetSwapDirectory(1).toStdString() +
           " be written?)";
}

Rint64 PeakResidentKiB()
{
    Rint64 peak = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %lld kB", &peak) == 1)
                break;
        std::fclose(status);
    }
    return peak;
}

// Converts the first size bytes of the big file in a child process, whose peak resident memory starts from what
// it holds at the fork. The peak in KiB, or -1.
Rint64 ChildPeak(Rint64 size)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear); // resets the peak to the present
            std::fclose(clear);
        }
        Rint64 peak = -1;
        std::unique_ptr<RFile> source = OpenSource(Files().big);
        if (source) {
            gCache->SetMemLimit(kCacheLimit);
            std::unique_ptr<RFile> out = ConvertToUtf16(source.get(), size);
            if (out && out->GetSize() > size)
                peak = PeakResidentKiB();
        }
        const bool written = ::write(pipeEnds[1], &peak, sizeof peak) == sizeof peak;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Rint64 peak = -1;
    if (child < 0 || ::read(pipeEnds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(pipeEnds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return peak;
}

// Runs first, while this process is small: its pages are counted in each child's peak.
void BM_ConvertPeakRSS(benchmark::State& state)
{
    if (!Files().ok) {
        state.SkipWithError("cannot create the files");
        return;
    }
    if (!RoomForSwap(state))
        return;
    Rint64 small = -1;
    Rint64 large = -1;
    for (auto _ : state) {
        small = ChildPeak(64 * kMiB);
        large = ChildPeak(Files().bigSize);
    }
    state.counters["peak64MiB_MiB"] = double(small) / 1024;
    state.counters["peak1GiB_MiB"] = double(large) / 1024;
    const double ratio = small > 0 ? double(large) / double(small) : 0;
    state.counters["ratio"] = ratio;
    if (small <= 0 || large <= 0)
        state.SkipWithError(FailedConversion("a conversion failed").c_str());
    else if (ratio > 1.5)
        state.SkipWithError("peak resident memory for 1 GiB above 1.5 times that for 64 MiB");
}
BENCHMARK(BM_ConvertPeakRSS)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Also writes the reference output that the conversion is compared with.
void BM_IconvProgram(benchmark::State& state)
{
    ConvertFiles& files = Files();
    for (auto _ : state) {
        QProcess iconv;
        iconv.setStandardOutputFile(files.reference);
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                              QStringLiteral("UTF-16LE"), files.text});
        if (!iconv.waitForFinished(-1) || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0)
            state.SkipWithError("iconv failed (is the disk full?)");
    }
    state.SetBytesProcessed(state.iterations() * files.textSize);
}
BENCHMARK(BM_IconvProgram)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

bool SameAsReference(RFile* out)
{
    QFile reference(Files().reference);
    if (!reference.open(QIODevice::ReadOnly) || reference.size() != out->GetSize())
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(kMiB));
    for (Rint64 at = 0; at < out->GetSize(); at += kMiB) {
        const Rint64 count = std::min(kMiB, out->GetSize() - at);
        const QByteArray expect = reference.read(count);
        if (out->ReadBytes(at, count, bytes.data(), 0) != count || expect.size() != count ||
            std::memcmp(expect.constData(), bytes.data(), size_t(count)) != 0)
            return false;
    }
    return true;
}

void BM_ConvertToUtf16(benchmark::State& state)
{
    ConvertFiles& files = Files();
    std::unique_ptr<RFile> source = OpenSource(files.text);
    if (!source || !QFile::exists(files.reference)) {
        state.SkipWithError("no source or no reference");
        return;
    }
    if (!RoomForSwap(state))
        return;
    gCache->SetMemLimit(kCacheLimit);
    bool checked = false;
    for (auto _ : state) {
        std::unique_ptr<RFile> out = ConvertToUtf16(source.get(), source->GetSize());
        // A skipped run must not pause or resume its timer again.
        if (!out) {
            state.SkipWithError(FailedConversion("the conversion failed").c_str());
            break;
        }
        state.PauseTiming();
        const bool same = checked || SameAsReference(out.get());
        checked = true;
        out.reset();
        if (!same) {
            state.SkipWithError("the output differs from iconv's");
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * files.textSize);
}
BENCHMARK(BM_ConvertToUtf16)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
