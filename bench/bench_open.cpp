#include "BenchBars.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// A 16 GB sparse file and a 1 MB file, made on first use and removed when the program ends.
struct OpenFiles
{
    OpenFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        huge = dir.filePath(QStringLiteral("huge.bin"));
        small = dir.filePath(QStringLiteral("small.bin"));
        ok = Make(huge, Rint64(16) * 1000 * 1000 * 1000) && Make(small, 1000 * 1000);
    }

    static bool Make(const QString& name, Rint64 size)
    {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool made = ::ftruncate(fd, size) == 0 && ::pwrite(fd, "end", 3, size - 3) == 3;
        ::close(fd);
        return made;
    }

    QTemporaryDir dir;
    QString huge;
    QString small;
    bool ok = false;
};

const OpenFiles& Files()
{
    static const OpenFiles files;
    return files;
}

void Open(benchmark::State& state, const QString& name)
{
    if (!Files().ok) {
        state.SkipWithError("cannot create the files");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(name, 0) != 0 || file->GetBlockCount() != 1)
            state.SkipWithError("open failed");
    }
}

void BM_OpenSparse16G(benchmark::State& state)
{
    Open(state, Files().huge);
}
BENCHMARK(BM_OpenSparse16G)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Open1M(benchmark::State& state)
{
    Open(state, Files().small);
}
BENCHMARK(BM_Open1M)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// Opening reads nothing, so its time does not depend on the size.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_OpenSparse16G/real_time", 1.0e6), ZYQ_BAR_TIME("BM_Open1M/real_time", 1.0e6),
               {"BM_OpenSparse16G/real_time", 2.0, "BM_Open1M/real_time"})
