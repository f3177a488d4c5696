#include "BenchBars.h"
#include "BenchTiming.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RSettings.h"
#include "RThreadRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Crash recovery on the file's size and on the window's time.
// - The same 1,000 edits written to a recovery file and replayed on the unchanged file, on a 1 MiB file and on a
//   100 GiB sparse file whose first MiB is the same: what the edits cost must not grow with the file. The two sides
//   run in turns (A, B, A, B, ...) in one process and their medians are compared.
// - While the writer thread writes 100,000 small edits, the main thread's event loop keeps turning: it asks for the
//   status bar's tool tip, the entries and the idle state, and edits and queues another file, as the window does;
//   no gap between two turns may pass 50 ms. An undo while the writer copies a 100 MiB record waits no longer.

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kBigSize = Rint64(100) << 30;
constexpr int kEdits = 1000;
constexpr int kRounds = 7;
constexpr int kManyEdits = 100000;
constexpr double kMaxGapMs = 50;

struct Edit
{
    int kind; // 0 insert, 1 delete, 2 change, 3 fill
    Rint64 position;
    Rint64 size;
    unsigned seed;
};

// Edits of 1 byte to 4 KiB, all within the first MiB, valid on a file of at least 1 MiB.
std::vector<Edit> MakeEdits(int count, Rint64 maxSize, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Edit> edits;
    Rint64 length = kMiB; // of the part the edits reach
    for (int i = 0; i < count; ++i) {
        Edit edit{int(random() % 4), 0, 1 + Rint64(random() % maxSize), unsigned(random())};
        edit.position = Rint64(random() % Ruint64(length - maxSize));
        edits.push_back(edit);
        length += edit.kind == 0 ? edit.size : edit.kind == 1 ? -edit.size : 0;
    }
    return edits;
}

bool Apply(RFile* file, const std::vector<Edit>& edits)
{
    std::vector<unsigned char> bytes;
    for (const Edit& edit : edits) {
        bytes.resize(size_t(edit.size));
        std::mt19937 random(edit.seed);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random() >> 11);
        Rint64 done = 0;
        switch (edit.kind) {
        case 0:
            done = file->InsertBytes(edit.position, edit.size, bytes.data(), -1, 1);
            break;
        case 1:
            done = file->DeleteBytes(edit.position, edit.size, 1);
            break;
        case 2:
            done = file->ChangeBytes(edit.position, edit.size, bytes.data(), -1, 1);
            break;
        default:
            done = file->ChangeBytes(edit.position, edit.size, nullptr, bytes[0], 1);
            break;
        }
        if (done <= 0)
            return false;
    }
    return true;
}

std::vector<unsigned char> Head(RFile* file, Rint64 count)
{
    std::vector<unsigned char> bytes(size_t(std::min(count, file->GetSize())));
    file->ReadBytes(0, Rint64(bytes.size()), bytes.data(), 0);
    return bytes;
}

bool WriteFile(const QString& name, const std::vector<unsigned char>& head, Rint64 size)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool made = ::pwrite(fd, head.data(), head.size(), 0) == ssize_t(head.size()) && ::ftruncate(fd, size) == 0;
    ::close(fd);
    return made;
}

struct Results
{
    std::vector<double> small;
    std::vector<double> big;
    double maxGapMs = 0;
    double writeMs = 0;
    int ticks = 0;
    double undoMs = 0;
    double undoAloneMs = 0;
    bool undoCaughtWriter = false;
    bool ok = false;
    QString error;
};

// One round on one side: the edits applied (not timed), written, the file opened again and the edits replayed.
bool Round(RRecoveryManager* manager, const QString& name, const std::vector<Edit>& edits, double* seconds,
           QString* error)
{
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(name, 0) != 0 || !Apply(file.get(), edits)) {
        *error = QStringLiteral("cannot edit ") + name;
        return false;
    }
    const Rint64 size = file->GetSize();
    const std::vector<unsigned char> head = Head(file.get(), 2 * kMiB);
    auto* entry = static_cast<RRecoveryEntry*>(manager->LocateEntry(file.get(), 1));
    Clock::time_point start = Clock::now();
    const int written = manager->WriteEntry(entry, RRecoveryManager::kKindAuto);
    double total = Seconds(start);
    manager->CloseFile(file.get());
    file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (written != 0 || file->Open(name, 0) != 0) {
        *error = QStringLiteral("write failed: %1").arg(written);
        return false;
    }
    entry = static_cast<RRecoveryEntry*>(manager->LocateEntry(file.get(), 0));
    start = Clock::now();
    const int replayed = entry ? manager->ReplayEntry(entry) : -1;
    total += Seconds(start);
    const bool same = replayed == kEdits && file->GetSize() == size && Head(file.get(), 2 * kMiB) == head;
    manager->RemoveRecovery(file.get());
    if (!same) {
        *error = QStringLiteral("replay did not rebuild the edits: %1").arg(replayed);
        return false;
    }
    *seconds = total;
    return true;
}

