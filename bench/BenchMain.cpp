#include "BenchBars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// Prints as usual and keeps each benchmark's time per iteration, one figure per round, for the bar check.
class BarReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            // A run that ended in an error has no figure, so its bars count as missed.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                fRounds[run.benchmark_name()].push_back(run.GetAdjustedRealTime() * ToNanos(run.time_unit));
    }

    // The median of each benchmark's rounds.
    std::map<std::string, double> Medians() const
    {
        std::map<std::string, double> medians;
        for (auto [name, figures] : fRounds) {
            std::sort(figures.begin(), figures.end());
            const size_t n = figures.size();
            medians[name] = n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
        }
        return medians;
    }

private:
    std::map<std::string, std::vector<double>> fRounds;

    static double ToNanos(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        default:
            return 1e9;
        }
    }
};

// Sorting and summing plain memory: no code of the program, so that a change to it never moves the yardstick.
void BM_Yardstick(benchmark::State& state)
{
    std::vector<uint32_t> values(1 << 15);
    uint32_t x = 2463534242u;
    for (uint32_t& value : values) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        value = x;
    }
    std::vector<uint32_t> work(values.size());
    std::vector<uint64_t> buffer(4 * values.size());
    for (auto _ : state) {
        work = values;
        std::sort(work.begin(), work.end());
        uint64_t sum = 0;
        for (size_t pass = 0; pass < 4; ++pass) {
            std::copy(work.begin(), work.end(), buffer.begin() + pass * work.size());
            sum = std::accumulate(buffer.begin(), buffer.end(), sum);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_Yardstick)->Unit(benchmark::kMicrosecond);

bool CheckBar(const BenchBar& bar, const std::map<std::string, double>& nanos)
{
    auto it = nanos.find(bar.name);
    auto ref = bar.relativeTo ? nanos.find(bar.relativeTo) : nanos.end();
    if (!bar.relativeTo) {
        std::printf("BAR %s: names no benchmark to compare with\n", bar.name);
        return false;
    }
    if (it == nanos.end() || ref == nanos.end()) {
        std::printf("BAR %s: not run or ended in an error\n", bar.name);
        return false;
    }
    const double ratio = ref->second > 0 ? it->second / ref->second : 0;
    const bool ok = ratio <= bar.max;
    if (std::string(bar.relativeTo) == kYardstick)
        std::printf("BAR %s: %.3g yardsticks, %.1f ns where it takes %.1f ns (bar %.1f ns) %s\n", bar.name, ratio,
                    ratio * kYardstickNanos, kYardstickNanos, bar.max * kYardstickNanos, ok ? "ok" : "MISSED");
    else
        std::printf("BAR %s: %.2fx of %s (bar %.2fx) %s\n", bar.name, ratio, bar.relativeTo, bar.max,
                    ok ? "ok" : "MISSED");
    return ok;
}

// A benchmark cut short (by a time-out, say) never removes its files, a gigabyte for some; so every program keeps
// them under a folder of a fixed name, one per program and build, which its next run clears first. TMPDIR names that
// folder, for the temporary folders the benchmarks make and the programs they start.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const QFileInfo program(QStringLiteral("/proc/self/exe"));
        const QString path = program.canonicalFilePath();
        const QByteArray build = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
        fPath = QDir::tempPath() + QStringLiteral("/zyq-bench-%1-%2").arg(QFileInfo(path).fileName(), build);
        // A run of the same program that is still going keeps its folder; this one takes a folder of its own. The
        // lock goes with the process, however it ends.
        fLockPath = QFile::encodeName(fPath + QStringLiteral(".lock"));
        fLock = ::open(fLockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fLock < 0 || ::flock(fLock, LOCK_EX | LOCK_NB) != 0) {
            if (fLock >= 0)
                ::close(fLock);
            fLock = -1;
            fPath += QStringLiteral("-%1").arg(::getpid());
        }
        QDir(fPath).removeRecursively();
        if (!QDir().mkpath(fPath)) {
            std::printf("cannot make the scratch folder %s\n", qPrintable(fPath));
            return;
        }
        qputenv("TMPDIR", QFile::encodeName(fPath));
    }
    ~ScratchFolder()
    {
        QDir(fPath).removeRecursively();
        // Only the holder removes the lock, while it still holds it.
        if (fLock >= 0) {
            ::unlink(fLockPath.constData());
            ::close(fLock);
        }
    }

private:
    QString fPath;
    QByteArray fLockPath;
    int fLock = -1;
};

} // namespace

// A benchmark of widgets defines this (ZYQ_BENCH_GUI) to get an application object with a GUI.
__attribute__((weak)) bool ZyqBenchNeedsGui()
{
    return false;
}

// A benchmark with checks of its own (not ratios of times) defines this to count the checks it missed.
__attribute__((weak)) int ZyqBenchMisses()
{
    return 0;
}

// A benchmark that needs an application object of its own (the program's, for its transfers) defines this.
__attribute__((weak)) QCoreApplication* ZyqBenchMakeApplication(int& argc, char** argv)
{
    return nullptr;
}

int main(int argc, char** argv)
{
    // Outlives the application object, and is cleared before the statics (which may hold files in it) go.
    ScratchFolder scratch;
    std::unique_ptr<QCoreApplication> app(ZyqBenchMakeApplication(argc, argv));
    if (!app && ZyqBenchNeedsGui()) {
        // Runs without a display as well; a set platform (xcb under a display) is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else if (!app) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    // The whole list runs once per round, so that the two sides of a bar take turns (A, B, A, B, ...) and a load
    // that comes and goes on a shared machine falls on both; the bars compare the medians of the rounds.
    int rounds = 3;
    if (const char* text = std::getenv("ZYQ_BENCH_ROUNDS"))
        rounds = std::max(1, std::atoi(text));
    BarReporter reporter;
    for (int round = 0; round < rounds; ++round)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int count = 0;
    const BenchBar* bars = ZyqBenchBars(&count);
    const std::map<std::string, double> medians = reporter.Medians();
    int missed = 0;
    for (int i = 0; i < count; ++i)
        missed += CheckBar(bars[i], medians) ? 0 : 1;
    missed += ZyqBenchMisses();
    return missed == 0 ? 0 : 1;
}
