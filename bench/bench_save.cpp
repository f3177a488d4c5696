#include "BenchBars.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kBigSize = 2048 * kMiB;
constexpr Rint64 kGiB = 1024 * kMiB;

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
    // The 1 GiB file of the copy-speed bars, made on first use.
    const QString& Gig()
    {
        if (gig.isEmpty()) {
            gig = dir.filePath(QStringLiteral("gig.bin"));
            gigOk = MakeRandom(gig, kGiB);
        }
        return gig;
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
    QString gig;
    bool ok = false;
    bool gigOk = false;
};

// The bytes this process has caused to be written to storage so far, from /proc/self/io; -1 when unknown.
Rint64 WrittenBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toLongLong();
    return -1;
}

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
        // A skipped run must not pause or resume its timer again.
        if (code != 0) {
            state.SkipWithError("dd failed");
            break;
        }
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
        if (result != 0) {
            state.SkipWithError("save failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAsAfterInsert2G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a careful copy costs: cp, then sync of the copy.
void BM_CpSync1G(benchmark::State& state)
{
    SaveFiles& files = Files();
    const QString& gig = files.Gig();
    if (!files.gigOk) {
        state.SkipWithError("cannot create the 1 GiB file");
        return;
    }
    for (auto _ : state) {
        const int code = QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("cp -- \"$0\" \"$1\" && sync -- \"$1\""), gig, files.copy});
        state.PauseTiming();
        QFile::remove(files.copy);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::sync();
        if (code != 0) {
            state.SkipWithError("cp or sync failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CpSync1G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One byte inserted at 0 moves every byte: the save writes the file once, into a sibling that replaces it. Its
// bytes written must stay within 1.1 times the file's size. With relative set the file is opened by its bare name
// from its own folder, which must make no difference.
void InPlaceAfterInsert1G(benchmark::State& state, bool relative)
{
    SaveFiles& files = Files();
    const QString& gig = files.Gig();
    const QString before = QDir::currentPath();
    if (relative && !QDir::setCurrent(files.dir.path())) {
        state.SkipWithError("cannot enter the files' folder");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(relative ? QFileInfo(gig).fileName() : gig);
        const unsigned char byte = 0x42;
        if (!file || file->InsertBytes(0, 1, &byte, -1, 1) != 1) {
            state.SkipWithError("cannot edit the 1 GiB file");
            break;
        }
        const Rint64 before = WrittenBytes();
        state.ResumeTiming();
        const int result = file->QuickSave(QString(), nullptr);
        state.PauseTiming();
        const Rint64 after = WrittenBytes();
        const double ratio = before < 0 || after < 0 ? 0 : double(after - before) / double(file->GetSize());
        worst = std::max(worst, ratio);
        file.reset();
        // The replaced file's space is freed aside after the save; the next run starts once that is done and
        // on the disk, as each cp starts on a quiet one.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::sync();
        state.ResumeTiming();
        if (result != 0) {
            state.SkipWithError("save failed");
            break;
        }
        if (ratio > 1.1) {
            state.SkipWithError("the save wrote more than 1.1 times the file's size");
            break;
        }
    }
    QDir::setCurrent(before);
    state.counters["written/size"] = worst;
    std::printf("bytes written by the save%s: %.3f times the file's size (bar 1.1)\n",
                relative ? " of the file opened by its bare name" : "", worst);
}

void BM_InPlaceAfterInsert1G(benchmark::State& state)
{
    InPlaceAfterInsert1G(state, false);
}
BENCHMARK(BM_InPlaceAfterInsert1G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_InPlaceAfterInsert1GBareName(benchmark::State& state)
{
    InPlaceAfterInsert1G(state, true);
}
BENCHMARK(BM_InPlaceAfterInsert1GBareName)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The bytes the program hands to the system to write, whatever the page cache makes of them.
class CountingIO : public RFileIO
{
public:
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        const Rint64 done = RFileIO::PWrite(fd, buffer, count, offset);
        if (done > 0)
            written += done;
        return done;
    }
    Rint64 CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count) override
    {
        const Rint64 done = RFileIO::CopyFileRange(from, fromOffset, to, toOffset, count);
        if (done > 0)
            written += done;
        return done;
    }
    std::atomic<Rint64> written{0};
};

// 100 one-byte changes at the same random places, saved in place; only the save is timed. With allowance, a
// 25 ms sleep joins the timed part, so that a bar of twice this time reads "twice the save plus 50 ms".
void ScatteredSave(benchmark::State& state, Rint64 size, bool allowance)
{
    SaveFiles& files = Files();
    const QString name = files.Sparse(size);
    CountingIO io;
    Rint64 worst = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(name);
        std::mt19937_64 random(11);
        ++round;
        for (int i = 0; i < 100 && file; ++i) {
            // New bytes every round: bytes equal to the disk's would not be written.
            const unsigned char byte = static_cast<unsigned char>(i + round * 101 + 1);
            // The same spread over either size: positions as fractions of the file.
            const Rint64 at = Rint64(double(random() % 1000000) / 1000000.0 * double(size - 1));
            file->ChangeBytes(at, 1, &byte, -1, 1);
        }
        if (!file) {
            state.SkipWithError("cannot open the sparse file");
            break;
        }
        R_SetFileIO(&io);
        io.written = 0;
        state.ResumeTiming();
        if (file->QuickSave(QString(), nullptr) != 0) {
            R_SetFileIO(nullptr);
            state.SkipWithError("save failed");
            break;
        }
        if (allowance)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        state.PauseTiming();
        R_SetFileIO(nullptr);
        worst = std::max(worst, Rint64(io.written));
        state.ResumeTiming();
    }
    // A sector into the file and one into the journal for each change, and the journal's tables.
    std::printf("100 one-byte changes of %lld bytes: the save wrote %lld bytes (bar %d)\n", (long long)size,
                (long long)worst, 128 << 10);
    if (worst > (128 << 10))
        state.SkipWithError("the save wrote more than the changed stretches");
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

// The places of the scattered two-byte changes of the 1 GiB file, the same in every round and for the baseline.
std::vector<Rint64> TwoBytePlaces()
{
    std::mt19937_64 random(23);
    std::vector<Rint64> places;
    for (int i = 0; i < 1000; ++i)
        places.push_back(Rint64(random() % Ruint64(kGiB - 2)));
    std::sort(places.begin(), places.end());
    return places;
}

// The most the kernel counted (write_bytes) for one round of the baseline below. The kernel counts whole cached
// pages, and a file written in one go is cached in large ones: its figure is what the changed stretches cost on
// this machine, whoever writes them.
Rint64 gStretchPages = 0;

// What the save below cannot beat: the old bytes of the same stretches written one after the other into a journal
// and synced, then the new bytes at their places in the file and synced.
void BM_PwriteStretchesTwice1G(benchmark::State& state)
{
    SaveFiles& files = Files();
    const QString& gig = files.Gig();
    const std::vector<Rint64> places = TwoBytePlaces();
    const QString journal = files.dir.filePath(QStringLiteral("journal.bin"));
    unsigned char stretch[1024] = {};
    for (auto _ : state) {
        state.PauseTiming();
        ::sync();
        const Rint64 before = WrittenBytes();
        state.ResumeTiming();
        const int fd = ::open(QFile::encodeName(gig).constData(), O_RDWR);
        const int jd = ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool ok = fd >= 0 && jd >= 0;
        Rint64 at = 0;
        for (size_t i = 0; i < places.size() && ok; ++i) {
            const Rint64 first = places[i] / 512 * 512;
            const Rint64 length = (places[i] + 1) / 512 * 512 + 512 - first;
            ok = ::pread(fd, stretch, size_t(length), first) == length &&
                 ::pwrite(jd, stretch, size_t(length), at) == length;
            at += length;
        }
        ok = ok && ::fdatasync(jd) == 0;
        for (size_t i = 0; i < places.size() && ok; ++i) {
            const Rint64 first = places[i] / 512 * 512;
            const Rint64 length = (places[i] + 1) / 512 * 512 + 512 - first;
            ok = ::pwrite(fd, stretch, size_t(length), first) == length;
        }
        ok = ok && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (jd >= 0)
            ::close(jd);
        const Rint64 after = WrittenBytes();
        gStretchPages = std::max(gStretchPages, before < 0 || after < 0 ? 0 : after - before);
        if (!ok) {
            state.SkipWithError("cannot write the stretches");
            break;
        }
    }
    QFile::remove(journal);
}
BENCHMARK(BM_PwriteStretchesTwice1G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// 1,000 scattered two-byte overwrites of the 1 GiB file, saved in place; only the save is timed. What the save
// hands to the system must stay within 1,000 x 2 x 512 bytes plus 64 KiB of journal tables, and what the kernel
// counts within 1.1 times what it counted for the same stretches written directly.
void BM_TwoByteChanges1G(benchmark::State& state)
{
    SaveFiles& files = Files();
    const QString& gig = files.Gig();
    if (!files.gigOk) {
        state.SkipWithError("cannot create the 1 GiB file");
        return;
    }
    const std::vector<Rint64> places = TwoBytePlaces();
    CountingIO io;
    Rint64 worstHanded = 0;
    Rint64 worstPages = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RFile> file = files.Open(gig);
        ++round;
        for (size_t i = 0; i < places.size() && file; ++i) {
            // New bytes every round: bytes equal to the disk's would not be written.
            const unsigned char bytes[2] = {static_cast<unsigned char>(i + round * 37),
                                            static_cast<unsigned char>(~i - round)};
            file->ChangeBytes(places[i], 2, bytes, -1, 1);
        }
        if (!file) {
            state.SkipWithError("cannot open the 1 GiB file");
            break;
        }
        // What is still on its way to the disk (the file was just made) is not the save's.
        ::sync();
        R_SetFileIO(&io);
        io.written = 0;
        const Rint64 before = WrittenBytes();
        state.ResumeTiming();
        const int result = file->QuickSave(QString(), nullptr);
        state.PauseTiming();
        const Rint64 after = WrittenBytes();
        R_SetFileIO(nullptr);
        worstHanded = std::max(worstHanded, Rint64(io.written));
        worstPages = std::max(worstPages, before < 0 || after < 0 ? 0 : after - before);
        file.reset();
        state.ResumeTiming();
        if (result != 0) {
            state.SkipWithError("save failed");
            break;
        }
    }
    const Rint64 handedBar = 1000 * 2 * 512 + (64 << 10);
    const Rint64 pagesBar = Rint64(double(gStretchPages) * 1.1) + (64 << 10);
    std::printf("1,000 two-byte changes of 1 GiB: the save wrote %.3f MB (bar %.3f), write_bytes %.3f MB (bar %.3f)\n",
                double(worstHanded) / 1e6, double(handedBar) / 1e6, double(worstPages) / 1e6, double(pagesBar) / 1e6);
    if (worstHanded > handedBar || (gStretchPages > 0 && worstPages > pagesBar))
        state.SkipWithError("the save wrote more than the changed stretches");
}
BENCHMARK(BM_TwoByteChanges1G)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

// In place after an insert at 0 is a journal of the whole file plus its rewrite: at most 2.5 times a plain
// copy with fsync; Save As is one copy: at most 1.5 times. A save of scattered changes costs what changed, not
// the file's size, and at most twice what writing the changed stretches and syncing them twice costs.
// After an insert at 0 of 1 GiB, a save in place writes the file once: at least 0.8 times the throughput of cp
// and sync of the same file, so at most 1.25 times its time.
ZYQ_BENCH_BARS({"BM_InPlaceAfterInsert2G/iterations:3/real_time", 2.5, "BM_DdWithFsync2G/iterations:3/real_time"},
               {"BM_InPlaceAfterInsert1G/iterations:3/real_time", 1.25, "BM_CpSync1G/iterations:3/real_time"},
               {"BM_InPlaceAfterInsert1GBareName/iterations:3/real_time", 1.25, "BM_CpSync1G/iterations:3/real_time"},
               {"BM_SaveAsAfterInsert2G/iterations:3/real_time", 1.5, "BM_DdWithFsync2G/iterations:3/real_time"},
               {"BM_ScatteredChanges16G/iterations:10/real_time", 2.0,
                "BM_ScatteredChanges16MPlusAllowance/iterations:10/real_time"},
               {"BM_TwoByteChanges1G/iterations:5/real_time", 2.0, "BM_PwriteStretchesTwice1G/iterations:5/real_time"})
