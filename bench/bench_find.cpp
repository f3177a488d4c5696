#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchMemory.h"
#include "RFind.h"
#include "RFindOptions.h"
#include "RFindRanges.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// The find engine against the public tools over the same warm files, in one run: three rounds in which tool and
// engine take turns, the fastest of each side compared.
// - A 1 GiB file of random alphanumeric lines, the needle once in every 997th line: counting Find All (plain,
//   case-insensitive, regular expression) against grep -c -F, -c -i -F and -c -P; the counts must agree.
// - Find Next to a hit 1 KiB past the cursor in a 100 GiB sparse file against the same in a 1 MiB file.
// - Resident memory while counting 10,000,000 hits and while storing 1,000,000.
// - Replace All of the needle (same length) in a 100 MiB file with the needle about once per KiB against sed; the
//   result must equal sed's, and one Undo must give the original back.
// ZYQ_BENCH_FIND_MB and ZYQ_BENCH_FIND_REPLACE_MB set the sizes of the big file (1024 MiB) and of the file
// replaced in (100 MiB); the files live in a temporary folder
// (TMPDIR), which needs about 1.2 GiB free.

namespace {

constexpr qint64 kMiB = 1 << 20;
constexpr int kRounds = 3;
constexpr int kAnsi = 1;
const char kNeedle[] = "ZyqNeedle0123456";
const char kReplacement[] = "ZyqThreadX123456";
constexpr int kNeedleLength = 16;
constexpr qint64 kSparseSize = qint64(100) << 30;
constexpr qint64 kCountHits = 10000000;
constexpr qint64 kStoredHits = 1000000;

int gMisses = 0;

void Miss(const char* what)
{
    std::printf("CHECK %s: MISSED\n", what);
    ++gMisses;
}

// Random alphanumeric lines of minLine to maxLine characters; the needle goes into every lineStride-th line at a
// random place. Returns the number of needles written, or -1.
qint64 WriteLines(const QString& path, qint64 size, int lineStride, int minLine, int maxLine, quint64 seed)
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    quint64 x = seed;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    std::vector<char> block;
    block.reserve(size_t(kMiB) + 4096);
    qint64 written = 0;
    qint64 needles = 0;
    qint64 line = 0;
    while (written < size) {
        block.clear();
        while (block.size() < size_t(kMiB) && written + qint64(block.size()) < size) {
            int length = minLine + int(next() % quint64(maxLine - minLine + 1));
            const bool needle = line % lineStride == 0;
            const int at = needle ? int(next() % quint64(length - kNeedleLength + 1)) : -1;
            for (int i = 0; i < length;) {
                if (i == at) {
                    block.insert(block.end(), kNeedle, kNeedle + kNeedleLength);
                    i += kNeedleLength;
                    continue;
                }
                // The needle never appears by chance: no 'Z' in the random text.
                char c = kAlphabet[next() % 62];
                block.push_back(c == 'Z' ? 'z' : c);
                ++i;
            }
            block.push_back('\n');
            needles += needle ? 1 : 0;
            ++line;
        }
        if (out.write(block.data(), qint64(block.size())) != qint64(block.size()))
            return -1;
        written += qint64(block.size());
    }
    return needles;
}

// A tool's run: its time, and the number it printed.
double RunTool(const QString& program, const QStringList& arguments, qint64* number, const QString& outFile = {})
{
    QProcess process;
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (number)
        *number = process.readAllStandardOutput().trimmed().toLongLong();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() <= 1 ? seconds : -1;
}

struct Figures
{
    bool done = false;
    QString error;
    double grepPlain = 1e9, grepCase = 1e9, grepRegex = 1e9, sed = 1e9;
    double countPlain = 1e9, countCase = 1e9, countRegex = 1e9, replace = 1e9;
    double nextSparse = 1e9, nextSmall = 1e9;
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
    // A counting Find All over the whole file: its time, and the count in *count (-1 when it failed).
    double Count(RFile* file, const QString& value, int method, int matchCase, qint64* count)
    {
        RFindOptions options(1);
        options.fMethod = method;
        options.fMatchCase = matchCase;
        RFind find;
        RFindRanges ranges;
        ranges.fCountOnly = 1;
        QElapsedTimer timer;
        timer.start();
        find.StartFind(nullptr, options, value, nullptr, 0, RFind::kTypeText, 0, kAnsi, 0, file->GetSize(), file);
        const int result = find.FindAll(&ranges, 0);
        const double seconds = timer.nsecsElapsed() / 1e9;
        *count = result == 0 ? ranges.GetTotalFindResults() : -1;
        return seconds;
    }