// The writer thread writes a journal of 100,000 edits while the main thread's loop turns; the longest gap.
bool Gaps(RRecoveryManager* manager, const QString& name, const QString& otherName, Results* results)
{
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    std::unique_ptr<RFile> other(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(name, 0) != 0 || other->Open(otherName, 0) != 0 || !Apply(file.get(), MakeEdits(kManyEdits, 8, 3))) {
        results->error = QStringLiteral("cannot make the edits");
        return false;
    }
    std::atomic<int> written{-1000};
    manager->GetThread()->fOnWritten = [&](RFile* done, int result) {
        if (done == file.get())
            written = result;
    };
    manager->SetInterval(1);
    manager->TriggerAutoRecovery(file.get());

    Clock::time_point last = Clock::now();
    Clock::time_point writeStart{};
    Clock::time_point writeEnd{};
    double maxGap = 0;
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const bool running = manager->GetThread()->isRunning();
        if (running && writeStart == Clock::time_point{})
            writeStart = now;
        if (writeStart != Clock::time_point{} && written.load() == -1000) {
            maxGap = std::max(maxGap, std::chrono::duration<double, std::milli>(now - last).count());
            ++ticks;
        }
        last = now;
        // What the window asks while the writer runs.
        benchmark::DoNotOptimize(manager->GetStatusBarToolTip(file.get()));
        for (int i = 0; i < manager->GetNumEntries(); ++i)
            benchmark::DoNotOptimize(manager->GetEntry(i));
        benchmark::DoNotOptimize(manager->IsAutoRecoveryIdle());
        // Edits queue their file and restart the interval: only once the write runs, or it would never start.
        if (writeStart != Clock::time_point{} && ticks % 5 == 0) {
            const unsigned char byte = static_cast<unsigned char>(ticks);
            other->ChangeBytes(Rint64(ticks % 1000), 1, &byte, -1, 1);
            manager->TriggerAutoRecovery(other.get());
        }
        if (written.load() != -1000 && writeEnd == Clock::time_point{})
            writeEnd = Clock::now();
    });
    timer.start(1);
    QElapsedTimer deadline;
    deadline.start();
    while ((written.load() == -1000 || manager->GetThread()->isRunning()) && deadline.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    timer.stop();
    if (writeEnd == Clock::time_point{})
        writeEnd = Clock::now();
    manager->SetInterval(0);
    manager->GetThread()->wait();
    manager->GetThread()->fOnWritten = nullptr;
    manager->RemoveRecovery(file.get());
    manager->RemoveRecovery(other.get());
    manager->CloseFile(file.get());
    manager->CloseFile(other.get());
    if (written.load() != 0) {
        results->error = QStringLiteral("the write of many edits failed: %1").arg(written.load());
        return false;
    }
    results->maxGapMs = maxGap;
    results->ticks = ticks;
    if (writeStart != Clock::time_point{} && writeEnd != Clock::time_point{})
        results->writeMs = std::chrono::duration<double, std::milli>(writeEnd - writeStart).count();
    return true;
}

