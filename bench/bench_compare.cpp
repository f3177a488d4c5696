#include "BenchBars.h"
#include "BenchMemory.h"
#include "BenchTiming.h"
#include "RCompare.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// The comparison engine on big files. Byte by byte (minimum match length 1): two 1 GiB files that differ in 1000
// scattered bytes, against `cmp -l` on the same files (best of three alternating rounds each), with the same count
// of differing bytes. Synchronizing: 256 MiB with 0.1 % of its bytes inserted or removed costs per byte at most 1.5
// times what 64 MiB costs. For 1 % edits the patch size is shown beside `xdelta3 -e -9`'s when that tool is there.
// ZYQ_BENCH_COMPARE_MB changes the 1 GiB.

namespace {

constexpr qint64 kMiB = 1 << 20;

struct CompareFiles
{
    CompareFiles()
    {
        RProgress::CreateProgress();
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Random bytes in 1 MiB blocks.
    bool WriteRandom(const QString& name, qint64 size, quint32 seed)
    {
        QFile out(Path(name));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        QByteArray block(int(kMiB), Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (qint64 done = 0; done < size; done += kMiB) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            const qint64 piece = std::min(kMiB, size - done);
            if (out.write(block.constData(), piece) != piece)
                return false;
        }
        return true;
    }

    // A copy of from with count bytes changed at scattered places.
    bool WriteScattered(const QString& from, const QString& to, int count)
    {
        QFile::remove(Path(to));
        if (!QFile::copy(Path(from), Path(to)))
            return false;
        QFile out(Path(to));
        if (!out.open(QIODevice::ReadWrite))
            return false;
        const qint64 step = out.size() / count;
        for (int i = 0; i < count; ++i) {
            char byte = 0;
            if (!out.seek(i * step + step / 2) || !out.getChar(&byte) || !out.seek(i * step + step / 2) ||
                !out.putChar(char(byte ^ 0x5A)))
                return false;
        }
        return true;
    }

    // A copy of from in which a share of the bytes (edited / 1000) was inserted or removed, 1 to 64 at a time.
    bool WriteEdited(const QString& from, const QString& to, int perThousand)
    {
        QFile in(Path(from));
        QFile out(Path(to));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        QRandomGenerator random(99);
        const qint64 size = in.size();
        const qint64 edits = size * perThousand / 1000 / 32;
        const qint64 gap = size / std::max<qint64>(edits, 1);
        while (!in.atEnd()) {
            const QByteArray kept = in.read(gap);
            out.write(kept);
            const int length = 1 + int(random.bounded(64));
            if (random.bounded(2)) {
                QByteArray inserted(length, Qt::Uninitialized);
                for (char& c : inserted)
                    c = char(random.bounded(256));
                out.write(inserted);
            } else {
                in.read(length);
            }
        }
        return true;
    }

    RFile* Open(const QString& name)
    {
        files.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        return files.back()->Open(Path(name), 1) == 0 ? files.back().get() : nullptr;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<RFile>> files;
};

CompareFiles& Files()
{
    static CompareFiles files;
    return files;
}

// Seconds of one comparison, or a negative value when it failed; the records' differing bytes in differing.
double TimeCompare(int type, RFile* a, RFile* b, Rint64 minimum, qint64* differing = nullptr, int* records = nullptr,
                   RCompare* keep = nullptr)
{
    RCompare own;
    RCompare& compare = keep ? *keep : own;
    const Clock::time_point start = Clock::now();
    const int result = compare.CompareFiles(type, a, b, 0, a->GetSize(), 0, b->GetSize(), 10000, minimum, 512, 0, 0);
    const double seconds = Seconds(start);
    if (result != 0)
        return -1;
    if (differing) {
        *differing = 0;
        for (const RCompareRecord& r : compare.GetRecords())
            if (r.kind == RCompareRecord::kDifference)
                *differing += r.sizeA;
    }
    if (records)
        *records = compare.GetNumRecords();
    return seconds;
}

// Seconds of `cmp -l`, and the number of lines it printed.
double TimeCmp(const QString& cmp, const QString& a, const QString& b, qint64* lines)
{
    QProcess process;
    const Clock::time_point start = Clock::now();
    process.start(cmp, {QStringLiteral("-l"), a, b});
    *lines = 0;
    while (process.waitForReadyRead(-1) || process.state() != QProcess::NotRunning)
        *lines += process.readAllStandardOutput().count('\n');
    process.waitForFinished(-1);
    *lines += process.readAllStandardOutput().count('\n');
    return Seconds(start);
}

void BM_CompareSimple64MiB(benchmark::State& state)
{
    CompareFiles& files = Files();
    static const bool made = files.WriteRandom(QStringLiteral("s64a"), 64 * kMiB, 5) &&
                             files.WriteScattered(QStringLiteral("s64a"), QStringLiteral("s64b"), 1000);
    RFile* a = made ? files.Open(QStringLiteral("s64a")) : nullptr;
    RFile* b = made ? files.Open(QStringLiteral("s64b")) : nullptr;
    for (auto _ : state) {
        if (!a || !b || TimeCompare(2, a, b, 1) < 0) {
            state.SkipWithError("the comparison failed");
            break;
        }
    }
}
BENCHMARK(BM_CompareSimple64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int ZyqBenchMisses()
{
    CompareFiles& files = Files();
    int misses = 0;
    qint64 size = 1024 * kMiB;
    const QByteArray wanted = qgetenv("ZYQ_BENCH_COMPARE_MB");
    if (!wanted.isEmpty())
        size = wanted.toLongLong() * kMiB;

    // Byte by byte against cmp -l.
    const QString cmp = QStandardPaths::findExecutable(QStringLiteral("cmp"));
    if (cmp.isEmpty() || !files.WriteRandom(QStringLiteral("a"), size, 1) ||
        !files.WriteScattered(QStringLiteral("a"), QStringLiteral("b"), 1000)) {
        std::printf("BAR simple comparison: cmp missing or the files could not be written MISSED\n");
        ++misses;
    } else {
        RFile* a = files.Open(QStringLiteral("a"));
        RFile* b = files.Open(QStringLiteral("b"));
        double ours = 1e30;
        double theirs = 1e30;
        qint64 differing = -1;
        qint64 lines = -1;
        Rint64 peak = 0;
        for (int round = 0; round < 3; ++round) {
            PeakResident resident;
            resident.Reset();
            const double seconds = TimeCompare(2, a, b, 1, &differing);
            peak = std::max(peak, resident.Above());
            ours = std::min(ours, seconds < 0 ? 1e30 : seconds);
            theirs = std::min(theirs,
                              TimeCmp(cmp, files.Path(QStringLiteral("a")), files.Path(QStringLiteral("b")), &lines));
        }
        const bool ok = ours <= theirs && differing == lines && peak <= kPassPeakLimit;
        std::printf(
            "BAR simple comparison of %lld MiB: %.3f s, cmp -l %.3f s; %lld and %lld differing bytes; peak +%.1f "
            "MiB (bar 64) %s\n",
            static_cast<long long>(size / kMiB), ours, theirs, static_cast<long long>(differing),
            static_cast<long long>(lines), double(peak) / double(kMiB), ok ? "ok" : "MISSED");
        misses += ok ? 0 : 1;
    }

    // Synchronizing: cost per byte at 256 MiB against 64 MiB.
    double perByte[2] = {0, 0};
    const qint64 sizes[2] = {64 * kMiB, 256 * kMiB};
    bool written = true;
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("sync%1").arg(i);
        written = written && files.WriteRandom(name, sizes[i], 20 + i) && files.WriteEdited(name, name + "e", 1);
        if (!written)
            break;
        double best = 1e30;
        for (int round = 0; round < 3; ++round) {
            const double seconds = TimeCompare(1, files.Open(name), files.Open(name + "e"), 8);
            best = std::min(best, seconds < 0 ? 1e30 : seconds);
        }
        perByte[i] = best / double(sizes[i]);
    }
    const bool linear = written && perByte[1] <= 1.5 * perByte[0];
    std::printf("BAR synchronizing comparison: %.2f ns a byte at 64 MiB, %.2f ns at 256 MiB (bar 1.5 times) %s\n",
                perByte[0] * 1e9, perByte[1] * 1e9, linear ? "ok" : "MISSED");
    misses += linear ? 0 : 1;

    // Patch size for 1 % edits, for information.
    if (files.WriteEdited(QStringLiteral("sync0"), QStringLiteral("sync0p"), 10)) {
        RCompare compare;
        TimeCompare(1, files.Open(QStringLiteral("sync0")), files.Open(QStringLiteral("sync0p")), 8, nullptr, nullptr,
                    &compare);
        compare.OutputBinaryDiff(files.Path(QStringLiteral("patch")));
        const qint64 ours = QFile(files.Path(QStringLiteral("patch"))).size();
        const QString xdelta = QStandardPaths::findExecutable(QStringLiteral("xdelta3"));
        qint64 theirs = -1;
        if (!xdelta.isEmpty()) {
            QProcess process;
            process.start(xdelta, {QStringLiteral("-e"), QStringLiteral("-9"), QStringLiteral("-f"),
                                   QStringLiteral("-s"), files.Path(QStringLiteral("sync0")),
                                   files.Path(QStringLiteral("sync0p")), files.Path(QStringLiteral("xdelta"))});
            if (process.waitForFinished(-1) && process.exitCode() == 0)
                theirs = QFile(files.Path(QStringLiteral("xdelta"))).size();
        }
        std::printf("Patch of 64 MiB with 1 %% edits: %lld bytes; xdelta3 -e -9: %s\n", static_cast<long long>(ours),
                    theirs < 0 ? "not installed" : QByteArray::number(theirs).constData());
    }
    return misses;
}

// The 64 MiB byte-by-byte comparison reads and compares at least 640 MiB a second on the machine the bars were set
// on. Every repetition opens the files afresh and its first pass counts, so a comparison that loaded each piece of
// them into the block cache on the way would miss here.
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_CompareSimple64MiB/iterations:3", 1e8))