    // The mean time of Find Next from the cursor to the hit 1 KiB past it.
    double Next(RFile* file, Rint64 cursor, int calls)
    {
        RFindOptions options(1);
        options.fMatchCase = 1;
        RFind find;
        find.StartFind(nullptr, options, QString::fromLatin1(kNeedle), nullptr, 0, RFind::kTypeText, 0, kAnsi, 0,
                       file->GetSize(), file);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i) {
            Rint64 position = cursor;
            Rint64 size = 0;
            if (find.FindNext(1, position, size) != 0 || position != cursor + 1024)
                return -1;
        }
        return timer.nsecsElapsed() / 1e9 / calls;
    }

    static bool SameAs(RFile* file, const QString& path)
    {
        QFile other(path);
        if (!other.open(QIODevice::ReadOnly) || other.size() != file->GetSize())
            return false;
        std::vector<unsigned char> mine(static_cast<size_t>(kMiB));
        for (Rint64 at = 0; at < file->GetSize(); at += kMiB) {
            const Rint64 n = std::min<Rint64>(kMiB, file->GetSize() - at);
            const QByteArray theirs = other.read(n);
            if (file->ReadBytes(at, n, mine.data(), 0) != n || theirs.size() != n ||
                std::memcmp(mine.data(), theirs.constData(), size_t(n)) != 0)
                return false;
        }
        return true;
    }

    bool MakeFiles()
    {
        const QByteArray wanted = qgetenv("ZYQ_BENCH_FIND_MB");
        const qint64 bigSize = (wanted.isEmpty() ? 1024 : wanted.toLongLong()) * kMiB;
        const QByteArray wantedReplace = qgetenv("ZYQ_BENCH_FIND_REPLACE_MB");
        const qint64 replaceSize = (wantedReplace.isEmpty() ? 100 : wantedReplace.toLongLong()) * kMiB;
        const QStorageInfo storage(fFiles.dir.path());
        if (storage.bytesAvailable() < bigSize + 400 * kMiB) {
            fFigures.error = QStringLiteral("not enough room in the temporary folder");
            return false;
        }
        fBigPath = fFiles.dir.filePath(QStringLiteral("lines.txt"));
        fReplacePath = fFiles.dir.filePath(QStringLiteral("replace.txt"));
        fNeedles = WriteLines(fBigPath, bigSize, 997, 20, 140, 0x9E3779B97F4A7C15ull);
        fReplaceNeedles = WriteLines(fReplacePath, replaceSize, 1, 516, 1516, 0xD1B54A32D192ED03ull);
        if (fNeedles < 0 || fReplaceNeedles < 0)
            return false;

        // Counting: one byte, every byte a hit.
        const QString countPath = fFiles.dir.filePath(QStringLiteral("hits.bin"));
        QFile hits(countPath);
        if (!hits.open(QIODevice::WriteOnly) || hits.write(QByteArray(int(kCountHits), 'a')) != kCountHits)
            return false;
        hits.close();

        // Find Next: the hit 1 KiB past the cursor, in the middle of a sparse file and of a small one.
        const QString sparsePath = fFiles.dir.filePath(QStringLiteral("sparse.bin"));
        const QString smallPath = fFiles.dir.filePath(QStringLiteral("small.bin"));
        for (const auto& [path, size] : {std::pair{sparsePath, kSparseSize}, std::pair{smallPath, kMiB}}) {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || !out.resize(size) || !out.seek(size / 2 + 1024) ||
                out.write(kNeedle, kNeedleLength) != kNeedleLength)
                return false;
        }

        fBig = fFiles.Open(fBigPath);
        fHits = fFiles.Open(countPath);
        fSparse = fFiles.Open(sparsePath);
        fSmall = fFiles.Open(smallPath);
        fReplace = fFiles.Open(fReplacePath);
        return fBig && fHits && fSparse && fSmall && fReplace;
    }

    void Run()
    {
        const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
        const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
        if (grep.isEmpty() || sed.isEmpty()) {
            fFigures.error = QStringLiteral("no grep or sed");
            return;
        }
        if (!MakeFiles()) {
            if (fFigures.error.isEmpty())
                fFigures.error = QStringLiteral("the files could not be made");
            return;
        }
        const QString needle = QString::fromLatin1(kNeedle);
        const QString expression = QStringLiteral("ZyqNeedle[0-9]+");
        const QString sedScript = QStringLiteral("s/%1/%2/g").arg(needle, QString::fromLatin1(kReplacement));
        const QString sedOut = fFiles.dir.filePath(QStringLiteral("replace.sed"));
        // Warms the page cache.
        RunTool(grep, {QStringLiteral("-c"), QStringLiteral("-F"), needle, fBigPath}, nullptr);
        RunTool(grep, {QStringLiteral("-c"), QStringLiteral("-F"), needle, fReplacePath}, nullptr);

        Figures& f = fFigures;
        for (int round = 0; round < kRounds; ++round) {
            qint64 tool = 0;
            qint64 mine = 0;
            const double gp = RunTool(grep, {QStringLiteral("-c"), QStringLiteral("-F"), needle, fBigPath}, &tool);
            const double cp = Count(fBig, needle, RFindOptions::kMethodNormal, 1, &mine);
            std::printf("round %d: grep -c -F %.3f s (%lld), counting Find All %.3f s (%lld)\n", round + 1, gp,
                        static_cast<long long>(tool), cp, static_cast<long long>(mine));
            if (tool != mine || mine != fNeedles)
                Miss("plain count equals grep -c -F");
            f.grepPlain = std::min(f.grepPlain, gp);
            f.countPlain = std::min(f.countPlain, cp);

            const double gc = RunTool(
                grep, {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("-F"), needle, fBigPath}, &tool);
            const double cc = Count(fBig, needle, RFindOptions::kMethodNormal, 0, &mine);
            std::printf("round %d: grep -c -i -F %.3f s (%lld), case-insensitive %.3f s (%lld)\n", round + 1, gc,
                        static_cast<long long>(tool), cc, static_cast<long long>(mine));
            if (tool != mine)
                Miss("case-insensitive count equals grep -c -i -F");
            f.grepCase = std::min(f.grepCase, gc);
            f.countCase = std::min(f.countCase, cc);

            const double gr = RunTool(grep, {QStringLiteral("-c"), QStringLiteral("-P"), expression, fBigPath}, &tool);
            const double cr = Count(fBig, expression, RFindOptions::kMethodRegex, 1, &mine);
            std::printf("round %d: grep -c -P %.3f s (%lld), regular expression %.3f s (%lld)\n", round + 1, gr,
                        static_cast<long long>(tool), cr, static_cast<long long>(mine));
            if (tool != mine)
                Miss("regular-expression count equals grep -c -P");
            f.grepRegex = std::min(f.grepRegex, gr);
            f.countRegex = std::min(f.countRegex, cr);

            const double ns = Next(fSparse, kSparseSize / 2, 200);
            const double nm = Next(fSmall, kMiB / 2, 200);
            std::printf("round %d: Find Next 100 GiB sparse %.1f us, 1 MiB %.1f us\n", round + 1, ns * 1e6, nm * 1e6);
            if (ns < 0 || nm < 0)
                Miss("Find Next finds the hit 1 KiB past the cursor");
            else {
                f.nextSparse = std::min(f.nextSparse, ns);
                f.nextSmall = std::min(f.nextSmall, nm);
            }

            const double sd = RunTool(sed, {sedScript, fReplacePath}, nullptr, sedOut);
            const double ra = ReplaceRound(round == 0, sedOut);
            std::printf("round %d: sed %.3f s, Replace All %.3f s (%lld occurrences)\n", round + 1, sd, ra,
                        static_cast<long long>(fReplaceNeedles));
            f.sed = std::min(f.sed, sd);
            if (ra > 0)
                f.replace = std::min(f.replace, ra);
        }
        Memory();
    }

    // One Replace All of the needle: its time, or -1. The first round also compares the result with sed's and the
    // undone file with the original; every round undoes, so that the next one starts from the original.
    double ReplaceRound(bool check, const QString& sedOut)
    {
        RFindOptions options(1);
        options.fMatchCase = 1;
        RFind find;
        QElapsedTimer timer;
        timer.start();
        find.StartReplace(nullptr, options, QString::fromLatin1(kNeedle), nullptr, 0, RFind::kTypeText,
                          QString::fromLatin1(kReplacement), nullptr, 0, RFind::kTypeText, 0, kAnsi, 0,
                          fReplace->GetSize(), fReplace);
        Rint64 position = 0;
        Rint64 size = 0;
        const Rint64 count = find.ReplaceAll(nullptr, position, size, 0, nullptr);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (count != fReplaceNeedles)
            Miss("Replace All replaces every occurrence");
        if (check && !SameAs(fReplace, sedOut))
            Miss("Replace All equals sed (cmp)");
        if (fReplace->Undo() <= 0)
            Miss("one Undo after Replace All");
        if (check && !SameAs(fReplace, fReplacePath))
            Miss("one Undo restores the original (cmp)");
        return count == fReplaceNeedles ? seconds : -1;
    }

    void Memory()
    {
        RFindOptions options(1);
        options.fMatchCase = 1;
        {
            RFind find;
            RFindRanges ranges;
            ranges.fCountOnly = 1;
            find.StartFind(nullptr, options, QStringLiteral("a"), nullptr, 0, RFind::kTypeText, 0, kAnsi, 0,
                           fHits->GetSize(), fHits);
            const Rint64 before = ResidentBytes();
            const int result = find.FindAll(&ranges, 0);
            const Rint64 grown = ResidentBytes() - before;
            std::printf("counting %lld hits: resident memory grew by %.2f MB\n",
                        static_cast<long long>(ranges.GetTotalFindResults()), grown / 1e6);
            if (result != 0 || ranges.GetTotalFindResults() != kCountHits)
                Miss("counting finds every hit");
            if (grown >= 20000000)
                Miss("counting 10,000,000 hits grows resident memory by less than 20 MB");
        }
        {
            RFind find;
            RFindRanges ranges;
            find.StartFind(nullptr, options, QStringLiteral("a"), nullptr, 0, RFind::kTypeText, 0, kAnsi, 0,
                           kStoredHits, fHits);
            const Rint64 before = ResidentBytes();
            const int result = find.FindAll(&ranges, 0);
            const Rint64 grown = ResidentBytes() - before;
            const double perHit = double(grown) / kStoredHits;
            std::printf("storing %lld hits: resident memory grew by %.2f MB, %.1f bytes per hit\n",
                        static_cast<long long>(ranges.GetTotalFindResults()), grown / 1e6, perHit);
            if (result != 0 || ranges.GetTotalFindResults() != kStoredHits)
                Miss("storing keeps every hit");
            if (perHit > 128)
                Miss("storing 1,000,000 hits takes at most 128 bytes per hit");
        }
    }

    BenchFiles fFiles;
    Figures fFigures;
    QString fBigPath, fReplacePath;
    qint64 fNeedles = 0, fReplaceNeedles = 0;
    RFile* fBig = nullptr;
    RFile* fHits = nullptr;
    RFile* fSparse = nullptr;
    RFile* fSmall = nullptr;
    RFile* fReplace = nullptr;
};

