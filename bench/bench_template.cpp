#include "BenchBars.h"
#include "BenchMemory.h"
#include "FakeDocument.h"
#include "RCache.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every allocation through operator new in the process, so that a benchmark can report how many a run made per
// record or per loop iteration.
namespace {
std::atomic<Rint64> gAllocations{0};
}

void* operator new(size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* pointer = std::malloc(size ? size : 1))
        return pointer;
    throw std::bad_alloc();
}

void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
    std::free(pointer);
}

// Templates run through the interpreter on a real file of 1,000,000 records of four little-endian uints. The record
// layout is shared with bench/template_bench.sh, which writes the file, names it in ZYQ_TEMPLATE_BENCH_DATA and times
// the same loops in python3; without it the program writes its own copy. (f) reads a second file of 10,000,000
// records of two uints (ZYQ_TEMPLATE_BENCH_EOF_DATA, or a copy of its own).

namespace {

constexpr Rint64 kRecordCount = 1000000;
constexpr Rint64 kRecordSize = 16;
constexpr Rint64 kMiB = 1 << 20;

const char kRecord[] = "struct REC { uint a; uint b; uint c; uint d; };\n";

unsigned RecordField(Rint64 index, int field)
{
    const auto i = unsigned(index);
    switch (field) {
    case 0:
        return i * 7u + 1u;
    case 1:
        return i;
    case 2:
        return unsigned(kRecordCount) - i;
    default:
        return 0xA5A5A5A5u ^ i;
    }
}

// count records of fields uints each.
QByteArray MakeRecords(Rint64 count, int fields)
{
    QByteArray bytes(qsizetype(count * fields * 4), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    for (Rint64 i = 0; i < count; ++i)
        for (int field = 0; field < fields; ++field) {
            const unsigned value = RecordField(i, field);
            for (int b = 0; b < 4; ++b)
                *out++ = static_cast<unsigned char>(value >> (8 * b));
        }
    return bytes;
}

// The records file of (f): 10,000,000 records of 8 bytes.
constexpr Rint64 kEofRecordCount = 10000000;
constexpr Rint64 kEofRecordSize = 8;

// Heap bytes in use, mapped chunks included.
Rint64 HeapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return Rint64(info.uordblks) + Rint64(info.hblkhd);
}

// One compile, reused for every run, on a records file opened read-only through the file engine.
class TemplateBench
{
public:
    // The file named in the environment variable, or one written here, of count records of size bytes.
    TemplateBench(const char* variable, Rint64 count, Rint64 size)
    {
        const QByteArray given = qgetenv(variable);
        if (given.isEmpty()) {
            dataPath = dir.filePath(QStringLiteral("records.bin"));
            QFile out(dataPath);
            const QByteArray records = MakeRecords(count, int(size / 4));
            if (!out.open(QIODevice::WriteOnly) || out.write(records) != records.size())
                error = "cannot write " + dataPath.toStdString();
        } else {
            dataPath = QString::fromLocal8Bit(given);
        }
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (error.empty() && file->Open(dataPath, 1) != 0)
            error = "cannot open " + dataPath.toStdString();
        if (error.empty() && file->GetSize() != count * size)
            error = dataPath.toStdString() + " does not hold " + std::to_string(count) + " records of " +
                    std::to_string(size) + " bytes";
        document = std::make_unique<FakeDocument>(file.get(), dataPath);
        openDocuments = std::make_unique<ScopedDocumentList>(std::vector<RDocumentLink*>{document.get()});
    }

    ~TemplateBench()
    {
        // The compile borrows the document and its file.
        RCompile& compile = driver.compile;
        Release();
        compile.targetFile = nullptr;
        compile.targetDocument = nullptr;
        compile.templateDocument = nullptr;
        compile.documents.clear();
    }

    // Frees the last run's variables and compiles the source as a template on the records; false with a reason in
    // error when either fails.
    bool Compile(const QByteArray& source)
    {
        if (!error.empty())
            return false;
        RCompile& compile = driver.compile;
        compile.Clear(1);
        driver.receiver.log.clear();
        const QString path = driver.AddFile(QStringLiteral("bench.bt"), source);
        const int result = compile.Compile(path, 0, path, document.get(), nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0);
        if (result != 0)
            error = "compile failed: " + driver.receiver.PlainOutput().toStdString();
        return result == 0;
    }

    // Frees the last run's variables.
    void Release() { driver.compile.Clear(1); }

    bool Start()
    {
        const int result = driver.compile.Start();
        if (result != 0)
            error = "run failed: " + driver.receiver.PlainOutput().toStdString();
        return result == 0;
    }