// An undo while the writer copies a 100 MiB record: the writer gives up its lock within one piece, so the undo
// waits about as long as one 16 KiB piece takes.
bool UndoWait(RRecoveryManager* manager, const QString& dir, const QString& name, Results* results)
{
    const QString sourceName = dir + QStringLiteral("/source.bin");
    {
        QFile out(sourceName);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        std::vector<char> chunk(static_cast<size_t>(kMiB));
        std::mt19937 random(5);
        for (char& byte : chunk)
            byte = static_cast<char>(random() >> 7);
        for (int i = 0; i < 100; ++i)
            out.write(chunk.data(), qint64(chunk.size()));
    }
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    {
        std::unique_ptr<RFile> source(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(name, 0) != 0 || source->Open(sourceName, 0) != 0 ||
            file->InsertFromFile(10, 100 * kMiB, source.get(), 1) != 100 * kMiB) {
            results->error = QStringLiteral("cannot make the large edit");
            return false;
        }
    }
    // The same undo without a writer, and redone: what the undo costs by itself. The first undo of an edit shared
    // with another file pays for unlinking it once.
    bool undoRedo = file->Undo() == 1 && file->Redo() == 1;
    Clock::time_point start = Clock::now();
    undoRedo = undoRedo && file->Undo() == 1;
    results->undoAloneMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!undoRedo || file->Redo() != 1) {
        results->error = QStringLiteral("cannot undo and redo the large edit");
        return false;
    }
    std::atomic<int> writes{0};
    manager->GetThread()->fOnWritten = [&](RFile*, int) { ++writes; };
    manager->SetInterval(1);
    manager->TriggerAutoRecovery(file.get());
    const QString recoveryDir = manager->GetRecoveryDir();
    QElapsedTimer deadline;
    deadline.start();
    // The writer has made its file and is copying the record.
    while (writes.load() == 0 && deadline.elapsed() < 60000 &&
           (!manager->GetThread()->isRunning() ||
            QDir(recoveryDir).entryList({QStringLiteral("*.recovery")}, QDir::Files).isEmpty()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    results->undoCaughtWriter = writes.load() == 0;
    start = Clock::now();
    const int undone = file->Undo();
    results->undoMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    while ((manager->GetThread()->isRunning() || !manager->IsAutoRecoveryIdle()) && deadline.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    manager->SetInterval(0);
    manager->GetThread()->wait();
    manager->GetThread()->fOnWritten = nullptr;
    manager->RemoveRecovery(file.get());
    manager->CloseFile(file.get());
    QFile::remove(sourceName);
    if (undone != 1) {
        results->error = QStringLiteral("the undo during the write failed");
        return false;
    }
    return true;
}

const Results& Run()
{
    static Results results;
    static bool ran = false;
    if (ran)
        return results;
    ran = true;
    R_InitDataEngine();
    QTemporaryDir dir;
    gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    std::vector<unsigned char> head(static_cast<size_t>(kMiB));
    std::mt19937 random(72);
    for (unsigned char& byte : head)
        byte = static_cast<unsigned char>(random() >> 9);
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    if (!WriteFile(small, head, kMiB) || !WriteFile(big, head, kBigSize) || !WriteFile(other, head, kMiB)) {
        results.error = QStringLiteral("no sparse file on this file system");
        return results;
    }
    {
        RRecoveryManager manager;
        manager.ReadDirectory(dir.filePath(QStringLiteral("recovery")));
        manager.SetInterval(0);
        manager.SetCacheSize(Rint64(1) << 40, Rint64(1) << 40, 1000, 1000);
        const std::vector<Edit> edits = MakeEdits(kEdits, 4096, 1);
        for (int round = 0; round < kRounds; ++round) {
            double seconds = 0;
            if (!Round(&manager, small, edits, &seconds, &results.error))
                return results;
            results.small.push_back(seconds);
            if (!Round(&manager, big, edits, &seconds, &results.error))
                return results;
            results.big.push_back(seconds);
        }
        if (!Gaps(&manager, small, other, &results) || !UndoWait(&manager, dir.path(), other, &results))
            return results;
    }
    results.ok = true;
    std::printf("1,000 edits written and replayed, medians of %d interleaved rounds:\n"
                "  1 MiB file %.2f ms, 100 GiB sparse file %.2f ms (ratio %.2f, bar 2)\n"
                "100,000 edits written by the writer thread in %.1f ms: longest main-thread gap %.1f ms over %d "
                "turns (bar %.0f ms)\n",
                kRounds, Median(results.small) * 1e3, Median(results.big) * 1e3,
                Median(results.big) / std::max(1e-9, Median(results.small)), results.writeMs, results.maxGapMs,
                results.ticks, kMaxGapMs);
    return results;
}

void Report(benchmark::State& state, const std::vector<double> Results::*times)
{
    const Results& results = Run();
    for (auto _ : state) {
        if (!results.ok) {
            state.SkipWithError(results.error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(Median(results.*times));
    }
}

void BM_Recovery1000Edits1M(benchmark::State& state)
{
    Report(state, &Results::small);
}
BENCHMARK(BM_Recovery1000Edits1M)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Recovery1000Edits100G(benchmark::State& state)
{
    Report(state, &Results::big);
}
BENCHMARK(BM_Recovery1000Edits100G)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int ZyqBenchMisses()
{
    const Results& results = Run();
    if (!results.ok) {
        std::printf("BAR recovery: %s\n", results.error.toStdString().c_str());
        return 1;
    }
    const bool ok = results.maxGapMs <= kMaxGapMs;
    std::printf("BAR longest main-thread gap during a write: %.1f ms (bar %.0f ms) %s\n", results.maxGapMs, kMaxGapMs,
                ok ? "ok" : "MISSED");
    const bool undoOk = results.undoMs <= results.undoAloneMs + kMaxGapMs;
    std::printf("BAR undo during the write of a 100 MiB record: %.1f ms, %.1f ms without a write (bar %.0f ms more; "
                "the writer was %s) %s\n",
                results.undoMs, results.undoAloneMs, kMaxGapMs, results.undoCaughtWriter ? "copying" : "already done",
                undoOk ? "ok" : "MISSED");
    return (ok ? 0 : 1) + (undoOk ? 0 : 1);
}

// Writing and replaying edits costs at most twice as much on a 100 GiB file as on a 1 MiB file.
ZYQ_BENCH_BARS({"BM_Recovery1000Edits100G/iterations:1/manual_time", 2.0,
                "BM_Recovery1000Edits1M/iterations:1/manual_time"})
