#include "BenchBars.h"
#include "BenchMemory.h"
#include "RDataEngine.h"
#include "RExport.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RImport.h"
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
#include <functional>
#include <memory>

// The export and import engines against the public tool that does the same work on the same data: 64 MiB as
// Intel 32-bit Hex against objcopy, 256 MiB as Base64 of 57-byte rows against base64 -w 76, and 100 MB of xxd -p
// text read back against xxd -r -p. Tool and engine take turns three times; each side's best round is its figure.

namespace {

constexpr qint64 kMiB = 1 << 20;

struct Workspace
{
    Workspace()
    {
        RProgress::CreateProgress();
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }

    // A file of random bytes of that size, made once.
    QString RandomFile(const QString& name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (QFile::exists(path) || !out.open(QIODevice::WriteOnly))
            return path;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(17);
        for (qint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            out.write(block.constData(), std::min<qint64>(kMiB, size - done));
        }
        return path;
    }

    QTemporaryDir dir;
};

Workspace& Space()
{
    static Workspace space;
    return space;
}

struct Measured
{
    bool done = false;
    QString error;
    double tool = 1e30;
    double engine = 1e30;
};

double Timed(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = work() && *ok;
    return timer.nsecsElapsed() / 1e9;
}

bool RunTool(const QString& program, const QStringList& arguments, const QString& outputFile = QString())
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

bool SameFiles(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(kMiB) != second.read(kMiB))
            return false;
    }
    return true;
}

// With limitPeak, an engine run that peaks more than 64 MiB above its start is an error (an export is one pass;
// an import builds the file it reads).
Measured Compare(const char* tool, const std::function<bool(const QString& program)>& runTool,
                 const std::function<bool()>& runEngine, const std::function<bool()>& check, bool limitPeak = true)
{
    Measured m;
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty()) {
        m.error = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        return m;
    }
    bool ok = true;
    Rint64 peak = 0;
    auto engine = [&] {
        PeakResident resident;
        resident.Reset();
        const bool done = runEngine();
        peak = std::max(peak, resident.Above());
        return done;
    };
    for (int round = 0; round < 3; ++round) {
        double t = 0;
        double e = 0;
        if (round % 2 == 0) {
            t = Timed([&] { return runTool(program); }, &ok);
            e = Timed(engine, &ok);
        } else {
            e = Timed(engine, &ok);
            t = Timed([&] { return runTool(program); }, &ok);
        }
        std::printf("%s round %d: tool %.0f ms, engine %.0f ms\n", tool, round + 1, t * 1e3, e * 1e3);
        m.tool = std::min(m.tool, t);
        m.engine = std::min(m.engine, e);
    }
    std::printf("%s: engine peak +%.1f MiB\n", tool, double(peak) / double(kMiB));
    if (!ok || !check())
        m.error = QStringLiteral("a run failed or the outputs differ");
    else if (limitPeak && peak > kPassPeakLimit)
        m.error = QStringLiteral("the engine peaked more than 64 MiB above its start");
    return m;
}

Measured& Measure(int index)
{
    static Measured measured[3];
    static bool done[3] = {};
    if (done[index])
        return measured[index];
    done[index] = true;
    Workspace& space = Space();
    const QString tempOut = space.dir.filePath(QStringLiteral("engine.out"));
    const QString toolOut = space.dir.filePath(QStringLiteral("tool.out"));
    if (index == 0 || index == 1) {
        const qint64 size = (index == 0 ? 64 : 256) * kMiB;
        const QString source = space.RandomFile(QStringLiteral("source%1.bin").arg(index), size);
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(source, 1) != 0) {
            measured[index].error = QStringLiteral("the source could not be opened");
            return measured[index];
        }
        const int format = index == 0 ? RExport::kIntel32 : RExport::kBase64;
        const int row = index == 0 ? 16 : 57;
        auto engine = [&] {
            RExport exporter;
            return exporter.ExportData(format, tempOut, file.get(), nullptr, 0, 0, size, row, 0, 1, 1, 0, 0) == 0;
        };
        if (index == 0) {
            measured[index] = Compare(
                "objcopy",
                [&](const QString& program) {
                    return RunTool(program, {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"),
                                             QStringLiteral("ihex"), source, toolOut});
                },
                engine,
                [&] {
                    // objcopy ends its lines with CR LF; both decode to the source.
                    const QString back = space.dir.filePath(QStringLiteral("back.bin"));
                    return RunTool(QStringLiteral("objcopy"),
                                   {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"),
                                    QStringLiteral("binary"), tempOut, back}) &&
                           SameFiles(back, source);
                });
        } else {
            measured[index] = Compare(
                "base64",
                [&](const QString& program) {
                    return RunTool(program, {QStringLiteral("-w"), QStringLiteral("76"), source}, toolOut);
                },
                engine, [&] { return SameFiles(tempOut, toolOut); });
        }
        return measured[index];
    }
    // 100 MB of xxd -p text: 50 MB of bytes.
    const QString bytes = space.RandomFile(QStringLiteral("source2.bin"), 50 * 1000 * 1000);
    const QString text = space.dir.filePath(QStringLiteral("source2.txt"));
    if (!RunTool(QStringLiteral("xxd"), {QStringLiteral("-p"), bytes}, text)) {
        measured[index].error = QStringLiteral("xxd is not installed");
        return measured[index];
    }
    std::unique_ptr<RFile> target;
    measured[index] = Compare(
        "xxd",
        [&](const QString& program) {
            return RunTool(program, {QStringLiteral("-r"), QStringLiteral("-p"), text, toolOut});
        },
        [&] {
            target.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
            RImport importer;
            return importer.ImportData(RImport::kHexText, text, target.get()) == 0;
        },
        [&] {
            QFile expected(bytes);
            return expected.open(QIODevice::ReadOnly) && target && target->GetSize() == expected.size();
        },
        false);
    return measured[index];
}

const char* const kLabels[] = {"Intel 32-bit export of 64 MiB", "Base64 export of 256 MiB", "xxd -p import of 100 MB"};

void BM_Tool(benchmark::State& state)
{
    const Measured& m = Measure(int(state.range(0)));
    state.SetLabel(kLabels[state.range(0)]);
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.tool);
}

void BM_Engine(benchmark::State& state)
{
    const Measured& m = Measure(int(state.range(0)));
    state.SetLabel(kLabels[state.range(0)]);
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.engine);
}

} // namespace

BENCHMARK(BM_Tool)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Engine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_Engine/0/iterations:1/manual_time", 1.0, "BM_Tool/0/iterations:1/manual_time"},
               {"BM_Engine/1/iterations:1/manual_time", 1.0, "BM_Tool/1/iterations:1/manual_time"},
               {"BM_Engine/2/iterations:1/manual_time", 1.0, "BM_Tool/2/iterations:1/manual_time"})
