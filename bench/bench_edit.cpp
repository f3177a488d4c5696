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
#include <random>
#include <unistd.h>

namespace {

constexpr Rint64 kMiB = 1 << 20;

struct EditFiles
{
    EditFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }

    // Sparse: a 16 GB file costs no disk space.
    QString Sparse(Rint64 size)
    {
        const QString name = dir.filePath(QStringLiteral("sparse%1.bin").arg(size));
        if (!QFile::exists(name)) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                if (::ftruncate(fd, size) != 0)
                    size = 0;
                ::close(fd);
            }
        }
        return name;
    }

    std::unique_ptr<RFile> Open(Rint64 size)
    {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        file->Open(Sparse(size), 0);
        return file;
    }

    QTemporaryDir dir;
};

EditFiles& Files()
{
    static EditFiles files;
    return files;
}

// 10,000 one-byte inserts and 10,000 one-byte deletes at random places, each recorded for undo.
void BM_RandomEdits(benchmark::State& state)
{
    const Rint64 size = state.range(0) * kMiB;
    std::mt19937_64 random(1);
    const unsigned char byte = 0x41;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = Files().Open(size);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i)
            file->InsertBytes(Rint64(random() % Ruint64(file->GetSize())), 1, &byte, -1, 1);
        for (int i = 0; i < 10000; ++i)
            file->DeleteBytes(Rint64(random() % Ruint64(file->GetSize())), 1, 1);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RandomEdits)->Arg(16)->Arg(16384)->Unit(benchmark::kMillisecond);

// Edits of a file already cut into the given number of pieces.
void BM_EditsAtPieces(benchmark::State& state)
{
    const Rint64 pieces = state.range(0);
    std::unique_ptr<RFile> file = Files().Open(Rint64(4096) * kMiB);
    const Rint64 step = file->GetSize() / (pieces / 2 + 1);
    // Each one-byte delete inside an unloaded block adds a piece; from the end down, so that positions hold.
    for (Rint64 at = step * (pieces / 2); at > 0; at -= step)
        file->DeleteBytes(at, 1, -1, 0);
    std::mt19937_64 random(2);
    const unsigned char byte = 0x42;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            file->InsertBytes(Rint64(random() % Ruint64(file->GetSize())), 1, &byte, -1, -1);
            file->DeleteBytes(Rint64(random() % Ruint64(file->GetSize())), 1, -1);
        }
    }
    state.counters["pieces"] = double(file->GetBlockCount());
}
BENCHMARK(BM_EditsAtPieces)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Undo and redo of inserting a whole file: block descriptions, no byte copies.
void BM_UndoRedoInsertFile(benchmark::State& state)
{
    const Rint64 size = state.range(0) * kMiB;
    std::unique_ptr<RFile> file = Files().Open(kMiB);
    std::unique_ptr<RFile> other = Files().Open(size);
    file->InsertFromFile(kMiB / 2, other->GetSize(), other.get(), 1);
    for (auto _ : state) {
        file->Undo();
        file->Redo();
    }
}
BENCHMARK(BM_UndoRedoInsertFile)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_BARS({"BM_RandomEdits/16384", 2.0, "BM_RandomEdits/16"},
               {"BM_EditsAtPieces/100000", 12.0, "BM_EditsAtPieces/10000"},
               {"BM_UndoRedoInsertFile/1000", 2.0, "BM_UndoRedoInsertFile/1"});
