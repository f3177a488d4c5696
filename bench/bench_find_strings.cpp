#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "FormFindStrings.h"
#include "RFindRanges.h"
#include "RFindStrings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

// Find Strings over a warm 256 MiB file of random bytes (ZYQ_BENCH_STRINGS_MB changes the size) against the public
// strings tool over the same file. The bytes 09, 85 and A0 are left out, so that both sides accept the same
// characters: printable ASCII. The ASCII scan must give exactly the tool's offsets; a missing tool or a different
// offset ends that benchmark in an error, which misses its bar.

namespace {

constexpr qint64 kMiB = 1 << 20;
constexpr int kAnsi = 1;

struct StringsFile
{
    StringsFile()
    {
        path = files.dir.filePath(QStringLiteral("strings.bin"));
        size = 256 * kMiB;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_STRINGS_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() * kMiB;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(113);
        for (qint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            for (char& c : block)
                if (c == '\x09' || c == '\x85' || c == '\xA0')
                    c = '\x01';
            if (out.write(block) != block.size())
                return;
        }
        out.close();
        file = files.Open(path);
        ok = file && file->GetSize() == size;
        QFile warm(path);
        if (warm.open(QIODevice::ReadOnly)) {
            while (!warm.read(int(kMiB)).isEmpty()) {
            }
        }
        table = TFormFindStrings::GetMatchingCharArray(TFormFindStrings::fMatchingChars, QString());
    }

    BenchFiles files;
    QString path;
    qint64 size = 0;
    RFile* file = nullptr;
    std::unique_ptr<unsigned char[]> table;
    bool ok = false;
};

StringsFile& Data()
{
    static StringsFile data;
    return data;
}

struct Measured
{
    bool done = false;
    QString error;
    double asciiTool = 0, unicodeTool = 0, asciiEngine = 0, bothEngine = 0;
};

// The tool's offsets from its "-t d" lines, and its time.
double RunTool(const QString& program, const QStringList& arguments, std::vector<Rint64>* offsets)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    QByteArray output;
    while (process.waitForReadyRead(-1))
        output += process.readAllStandardOutput();
    process.waitForFinished(-1);
    output += process.readAllStandardOutput();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (offsets) {
        offsets->clear();
        const char* p = output.constData();
        const char* end = p + output.size();
        while (p < end) {
            while (p < end && *p == ' ')
                ++p;
            Rint64 value = 0;
            while (p < end && *p >= '0' && *p <= '9')
                value = value * 10 + (*p++ - '0');
            offsets->push_back(value);
            // A string may hold no newline (none is printable), so its line ends at the next one.
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            p = newline ? newline + 1 : end;
        }
    }
    return seconds;
}

double RunEngine(int type, RFindRanges* ranges)
{
    StringsFile& data = Data();
    RFindStrings scanner;
    QElapsedTimer timer;
    timer.start();
    const int result = scanner.FindStrings(data.file, 0, data.size, type, ranges, data.table.get(), 5, 0, 0, kAnsi);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return result == 0 ? seconds : -1;
}

Measured& Measure()
{
    static Measured m;
    if (m.done)
        return m;
    m.done = true;
    StringsFile& data = Data();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("strings"));
    if (!data.ok || program.isEmpty()) {
        m.error = QStringLiteral("no data file or no strings tool");
        return m;
    }
    const QStringList ascii = {QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("5"),
                               QStringLiteral("-t"), QStringLiteral("d"),  data.path};
    const QStringList unicode = {QStringLiteral("-a"), QStringLiteral("-e"), QStringLiteral("l"), QStringLiteral("-n"),
                                 QStringLiteral("5"),  QStringLiteral("-t"), QStringLiteral("d"), data.path};
    std::vector<Rint64> toolOffsets;
    RFindRanges asciiRanges;
    RFindRanges bothRanges;
    // Tool and engine take turns, so that a change in the machine's load falls on both sides; each side's figure is
    // its median run.
    constexpr int kRounds = 5;
    std::vector<double> asciiTool, unicodeTool, asciiEngine, bothEngine;
    for (int round = 0; round < kRounds; ++round) {
        const double tool = RunTool(program, ascii, round == 0 ? &toolOffsets : nullptr);
        const double wide = RunTool(program, unicode, nullptr);
        const double engine = RunEngine(0, &asciiRanges);
        const double both = RunEngine(2, &bothRanges);
        if (engine < 0 || both < 0) {
            m.error = QStringLiteral("the scan failed");
            return m;
        }
        std::printf("round %d: strings %.0f ms, strings -e l %.0f ms, ASCII scan %.0f ms, both types %.0f ms\n",
                    round + 1, tool * 1e3, wide * 1e3, engine * 1e3, both * 1e3);
        asciiTool.push_back(tool);
        unicodeTool.push_back(wide);
        asciiEngine.push_back(engine);
        bothEngine.push_back(both);
    }
    m.asciiTool = Median(asciiTool);
    m.unicodeTool = Median(unicodeTool);
    m.asciiEngine = Median(asciiEngine);
    m.bothEngine = Median(bothEngine);
    std::vector<Rint64> engineOffsets;
    RFindRecord* record = asciiRanges.GetRecord(0);
    for (int i = 0; record && i < record->fHits.GetCount(); ++i)
        engineOffsets.push_back(record->fHits.Get(i)->start);
    std::printf("strings found %zu, the ASCII scan %zu; both types: %lld\n", toolOffsets.size(), engineOffsets.size(),
                static_cast<long long>(bothRanges.GetTotalFindResults()));
    if (toolOffsets != engineOffsets)
        m.error = QStringLiteral("the scan's offsets differ from the tool's");
    return m;
}

void Report(benchmark::State& state, double seconds)
{
    const Measured& m = Measure();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.SetBytesProcessed(state.iterations() * Data().size);
}

void BM_ToolAscii(benchmark::State& state)
{
    Report(state, Measure().asciiTool);
}

void BM_ToolBoth(benchmark::State& state)
{
    Report(state, Measure().asciiTool + Measure().unicodeTool);
}

void BM_ScanAscii(benchmark::State& state)
{
    Report(state, Measure().asciiEngine);
}

void BM_ScanBoth(benchmark::State& state)
{
    Report(state, Measure().bothEngine);
}

} // namespace

BENCHMARK(BM_ToolAscii)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ToolBoth)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ScanAscii)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ScanBoth)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_ScanAscii/iterations:1/manual_time", 1.0, "BM_ToolAscii/iterations:1/manual_time"},
               {"BM_ScanBoth/iterations:1/manual_time", 1.0, "BM_ToolBoth/iterations:1/manual_time"})
