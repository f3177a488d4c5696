#include "BenchBars.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "ROperation.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTypeNames.h"
#include "RVariant.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// Add over a 64 MiB and a 256 MiB range of a file with undo, built aside and swapped in: the time per MiB of the
// larger may be at most 1.25 times that of the smaller (the work grows with the bytes, nothing more).

namespace {

constexpr qint64 kMiB = 1 << 20;

struct HexOpsFiles
{
    HexOpsFiles()
    {
        RProgress::CreateProgress();
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }

    // A fresh document file of the size, every byte counting up.
    std::unique_ptr<RFile> Make(qint64 mib)
    {
        const QString path = dir.filePath(QStringLiteral("data%1.bin").arg(mib));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;
        QByteArray block(int(kMiB), '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i);
        for (qint64 done = 0; done < mib; ++done)
            out.write(block);
        out.close();
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(path, 0) != 0)
            return nullptr;
        return file;
    }

    QTemporaryDir dir;
};

HexOpsFiles& Files()
{
    static HexOpsFiles files;
    return files;
}

void BM_HexAddPerMiB(benchmark::State& state)
{
    const qint64 mib = state.range(0);
    for (auto _ : state) {
        std::unique_ptr<RFile> file = Files().Make(mib);
        if (!file) {
            state.SkipWithError("could not make the file");
            return;
        }
        const RVariant operand(kTypeUnsignedInt, 1);
        QElapsedTimer timer;
        timer.start();
        const Rint64 result = ROperation::PerformOperation(file.get(), 0, mib * kMiB, kOpAdd, &operand, nullptr, 0, 0);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        if (result != mib * kMiB) {
            state.SkipWithError("the operation failed");
            return;
        }
        state.SetIterationTime(seconds / double(mib));
    }
}

} // namespace

BENCHMARK(BM_HexAddPerMiB)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_HexAddPerMiB/256/iterations:1/manual_time", 1.25, "BM_HexAddPerMiB/64/iterations:1/manual_time"});
