#include "BenchBars.h"
#include "RUtilFile.h"
#include "RUtilMask.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Two equal files of 256 MB, made on first use and removed when the program ends.
struct EqualFiles
{
    EqualFiles()
    {
        QByteArray block(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(42);
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        first = dir.filePath("first.bin");
        second = dir.filePath("second.bin");
        for (const QString& name : {first, second}) {
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly))
                return;
            for (int i = 0; i < 256; ++i)
                if (file.write(block) != block.size())
                    return;
        }
        ok = true;
    }

    QTemporaryDir dir;
    QString first;
    QString second;
    bool ok = false;
};

const EqualFiles& Files()
{
    static const EqualFiles files;
    return files;
}

void BM_CompareFiles(benchmark::State& state)
{
    const EqualFiles& files = Files();
    if (!files.ok) {
        state.SkipWithError("cannot create the files");
        return;
    }
    for (auto _ : state)
        if (!R_CompareFiles(files.first, files.second))
            state.SkipWithError("files differ");
    state.SetBytesProcessed(state.iterations() * 2 * (Rint64(256) << 20));
}
BENCHMARK(BM_CompareFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cmp(benchmark::State& state)
{
    const EqualFiles& files = Files();
    if (!files.ok) {
        state.SkipWithError("cannot create the files");
        return;
    }
    for (auto _ : state) {
        QProcess cmp;
        cmp.start(QStringLiteral("/usr/bin/cmp"), {QStringLiteral("-s"), files.first, files.second});
        if (!cmp.waitForFinished(-1) || cmp.exitStatus() != QProcess::NormalExit || cmp.exitCode() != 0)
            state.SkipWithError("cmp failed");
    }
    state.SetBytesProcessed(state.iterations() * 2 * (Rint64(256) << 20));
}
BENCHMARK(BM_Cmp)->Unit(benchmark::kMillisecond)->UseRealTime();

// Masks come from the online repository: a pattern built to make a backtracking matcher explode.
void BM_MatchMaskPathological(benchmark::State& state)
{
    const QString pattern = QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b");
    const QString text(200, u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(R_MatchMask(pattern, text, true));
}
BENCHMARK(BM_MatchMaskPathological);

} // namespace

ZYQ_BENCH_BARS({"BM_CompareFiles/real_time", 2.0, "BM_Cmp/real_time"}, ZYQ_BAR_TIME("BM_MatchMaskPathological", 50.0e6))
