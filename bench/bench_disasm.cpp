#include "BenchBars.h"
#include "BenchTiming.h"
#include "RDisasm.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Disassembly of 10 MiB of x86-64 code (the .text sections of the system's Qt libraries, repeated to size) against
// objdump -D on the same bytes as a raw binary: the instruction table (each instruction's end, as an Opcode array
// keeps it) and the text of every row must together take no longer than objdump's whole listing. Three rounds in
// which the two take turns; the fastest of each side is compared. Building the table must not allocate per
// instruction (the library's allocations are counted through its memory hooks). ZYQ_BENCH_DISASM_MB sets the size.

namespace {

constexpr int kRounds = 3;
int gMisses = 0;
int gLibraryAllocations = 0;

void* CountingMalloc(size_t size)
{
    ++gLibraryAllocations;
    return std::malloc(size);
}

void* CountingCalloc(size_t count, size_t size)
{
    ++gLibraryAllocations;
    return std::calloc(count, size);
}

void* CountingRealloc(void* p, size_t size)
{
    ++gLibraryAllocations;
    return std::realloc(p, size);
}

struct Figures
{
    bool done = false;
    bool ok = false;
    double objdump = 1e9;
    double engine = 1e9;
    qsizetype instructions = 0;
    int tableAllocations = -1;
};

QByteArray TextOf(const QString& objcopy, const QString& library, const QString& out)
{
    if (QProcess::execute(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"),
                                    QStringLiteral("--only-section=.text"), library, out}) != 0)
        return QByteArray();
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Bench
{
public:
    Figures& Measure()
    {
        if (!fFigures.done) {
            fFigures.done = true;
            fFigures.ok = Run();
        }
        return fFigures;
    }

private:
    bool MakeCode(qsizetype size)
    {
        const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
        if (objcopy.isEmpty())
            return false;
        QByteArray code;
        const char* libraries[] = {"libQt6Widgets.so.6", "libQt6Core.so.6", "libQt6Gui.so.6"};
        for (const char* name : libraries)
            code += TextOf(objcopy, QStringLiteral("/usr/lib/x86_64-linux-gnu/") + QLatin1String(name),
                           fDir.filePath(QStringLiteral("text.bin")));
        if (code.isEmpty())
            return false;
        while (code.size() < size)
            code += code.left(size - code.size());
        code.truncate(size);
        fCode = code;
        QFile file(fDir.filePath(QStringLiteral("code.bin")));
        return file.open(QIODevice::WriteOnly) && file.write(code) == code.size();
    }

    double RunObjdump(const QString& objdump)
    {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        const Clock::time_point start = Clock::now();
        process.start(objdump,
                      {QStringLiteral("-D"), QStringLiteral("-b"), QStringLiteral("binary"), QStringLiteral("-m"),
                       QStringLiteral("i386:x86-64"), fDir.filePath(QStringLiteral("code.bin"))});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return 1e9;
        return Seconds(start);
    }

    double RunEngine()
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(fCode.constData());
        const qsizetype size = fCode.size();
        const Clock::time_point start = Clock::now();
        RDisasm disasm(3);
        std::vector<quint32> ends;
        ends.reserve(size_t(size / 3));
        disasm.DisasmGetInstructionLength(bytes, int(std::min<qsizetype>(size, 24))); // the library's one-time setup
        const int before = gLibraryAllocations;
        for (qsizetype at = 0; at < size;) {
            const int window = int(std::min<qsizetype>(RDisasmProvider::kMaxInstructionBytes, size - at));
            const unsigned length = disasm.DisasmGetInstructionLength(bytes + at, window);
            at += length > 0 ? length : 1;
            ends.push_back(quint32(at));
        }
        fFigures.tableAllocations = gLibraryAllocations - before;
        qsizetype characters = 0;
        quint32 begin = 0;
        for (const quint32 end : ends) {
            characters += disasm.DisasmGetInstruction(bytes + begin, int(end - begin), begin).size();
            begin = end;
        }
        benchmark::DoNotOptimize(characters);
        fFigures.instructions = qsizetype(ends.size());
        return Seconds(start);
    }

    bool Run()
    {
        const QString objdump = QStandardPaths::findExecutable(QStringLiteral("objdump"));
        qsizetype size = qsizetype(10) << 20;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_DISASM_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() << 20;
        if (objdump.isEmpty() || !fDir.isValid() || !MakeCode(size))
            return false;
        cs_opt_mem mem{CountingMalloc, CountingCalloc, CountingRealloc, std::free, std::vsnprintf};
        cs_option(0, CS_OPT_MEM, reinterpret_cast<size_t>(&mem));
        for (int round = 0; round < kRounds; ++round) {
            fFigures.objdump = std::min(fFigures.objdump, RunObjdump(objdump));
            fFigures.engine = std::min(fFigures.engine, RunEngine());
        }
        return true;
    }

    QTemporaryDir fDir;
    QByteArray fCode;
    Figures fFigures;
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

void BM_Objdump(benchmark::State& state)
{
    const Figures& figures = Shared().Measure();
    if (!figures.ok) {
        state.SkipWithError("objdump, objcopy or the Qt libraries' code is missing");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(figures.objdump);
}

void BM_DisasmTableAndText(benchmark::State& state)
{
    const Figures& figures = Shared().Measure();
    if (!figures.ok) {
        state.SkipWithError("objdump, objcopy or the Qt libraries' code is missing");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(figures.engine);
    state.counters["instructions"] = double(figures.instructions);
    state.counters["table_allocations"] = figures.tableAllocations;
}

BENCHMARK(BM_Objdump)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_DisasmTableAndText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

ZYQ_BENCH_BARS({"BM_DisasmTableAndText/iterations:1/manual_time", 1.0, "BM_Objdump/iterations:1/manual_time"})

int ZyqBenchMisses()
{
    const Figures& figures = Shared().Measure();
    if (figures.ok && figures.tableAllocations != 0) {
        std::printf("CHECK table allocations per instruction: %d allocations for %lld instructions: MISSED\n",
                    figures.tableAllocations, static_cast<long long>(figures.instructions));
        ++gMisses;
    }
    return gMisses;
}