Figures& Measure()
{
    static Bench bench;
    return bench.Measure();
}

void Report(benchmark::State& state, double Figures::*figure)
{
    const Figures& f = Measure();
    if (!f.error.isEmpty()) {
        state.SkipWithError(f.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(f.*figure);
}

void BM_GrepCount(benchmark::State& state)
{
    Report(state, &Figures::grepPlain);
}
void BM_FindAllCount(benchmark::State& state)
{
    Report(state, &Figures::countPlain);
}
void BM_GrepCountNoCase(benchmark::State& state)
{
    Report(state, &Figures::grepCase);
}
void BM_FindAllCountNoCase(benchmark::State& state)
{
    Report(state, &Figures::countCase);
}
void BM_GrepCountRegex(benchmark::State& state)
{
    Report(state, &Figures::grepRegex);
}
void BM_FindAllCountRegex(benchmark::State& state)
{
    Report(state, &Figures::countRegex);
}
void BM_FindNextSmall(benchmark::State& state)
{
    Report(state, &Figures::nextSmall);
}
void BM_FindNextSparse(benchmark::State& state)
{
    Report(state, &Figures::nextSparse);
}
void BM_Sed(benchmark::State& state)
{
    Report(state, &Figures::sed);
}
void BM_ReplaceAll(benchmark::State& state)
{
    Report(state, &Figures::replace);
}

} // namespace

BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindAllCount)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_GrepCountNoCase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindAllCountNoCase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_GrepCountRegex)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindAllCountRegex)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindNextSmall)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindNextSparse)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Sed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_FindAllCount/iterations:1/manual_time", 1.25, "BM_GrepCount/iterations:1/manual_time"},
               {"BM_FindAllCountNoCase/iterations:1/manual_time", 1.25, "BM_GrepCountNoCase/iterations:1/manual_time"},
               {"BM_FindAllCountRegex/iterations:1/manual_time", 1.25, "BM_GrepCountRegex/iterations:1/manual_time"},
               {"BM_FindNextSparse/iterations:1/manual_time", 2.0, "BM_FindNextSmall/iterations:1/manual_time"},
               {"BM_ReplaceAll/iterations:1/manual_time", 5.0, "BM_Sed/iterations:1/manual_time"})

int ZyqBenchMisses()
{
    Measure();
    return gMisses;
}
