#include "BenchBars.h"
#include "BenchFiles.h"
#include "RFind.h"
#include "RFindOptions.h"
#include "RFindRanges.h"
#include "RFindRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

// Find in Files against grep -rlF over the same warm tree, in one run: the 1 GiB of the find benchmark split into
// 20,000 files of 53,687 bytes over a root and two sub-folders, the value appended to every 100th file. Three rounds
// in which grep and the engine take turns; the fastest of each side is compared, and both must list the same files.
// ZYQ_BENCH_FIND_FILES sets the number of files (20000); the tree lives in a temporary folder (TMPDIR).

namespace {

constexpr int kFileSize = 53687;
constexpr int kRounds = 3;
const char kValue[] = "RareMark7Q";

int gMisses = 0;

void Miss(const char* what)
{
    std::printf("CHECK %s: MISSED\n", what);
    ++gMisses;
}

struct Figures
{
    bool done = false;
    double grep = 1e9;
    double engine = 1e9;
};

class Bench
{
public:
    Figures& Measure()
    {
        if (!fFigures.done) {
            fFigures.done = true;
            Run();
        }
        return fFigures;
    }

private:
    bool MakeTree(int count)
    {
        const QString root = fFiles.dir.filePath(QStringLiteral("tree"));
        const QStringList folders = {root, root + QStringLiteral("/one"), root + QStringLiteral("/one/two")};
        for (const QString& folder : folders)
            QDir().mkpath(folder);
        const QStorageInfo storage(root);
        if (storage.bytesAvailable() < qint64(count) * kFileSize + (qint64(64) << 20))
            return false;
        static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        quint64 x = 0x9E3779B97F4A7C15ull;
        QByteArray bytes(kFileSize, '\0');
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < kFileSize; ++j) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                // Lines of 64, and no 'R': the value never appears by chance.
                const char c = j % 65 == 64 ? '\n' : kAlphabet[x % 62];
                bytes[j] = c == 'R' ? 'r' : c;
            }
            QByteArray contents = bytes;
            if (i % 100 == 0)
                contents += kValue;
            QFile file(folders[i % 3] + QStringLiteral("/f%1.txt").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
                return false;
        }
        fRoot = root;
        return true;
    }

    QStringList Grep(double* seconds)
    {
        QProcess grep;
        QElapsedTimer timer;
        timer.start();
        grep.start(QStringLiteral("grep"), {QStringLiteral("-rlF"), QString::fromLatin1(kValue), fRoot});
        grep.waitForFinished(-1);
        *seconds = timer.nsecsElapsed() / 1e9;
        QStringList files = QString::fromUtf8(grep.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        files.sort();
        return files;
    }

    QStringList FindInFiles(double* seconds)
    {
        RFindOptions options(1);
        options.fMatchCase = 1;
        RFind find;
        RFindRanges ranges;
        QElapsedTimer timer;
        timer.start();
        find.StartFind(nullptr, options, QString::fromLatin1(kValue), nullptr, 0, RFind::kTypeText, 0, 1, 0, 0);
        const int result = find.FindInFiles(&ranges, fRoot, QStringLiteral("*"), 0);
        *seconds = timer.nsecsElapsed() / 1e9;
        QStringList files;
        if (result != 0)
            return files;
        for (int i = 0; i < ranges.GetNumRecords(); ++i)
            files << QDir::cleanPath(ranges.GetRecord(i)->fFileName);
        files.sort();
        return files;
    }

    void Run()
    {
        const QByteArray wanted = qgetenv("ZYQ_BENCH_FIND_FILES");
        const int count = wanted.isEmpty() ? 20000 : wanted.toInt();
        if (!MakeTree(count)) {
            Miss("the tree could not be written");
            return;
        }
        double seconds = 0;
        // Warm: every file read once.
        const QStringList expected = Grep(&seconds);
        if (expected.size() != (count + 99) / 100)
            Miss("grep lists the files with the value");
        for (int round = 0; round < kRounds; ++round) {
            const QStringList byGrep = Grep(&seconds);
            fFigures.grep = std::min(fFigures.grep, seconds);
            const QStringList byEngine = FindInFiles(&seconds);
            fFigures.engine = std::min(fFigures.engine, seconds);
            if (byEngine != byGrep)
                Miss("Find in Files lists what grep lists");
        }
        std::printf("grep -rlF %.3f s, Find in Files %.3f s, ratio %.2f\n", fFigures.grep, fFigures.engine,
                    fFigures.engine / fFigures.grep);
    }

    BenchFiles fFiles;
    QString fRoot;
    Figures fFigures;
};

Figures& Measure()
{
    static Bench bench;
    return bench.Measure();
}

void Report(benchmark::State& state, double Figures::*field)
{
    const double seconds = Measure().*field;
    for (auto _ : state)
        state.SetIterationTime(seconds);
}

void BM_GrepFiles(benchmark::State& state)
{
    Report(state, &Figures::grep);
}
void BM_FindInFiles(benchmark::State& state)
{
    Report(state, &Figures::engine);
}

} // namespace

BENCHMARK(BM_GrepFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindInFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_FindInFiles/iterations:1/manual_time", 1.5, "BM_GrepFiles/iterations:1/manual_time"})

int ZyqBenchMisses()
{
    Measure();
    return gMisses;
}
