#include "BenchBars.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RSettings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kBigSize = 2048 * kMiB;

// The files live on the disk the temporary folder is on. The 2 GB file holds random bytes, so that every copy
// really moves them; the scattered-change files are sparse.
struct SaveFiles
{
    SaveFiles()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        big = dir.filePath(QStringLiteral("big.bin"));
        copy = dir.filePath(QStringLiteral("copy.bin"));
        ok = MakeRandom(big, kBigSize);
    }
    ~SaveFiles() { R_ShutdownDataEngine(); }

    static bool MakeRandom(const QString& name, Rint64 size)
    {
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        std::unique_ptr<Ruint64[]> buffer(new Ruint64[kMiB / 8]);
        Ruint64 state = 0x9E3779B97F4A7C15ULL;
        bool made = true;
        for (Rint64 done = 0; done < size && made; done += kMiB) {
            for (Rint64 i = 0; i < kMiB / 8; ++i) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                buffer[size_t(i)] = state;
            }
            made = ::write(fd, buffer.get(), size_t(kMiB)) == kMiB;
        }
        made = made && ::fsync(fd) == 0;
        ::close(fd);
        return made;
    }

    QString Sparse(Rint64 size)
    {
        const QString name = dir.filePath(QStringLiteral("sparse%1.bin").arg(size));
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            if (::ftruncate(fd, size) != 0)
                std::perror("ftruncate");
            ::close(fd);
        }
        return name;
    }

    std::unique_ptr<RFile> Open(const QString& name)
    {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(name, 0) != 0)
            file.reset();
        return file;
    }

    QTemporaryDir dir;
    QString big;
    QString copy;
    bool ok = false;
};

SaveFiles& Files()
{
    static SaveFiles files;
    return files;
}

void BM_DdWithFsync2G(benchmark::State& state)
{
    SaveFiles& files = Files();
    if (!files.ok) {
        state.SkipWithError("cannot create the 2 GB file");
        return;
    }
    for (auto _ : state) {
        const int code =
            QProcess::execute(QStringLiteral("dd"),
                              {QStringLiteral("if=") + files.big, QStringLiteral("of=") + files.copy,
                               QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"), QStringLiteral("status=none")});
        state.PauseTiming();
        QFile::remove(files.copy);
        if (code != 0)
            state.SkipWithError("dd failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DdWithFsync2G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One byte inserted at 0 displaces every byte: the journal takes the whole file, then it is rewritten in place.
void BM_InPlaceAfterInsert2G(benchmark::State& state)
{
    SaveFiles& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(files.big);
        const unsigned char byte = 0x42;
        if (!file || file->InsertBytes(0, 1, &byte, -1, 1) != 1) {
            state.SkipWithError("cannot edit the 2 GB file");
            break;
        }
        state.ResumeTiming();
        if (file->QuickSave(QString(), nullptr) != 0)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_InPlaceAfterInsert2G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveAsAfterInsert2G(benchmark::State& state)
{
    SaveFiles& files = Files();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(files.big);
        const unsigned char byte = 0x42;
        if (!file || file->InsertBytes(0, 1, &byte, -1, 1) != 1) {
            state.SkipWithError("cannot edit the 2 GB file");
            break;
        }
        state.ResumeTiming();
        const int result = file->SaveFile(files.copy, nullptr);
        state.PauseTiming();
        file.reset();
        QFile::remove(files.copy);
        if (result != 0)
            state.SkipWithError("save failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAsAfterInsert2G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 100 one-byte changes at the same random places, saved in place; only the save is timed. With allowance, a
// 25 ms sleep joins the timed part, so that a bar of twice this time reads "twice the save plus 50 ms".
void ScatteredSave(benchmark::State& state, Rint64 size, bool allowance)
{
    SaveFiles& files = Files();
    const QString name = files.Sparse(size);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(name);
        std::mt19937_64 random(11);
        for (int i = 0; i < 100 && file; ++i) {
            const unsigned char byte = static_cast<unsigned char>(i + 1);
            // The same spread over either size: positions as fractions of the file.
            const Rint64 at = Rint64(double(random() % 1000000) / 1000000.0 * double(size - 1));
            file->ChangeBytes(at, 1, &byte, -1, 1);
        }
        if (!file) {
            state.SkipWithError("cannot open the sparse file");
            break;
        }
        state.ResumeTiming();
        if (file->QuickSave(QString(), nullptr) != 0)
            state.SkipWithError("save failed");
        if (allowance)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

void BM_ScatteredChanges16G(benchmark::State& state)
{
    ScatteredSave(state, Rint64(16) * 1000 * 1000 * 1000, false);
}
BENCHMARK(BM_ScatteredChanges16G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ScatteredChanges16MPlusAllowance(benchmark::State& state)
{
    ScatteredSave(state, 16 * 1000 * 1000, true);
}
BENCHMARK(BM_ScatteredChanges16MPlusAllowance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

// In place after an insert at 0 is a journal of the whole file plus its rewrite: at most 2.5 times a plain
// copy with fsync; Save As is one copy: at most 1.5 times. A save of scattered changes costs what changed, not
// the file's size.
ZYQ_BENCH_BARS({"BM_InPlaceAfterInsert2G/iterations:3/real_time", 2.5, "BM_DdWithFsync2G/iterations:3/real_time"},
               {"BM_SaveAsAfterInsert2G/iterations:3/real_time", 1.5, "BM_DdWithFsync2G/iterations:3/real_time"},
               {"BM_ScatteredChanges16G/iterations:10/real_time", 2.0,
                "BM_ScatteredChanges16MPlusAllowance/iterations:10/real_time"})
