#include "BenchBars.h"
#include "FakeDocument.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Built-in calls from scripts run through the interpreter: typed reads at random positions of a small file and of a
// 16 GiB sparse one (a read must not cost more because the file is big), and the cost of a built-in call next to
// that of an empty user function.

namespace {

constexpr Rint64 kCalls = 1000000;
constexpr Rint64 kSmallSize = Rint64(1) << 20;
constexpr Rint64 kBigSize = Rint64(16) << 30;

// One open document per file size, and one compile reused for every run.
class IoBench
{
public:
    IoBench()
    {
        if (!dir.isValid())
            error = "no temporary folder";
        for (const Rint64 size : {kSmallSize, kBigSize}) {
            const QString path = dir.filePath(QStringLiteral("data%1.bin").arg(size));
            QFile out(path);
            // Written sparse: only the file system's holes back the big file.
            if (error.empty() && (!out.open(QIODevice::WriteOnly) || !out.resize(size)))
                error = "cannot make " + path.toStdString();
            out.close();
            std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
            if (error.empty() && file->Open(path, 1) != 0)
                error = "cannot open " + path.toStdString();
            documents[size] = std::make_unique<FakeDocument>(file.get(), path);
            files[size] = std::move(file);
        }
    }

    ~IoBench()
    {
        // The compile borrows the documents and their files.
        RCompile& compile = driver.compile;
        compile.Clear(1);
        compile.targetFile = nullptr;
        compile.targetDocument = nullptr;
        compile.templateDocument = nullptr;
        compile.documents.clear();
    }

    // Compiles the script on the document of that size and times its run; false with a reason in error on failure.
    bool Run(const QByteArray& source, Rint64 size, double* seconds)
    {
        if (!error.empty())
            return false;
        RCompile& compile = driver.compile;
        compile.Clear(1);
        driver.receiver.log.clear();
        FakeDocument* document = documents[size].get();
        const ScopedDocumentList open(std::vector<RDocumentLink*>{document});
        const QString path = driver.AddFile(QStringLiteral("bench.1sc"), source);
        if (compile.Compile(path, 1, path, document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0) != 0) {
            error = "compile failed: " + driver.receiver.PlainOutput().toStdString();
            return false;
        }
        const auto started = std::chrono::steady_clock::now();
        const int result = compile.Start();
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (result != 0)
            error = "run failed: " + driver.receiver.PlainOutput().toStdString();
        return result == 0;
    }

    TemplateTestDriver driver; // first: it starts the file engine
    std::string error;

private:
    QTemporaryDir dir;
    std::map<Rint64, std::unique_ptr<RFile>> files;
    std::map<Rint64, std::unique_ptr<FakeDocument>> documents;
};

std::unique_ptr<IoBench> gBench;

// Freed while the application object still exists: the engine's shutdown asks it for paths.
IoBench& Bench()
{
    if (!gBench) {
        gBench = std::make_unique<IoBench>();
        qAddPostRoutine([] { gBench.reset(); });
    }
    return *gBench;
}

// One untimed run first; then each iteration is the median of three runs, so that one run preempted on a busy machine
// does not decide.
void TimeRuns(benchmark::State& state, const QByteArray& source, Rint64 size)
{
    IoBench& bench = Bench();
    double warm = 0;
    if (!bench.Run(source, size, &warm)) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    for (auto _ : state) {
        double seconds[3] = {};
        for (double& time : seconds) {
            if (!bench.Run(source, size, &time)) {
                state.SkipWithError(bench.error.c_str());
                return;
            }
        }
        std::sort(seconds, seconds + 3);
        state.SetIterationTime(seconds[1]);
    }
}

QByteArray Script(const char* text, Rint64 size)
{
    return QByteArray(text).replace("COUNT", QByteArray::number(kCalls)).replace("RANGE", QByteArray::number(size - 4));
}

// Positions from a 64-bit linear congruential generator, spread over the whole file.
const char kRandomReads[] = "local uint64 p = 12345, s = 0; local int64 i;\n"
                            "for (i = 0; i < COUNT; i++) {\n"
                            "    p = p * 6364136223846793005 + 1442695040888963407;\n"
                            "    s += ReadUInt((p >> 16) % RANGE);\n"
                            "}\n";

void BM_ReadUIntRandom(benchmark::State& state)
{
    const Rint64 size = state.range(0);
    TimeRuns(state, Script(kRandomReads, size), size);
}
BENCHMARK(BM_ReadUIntRandom)
    ->Arg(kSmallSize)
    ->Arg(kBigSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same loop and argument, once into a built-in and once into a user function that does nothing.
const char kBuiltinCalls[] = "local int64 i;\n"
                             "for (i = 0; i < COUNT; i++) ReadUInt(i & 1023);\n";
const char kUserCalls[] = "void Empty(int64 pos) {}\n"
                          "local int64 i;\n"
                          "for (i = 0; i < COUNT; i++) Empty(i & 1023);\n";

void BM_BuiltinCalls(benchmark::State& state)
{
    TimeRuns(state, Script(kBuiltinCalls, kSmallSize), kSmallSize);
}
BENCHMARK(BM_BuiltinCalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EmptyUserFunctionCalls(benchmark::State& state)
{
    TimeRuns(state, Script(kUserCalls, kSmallSize), kSmallSize);
}
BENCHMARK(BM_EmptyUserFunctionCalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

ZYQ_BENCH_BARS({"BM_ReadUIntRandom/17179869184/iterations:1/manual_time", 1.5,
                "BM_ReadUIntRandom/1048576/iterations:1/manual_time"},
               {"BM_BuiltinCalls/iterations:1/manual_time", 1.5, "BM_EmptyUserFunctionCalls/iterations:1/manual_time"});
