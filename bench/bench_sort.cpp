#include "BenchBars.h"
#include "RDataEngine.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RSort.h"
#include "RThread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

// 200 MB of ASCII lines (ZYQ_BENCH_SORT_MB changes the size) sorted by the engine, the swap into the file
// included, against coreutils' sort with 50 MB of memory and one thread over the same file: equal output, the
// engine's median of the rounds (which take turns with the tool's) at most the tool's, and the resident memory under
// the entries plus 100 MB.

namespace {

constexpr qint64 kMB = 1000 * 1000;

// A document whose line index is the list of line starts, made once.
class LinesDocument : public RDocumentLink
{
public:
    LinesDocument(RFile* file) : fFile(file) { Index(); }

    void Index()
    {
        fStarts.clear();
        fStarts.push_back(0);
        const Rint64 size = fFile->GetSize();
        std::vector<unsigned char> block(1 << 20);
        for (Rint64 at = 0; at < size;) {
            const Rint64 n = fFile->ReadBytes(at, std::min<Rint64>(Rint64(block.size()), size - at), block.data(), 0);
            if (n <= 0)
                break;
            for (Rint64 i = 0; i < n; ++i)
                if (block[size_t(i)] == '\n')
                    fStarts.push_back(at + i + 1);
            at += n;
        }
        if (fStarts.back() != size)
            fStarts.push_back(size);
    }

    QString GetFilename() const override { return QString(); }
    RFile* GetFile() const override { return fFile; }
    int GetEndian() const override { return 0; }
    Rint64 GetScriptPosition() const override { return 0; }
    void SetScriptPosition(Rint64) override {}
    int SaveToTempFile(int, QString*) override { return -1; }
    void TagUndoStack() override {}
    RRangeList* GetTemplateRanges(int) override { return nullptr; }
    Rint64 GetCursorPos() const override { return 0; }
    Rint64 GetSelStart() const override { return 0; }
    Rint64 GetSelSize() const override { return 0; }
    int GetCharSetID() const override { return 1; }
    int ExportTemplateResults(const QString&, int) override { return -1; }
    void CheckUndoStatus(int) override {}
    void SaveUndoStatus() override {}
    bool HasLineIndex() const override { return true; }
    Rint64 GetTextNumLines() const override { return Rint64(fStarts.size()) - 1; }
    Rint64 GetTextLineAddress(Rint64 line) const override
    {
        return line >= 0 && line + 1 < Rint64(fStarts.size()) ? fStarts[size_t(line)] : -1;
    }
    Rint64 GetTextLineWidth(Rint64 line, int* linefeedWidth) const override
    {
        if (linefeedWidth)
            *linefeedWidth = 1;
        if (line < 0 || line + 1 >= Rint64(fStarts.size()))
            return -1;
        return fStarts[size_t(line) + 1] - fStarts[size_t(line)];
    }
    Rint64 GetTextLineNumber(Rint64 position) const override
    {
        const auto it = std::upper_bound(fStarts.begin(), fStarts.end(), position);
        return std::max<Rint64>(Rint64(it - fStarts.begin()) - 1, 0);
    }

    size_t Lines() const { return fStarts.size() - 1; }

private:
    RFile* fFile;
    std::vector<Rint64> fStarts;
};

// The sort as the document's worker runs it: on a thread of its own with its own progress, so that cancel checks
// cost what they cost there (the main thread's progress turns the event loop at each check).
class SortThread : public RThread
{
public:
    SortThread(RSort* sort, Rint64 size) : fSort(sort), fSize(size) {}
    int result = -1;

protected:
    void run() override { result = fSort->Sort(0, fSize, 0); }

private:
    RSort* fSort;
    Rint64 fSize;
};

// Resident memory now, in bytes.
long ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4096;
}

struct SortFiles
{
    SortFiles()
    {
        RProgress::CreateProgress();
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        path = dir.filePath(QStringLiteral("lines.txt"));
        qint64 size = 200 * kMB;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_SORT_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() * kMB;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return;
        QRandomGenerator random(3);
        QByteArray chunk;
        for (qint64 written = 0; written < size;) {
            const int length = 4 + int(random.bounded(40));
            for (int i = 0; i < length; ++i)
                chunk += char('!' + random.bounded(94));
            chunk += '\n';
            if (chunk.size() > (1 << 20)) {
                out.write(chunk);
                written += chunk.size();
                chunk.clear();
            }
        }
        out.write(chunk);
        ok = true;
    }

    QTemporaryDir dir;
    QString path;
    QByteArray toolOutput;
    QByteArray engineOutput;
    long engineRss = 0;
    size_t lines = 0;
    bool ok = false;
};

SortFiles& Files()
{
    static SortFiles files;
    return files;
}

void BM_Tool(benchmark::State& state)
{
    SortFiles& files = Files();
    for (auto _ : state) {
        QProcess sort;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sort.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        sort.start(QStringLiteral("sort"), {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("50M"),
                                            QStringLiteral("--parallel=1"), files.path});
        if (!sort.waitForStarted() || !sort.waitForFinished(-1) || sort.exitCode() != 0) {
            state.SkipWithError("sort failed");
            return;
        }
        files.toolOutput = sort.readAllStandardOutput();
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

void BM_Engine(benchmark::State& state)
{
    SortFiles& files = Files();
    for (auto _ : state) {
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (!files.ok || file->Open(files.path, 0) != 0) {
            state.SkipWithError("could not open the file");
            return;
        }
        LinesDocument document(file.get());
        files.lines = document.Lines();
        TSortOptions options;
        options.fSortRange = 2;
        RSort sort(&document, options);
        SortThread thread(&sort, file->GetSize());
        // The peak is taken from here: the tool's output and the previous round's copy are the benchmark's.
        files.toolOutput.squeeze();
        files.engineOutput = QByteArray();
        const long before = ResidentBytes();
        long peak = before;
        QElapsedTimer timer;
        timer.start();
        thread.start();
        while (!thread.wait(20))
            peak = std::max(peak, ResidentBytes());
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        const int result = thread.result;
        if (result != 0) {
            state.SkipWithError("the sort failed");
            return;
        }
        state.SetIterationTime(seconds);
        files.engineOutput = QByteArray(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(files.engineOutput.data()), 0);
        files.engineRss = std::max(files.engineRss, peak - before);
    }
}

} // namespace

BENCHMARK(BM_Tool)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_Engine/iterations:1/manual_time", 1.0, "BM_Tool/iterations:1/manual_time"});

int ZyqBenchMisses()
{
    SortFiles& files = Files();
    int misses = 0;
    if (files.engineOutput != files.toolOutput) {
        std::printf("engine output differs from sort's\n");
        ++misses;
    }
    // An entry is a few words; the keys of one chunk are bounded.
    const long limit = long(files.lines) * long(sizeof(void*) * 12) + 100 * kMB;
    std::printf("resident growth during the sort %ld bytes (sampled every 20 ms), limit %ld\n", files.engineRss, limit);
    if (files.engineRss > limit)
        ++misses;
    return misses;
}