    // The value of a top-level local int64; false when there is none.
    bool LocalInt64(const char* name, Rint64* value) const
    {
        const RVariable* variable = driver.compile.FindVariable(driver.compile.variables.get(), name, -1);
        if (!variable || !variable->IsLocal() || !variable->value)
            return false;
        *value = variable->value->data.q;
        return true;
    }

    Rint64 Sum(int field) const
    {
        Rint64 sum = 0;
        for (Rint64 i = 0; i < kRecordCount; ++i)
            sum += RecordField(i, field);
        return sum;
    }

    TemplateTestDriver driver; // first: it starts the file engine
    std::string error;

private:
    QTemporaryDir dir;
    QString dataPath;
    std::unique_ptr<RFile> file;
    std::unique_ptr<FakeDocument> document;
    std::unique_ptr<ScopedDocumentList> openDocuments;
};

std::unique_ptr<TemplateBench> gBench;
std::unique_ptr<TemplateBench> gEofBench;

// Freed while the application object still exists: the engine's shutdown asks it for paths.
TemplateBench& Bench()
{
    if (!gBench) {
        gBench = std::make_unique<TemplateBench>("ZYQ_TEMPLATE_BENCH_DATA", kRecordCount, kRecordSize);
        qAddPostRoutine([] { gBench.reset(); });
    }
    return *gBench;
}

TemplateBench& EofBench()
{
    if (!gEofBench) {
        gEofBench = std::make_unique<TemplateBench>("ZYQ_TEMPLATE_BENCH_EOF_DATA", kEofRecordCount, kEofRecordSize);
        qAddPostRoutine([] { gEofBench.reset(); });
    }
    return *gEofBench;
}

// Allocations through operator new during the last timed run.
Rint64 gRunAllocations = 0;

void CountAllocations(benchmark::State& state, Rint64 items)
{
    state.counters["allocsPerItem"] = double(gRunAllocations) / double(items);
}

// Times Start alone, by hand: the compile before it and the checks after it stay out of the figure. before runs
// just before Start; check sees the finished run and returns an error text, empty when the run's result is right.
// With samples above 1 each iteration makes that many runs and counts their median, so that one run preempted on a
// busy machine does not decide a figure of microseconds.
template <typename Check, typename Before>
void TimeRuns(benchmark::State& state, const QByteArray& source, int samples, Check check, Before before,
              TemplateBench& bench = Bench())
{
    std::vector<double> seconds(size_t(samples), 0.0);
    auto measure = [&](double* time) {
        if (!bench.Compile(source))
            return false;
        before();
        const Rint64 allocations = gAllocations.load(std::memory_order_relaxed);
        const auto started = std::chrono::steady_clock::now();
        const bool ran = bench.Start();
        *time = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        gRunAllocations = gAllocations.load(std::memory_order_relaxed) - allocations;
        const std::string wrong = ran ? check(bench) : bench.error;
        if (!wrong.empty())
            bench.error = wrong;
        return wrong.empty();
    };
    // Short runs are first repeated untimed to warm the caches and the heap up; otherwise whichever benchmark comes
    // first measures slower.
    bool warm = true;
    for (int i = 0; warm && samples > 1 && i < samples; ++i)
        warm = measure(&seconds[0]);
    if (!warm) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    for (auto _ : state) {
        bool ok = true;
        for (size_t i = 0; ok && i < seconds.size(); ++i)
            ok = measure(&seconds[i]);
        if (!ok) {
            state.SkipWithError(bench.error.c_str());
            break;
        }
        std::nth_element(seconds.begin(), seconds.begin() + samples / 2, seconds.end());
        state.SetIterationTime(seconds[size_t(samples / 2)]);
    }
}

template <typename Check> void TimeRuns(benchmark::State& state, const QByteArray& source, Check check)
{
    TimeRuns(state, source, 1, check, [] {});
}

QByteArray WithCount(const char* text, Rint64 count)
{
    return QByteArray(text).replace("COUNT", QByteArray::number(count));
}

// (a) One optimised array: its cost must not depend on the count, and it keeps no per-element memory.
void BM_TemplateOptimisedArray(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    Rint64 heapBefore = 0;
    Rint64 cacheBefore = 0;
    Rint64 growth = 0;
    TimeRuns(
        state, QByteArray(kRecord) + WithCount("REC recs[COUNT];\n", count), 101,
        [count, &heapBefore, &cacheBefore, &growth](TemplateBench& bench) {
            growth = std::max(growth, (HeapBytes() - heapBefore) - (gCache->GetBytesInMemory() - cacheBefore));
            const RVariable* recs = bench.driver.compile.FindVariable(bench.driver.compile.variables.get(), "recs", -1);
            return recs && recs->count == count && recs->size == count * kRecordSize
                       ? std::string()
                       : std::string("recs is not one array of the whole count");
        },
        [&heapBefore, &cacheBefore] {
            heapBefore = HeapBytes();
            cacheBefore = gCache->GetBytesInMemory();
        });
    state.counters["heapGrowth_KiB"] = double(growth) / 1024.0;
    if (growth >= kMiB)
        state.SkipWithError("the array added 1 MiB or more beyond the file cache");
}
// A fixed count: each run needs a fresh compile, which costs far more than the run itself.
BENCHMARK(BM_TemplateOptimisedArray)
    ->Arg(kRecordCount)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// (b) Element by element: each element is a duplicate of one name, and adding one must not walk the others.
void BM_TemplateElementArray(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    // Warm samples: one cold run of the larger count would time the first touch of a quarter gigabyte of fresh heap
    // pages (slow under a hypervisor), not the declarations.
    TimeRuns(
        state, QByteArray(kRecord) + WithCount("REC recs[COUNT] <optimize=false>;\n", count), 3,
        [count](TemplateBench& bench) {
            const RVariable* last = bench.driver.compile.FindVariable(bench.driver.compile.variables.get(), "recs", -1);
            return last && last->duplicate == count - 1 && last->start == (count - 1) * kRecordSize
                       ? std::string()
                       : std::string("the last element is not the last duplicate");
        },
        [] {});
    CountAllocations(state, count);
}
BENCHMARK(BM_TemplateElementArray)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// (c) On-demand structures declared one by one: linear, and the body never runs during the declaration.
void BM_TemplateOnDemandLoop(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    // Warm samples, as in (b): the larger count runs once or twice only, and a cold run would time the first touch
    // of the heap pages its records take (tens of microseconds each under a hypervisor), not the declarations.
    TimeRuns(
        state,
        WithCount("local int64 runs = 0, i;\n"
                  "struct OD { runs++; uint a; uint b; uint c; uint d; };\n"
                  "for (i = 0; i < COUNT; i++) { OD od <size=16>; }\n",
                  count),
        3,
        [count](TemplateBench& bench) {
            Rint64 runs = -1;
            if (!bench.LocalInt64("runs", &runs) || runs != 0)
                return std::string("an on-demand body ran while declaring");
            const RVariable* last = bench.driver.compile.FindVariable(bench.driver.compile.variables.get(), "od", -1);
            return last && last->start == (count - 1) * kRecordSize ? std::string()
                                                                    : std::string("the last od is misplaced");
        },
        [] {});
    CountAllocations(state, count);
}
BENCHMARK(BM_TemplateOnDemandLoop)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// (d) Reading one member of each element of an optimised array; compared with python3 by template_bench.sh.
void BM_TemplateElementReadLoop(benchmark::State& state)
{
    const Rint64 expected = Bench().Sum(0);
    TimeRuns(state,
             QByteArray(kRecord) + WithCount("REC recs[COUNT];\n"
                                             "local int64 i, s = 0;\n"
                                             "for (i = 0; i < COUNT; i++) s += recs[i].a;\n",
                                             kRecordCount),
             [expected](TemplateBench& bench) {
                 Rint64 s = 0;
                 return bench.LocalInt64("s", &s) && s == expected ? std::string() : std::string("wrong sum");
             });
    CountAllocations(state, kRecordCount);
}
BENCHMARK(BM_TemplateElementReadLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// (e) Scalar int64 work only; compared with python3 by template_bench.sh.
void BM_TemplateInt64Loop(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    Rint64 expected = 0;
    for (Rint64 i = 0; i < count; ++i)
        expected += (i * 3) ^ (i >> 2);
    TimeRuns(state,
             WithCount("local int64 i, s = 0;\n"
                       "for (i = 0; i < COUNT; i++) s += (i * 3) ^ (i >> 2);\n",
                       count),
             [expected](TemplateBench& bench) {
                 Rint64 s = 0;
                 return bench.LocalInt64("s", &s) && s == expected ? std::string() : std::string("wrong sum");
             });
    CountAllocations(state, count);
}
BENCHMARK(BM_TemplateInt64Loop)->Arg(10000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// (g) The loop of (e) inside a function, on its locals: a call must not make the code in it slower than at the top
// level. Compared with python3 running the loop in a function.
void BM_TemplateInt64LoopInFunction(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    Rint64 expected = 0;
    for (Rint64 i = 0; i < count; ++i)
        expected += (i * 3) ^ (i >> 2);
    TimeRuns(state,
             WithCount("int64 Sum() {\n"
                       "    local int64 i, s = 0;\n"
                       "    for (i = 0; i < COUNT; i++) s += (i * 3) ^ (i >> 2);\n"
                       "    return s;\n"
                       "}\n"
                       "local int64 s = Sum();\n",
                       count),
             [expected](TemplateBench& bench) {
                 Rint64 s = 0;
                 return bench.LocalInt64("s", &s) && s == expected ? std::string() : std::string("wrong sum");
             });
    CountAllocations(state, count);
}
BENCHMARK(BM_TemplateInt64LoopInFunction)->Arg(10000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// (h) Building strings: appends with +=, Str and SPrintf into a string, the text handed on every 4,000 characters.
// Compared with python3 running the same loop (template_bench.sh).
void BM_TemplateStringBuilding(benchmark::State& state)
{
    const Rint64 count = state.range(0);
    Rint64 expected = 0;
    std::string text;
    for (Rint64 i = 0; i < count; ++i) {
        text += std::to_string(i) + ",";
        char hex[32];
        std::snprintf(hex, sizeof hex, "<%llx>", static_cast<unsigned long long>(i));
        text += hex;
        if (text.size() > 4000) {
            expected += Rint64(text.size());
            text.clear();
        }
    }
    expected += Rint64(text.size());
    TimeRuns(state,
             WithCount("local int i;\n"
                       "local int64 s = 0;\n"
                       "local string text = \"\", part;\n"
                       "for (i = 0; i < COUNT; i++) {\n"
                       "    SPrintf(part, \"%d,\", i);\n"
                       "    text += part;\n"
                       "    text += Str(\"<%x>\", i);\n"
                       "    if (Strlen(text) > 4000) {\n"
                       "        s += Strlen(text);\n"
                       "        text = \"\";\n"
                       "    }\n"
                       "}\n"
                       "s += Strlen(text);\n",
                       count),
             [expected](TemplateBench& bench) {
                 Rint64 s = 0;
                 return bench.LocalInt64("s", &s) && s == expected ? std::string() : std::string("wrong length");
             });
    CountAllocations(state, count);
}
BENCHMARK(BM_TemplateStringBuilding)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The peak resident size since the last reset, in bytes; 0 when it cannot be read.
Rint64 PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return Rint64(std::atoll(line.c_str() + 6)) * 1024;
    return 0;
}

// (f) The common shape of a real template: one record after another until the end of the file, here 10,000,000
// on-demand records of 8 bytes. template_bench.sh compares its time and its peak memory with python3 unpacking the
// same file into a list of tuples; it runs this benchmark in a process of its own, so that the peak is this run's.
void BM_TemplateRecordsToEof(benchmark::State& state)
{
    // The other benchmarks' variables are let go first.
    if (gBench)
        gBench->Release();
    Rint64 residentBefore = 0;
    Rint64 peakGrowth = 0;
    TimeRuns(
        state,
        "struct R8 { uint a; uint b; };\n"
        "while (!FEof()) R8 r <size=8>;\n",
        1,
        [&peakGrowth, &residentBefore](TemplateBench& bench) {
            peakGrowth = std::max(peakGrowth, PeakResidentBytes() - residentBefore);
            const RCompile& compile = bench.driver.compile;
            const RVariable* last = compile.FindVariable(compile.variables.get(), "r", -1);
            return compile.GetNumVariables() == kEofRecordCount && last &&
                           last->start == (kEofRecordCount - 1) * kEofRecordSize
                       ? std::string()
                       : std::string("not every record was declared");
        },
        [&residentBefore] {
            // Resets the peak to the size now, where the kernel allows it.
            if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
                std::fputs("5", clear);
                std::fclose(clear);
            }
            residentBefore = ResidentBytes();
        },
        EofBench());
    state.counters["peakGrowth_MiB"] = double(peakGrowth) / double(kMiB);
    CountAllocations(state, kEofRecordCount);
    EofBench().Release();
}
BENCHMARK(BM_TemplateRecordsToEof)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The bars against python3, (d), (e) and (g), are checked by template_bench.sh from this program's JSON output.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_TemplateOptimisedArray/1000000/iterations:5/manual_time", 20.0e6),
               {"BM_TemplateOptimisedArray/1000000/iterations:5/manual_time", 2.0,
                "BM_TemplateOptimisedArray/10000/iterations:5/manual_time"},
               {"BM_TemplateElementArray/1000000/manual_time", 10.5, "BM_TemplateElementArray/100000/manual_time"},
               {"BM_TemplateOnDemandLoop/1000000/manual_time", 10.5, "BM_TemplateOnDemandLoop/100000/manual_time"});
