#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RFindEngine.h"
#include "RMessages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

// Return in the find bar of the main window over a 1 GiB file of random lines holding the needle about 15,000
// times, against grep -c -F over the same warm file: the report "Found ... occurrences" must come within 1.5 times
// grep's time. While the search runs the main thread's longest stall (the largest gap between the ticks of a
// 1 ms timer, less the time the thread meanwhile waited for a processor that other processes held) must stay under
// 50 ms and at most twice the stall of the same search over a 1 MiB file, repeated until it has lasted as long.
// ZYQ_BENCH_FIND_BAR_MB sets the big file's size in MiB (1024).

namespace {

constexpr qint64 kMiB = 1 << 20;
const char kNeedle[] = "ZyqNeedle0123456";
constexpr int kNeedleLength = 16;
constexpr int kLineStride = 1024;
int gMisses = 0;
// The 1 MiB searches at most that together last as long as the big one.
constexpr int kMaxSmallSearches = 100;

void Miss(const char* what)
{
    std::printf("CHECK %s: MISSED\n", what);
    ++gMisses;
}

// Random alphanumeric lines of 40 to 100 characters, the needle in every kLineStride-th; the needles written.
qint64 WriteLines(const QString& path, qint64 size)
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYz0123456789";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    quint64 x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    std::vector<char> block;
    block.reserve(size_t(kMiB) + 256);
    qint64 written = 0, needles = 0, line = 0;
    while (written < size) {
        block.clear();
        while (block.size() < size_t(kMiB) && written + qint64(block.size()) < size) {
            const int length = 40 + int(next() % 61);
            const int at = line % kLineStride == 0 ? int(next() % quint64(length - kNeedleLength)) : -1;
            for (int i = 0; i < length;) {
                if (i == at) {
                    block.insert(block.end(), kNeedle, kNeedle + kNeedleLength);
                    i += kNeedleLength;
                    continue;
                }
                block.push_back(kAlphabet[next() % 62]);
                ++i;
            }
            block.push_back('\n');
            needles += at >= 0 ? 1 : 0;
            ++line;
        }
        if (out.write(block.data(), qint64(block.size())) != qint64(block.size()))
            return -1;
        written += qint64(block.size());
    }
    return needles;
}

struct Run
{
    double seconds = -1;
    double stallMs = 0;
    QString status;
};

struct Figures
{
    double grep = -1;
    Run big, small;
    QString error;
};

class Bench
{
public:
    Figures& Measure()
    {
        if (fDone)
            return fFigures;
        fDone = true;
        const qint64 size = qEnvironmentVariableIntValue("ZYQ_BENCH_FIND_BAR_MB") > 0
                                ? qEnvironmentVariableIntValue("ZYQ_BENCH_FIND_BAR_MB") * kMiB
                                : 1024 * kMiB;
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = fFiles.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        const QString bigPath = fFiles.dir.filePath(QStringLiteral("big.txt"));
        const QString smallPath = fFiles.dir.filePath(QStringLiteral("small.txt"));
        const qint64 needles = WriteLines(bigPath, size);
        if (needles < 0 || WriteLines(smallPath, kMiB) < 0) {
            fFigures.error = QStringLiteral("cannot write the files");
            return fFigures;
        }
        R_InitializeCharSets();
        R_InitializeConverters();
        R_InstallFindEngine();
        TFormZyqEd::CreateConfig();
        fFrame = new TFormZyqEdWindow(nullptr);
        fWindow = fFrame->MainWindow();
        fFrame->resize(1000, 700);
        fFrame->show();

        const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
        if (grep.isEmpty()) {
            fFigures.error = QStringLiteral("no grep");
            return fFigures;
        }
        // Warm the file, then time grep.
        QProcess::execute(grep, {QStringLiteral("-c"), QStringLiteral("-F"), QLatin1String(kNeedle), bigPath});
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(grep, {QStringLiteral("-c"), QStringLiteral("-F"), QLatin1String(kNeedle), bigPath});
        process.waitForFinished(-1);
        fFigures.grep = timer.nsecsElapsed() / 1e9;
        const qint64 counted = process.readAllStandardOutput().trimmed().toLongLong();
        std::printf("grep -c -F: %.3f s, %lld lines (%lld needles written)\n", fFigures.grep, counted, needles);

        fFigures.big = Search(bigPath);
        // The longest stall is the largest of as many gaps as the search lasts ticks: the 1 MiB search is repeated
        // until it has lasted as long as the big one, so that both sides' largest is taken over as many ticks.
        double observed = 0;
        int searches = 0;
        while (observed < fFigures.big.seconds && searches < kMaxSmallSearches) {
            // A file of its own each time: Return again in a document that shows its results steps to the next one.
            const QString path =
                searches == 0 ? smallPath : fFiles.dir.filePath(QStringLiteral("small%1.txt").arg(searches));
            if (searches > 0 && WriteLines(path, kMiB) < 0)
                break;
            const Run run = Search(path);
            if (run.seconds < 0)
                break;
            observed += run.seconds;
            ++searches;
            fFigures.small.seconds = run.seconds;
            fFigures.small.stallMs = std::max(fFigures.small.stallMs, run.stallMs);
            fFigures.small.status = run.status;
        }
        std::printf("find bar, 1 MiB: %.3f s, longest stall of %d searches %.1f ms: %s\n", fFigures.small.seconds,
                    searches, fFigures.small.stallMs, fFigures.small.status.toUtf8().constData());
        std::printf("find bar, big file: %.3f s, longest stall %.1f ms: %s\n", fFigures.big.seconds,
                    fFigures.big.stallMs, fFigures.big.status.toUtf8().constData());
        if (!fFigures.big.status.startsWith(QStringLiteral("Found %1 occurrences").arg(needles)))
            Miss("the find bar reports every needle");
        if (fFigures.big.seconds < 0 || fFigures.big.seconds > 1.5 * fFigures.grep)
            Miss("the report within 1.5 times grep -c -F");
        if (fFigures.big.stallMs >= 50)
            Miss("the main thread's longest stall under 50 ms");
        if (fFigures.big.stallMs > 2 * std::max(fFigures.small.stallMs, 1.0))
            Miss("the longest stall at most twice that of a 1 MiB file");
        return fFigures;
    }

private:
    // Opens the file, types the needle into the bar and presses Return; the time until the report and the
    // longest gap between the ticks of a 1 ms timer meanwhile, the run-queue wait taken out.
    Run Search(const QString& path)
    {
        Run run;
        TFormEdit* document = nullptr;
        if (fWindow->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                  0, -1, &document) < 0 ||
            !document)
            return run;
        fWindow->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Text"), 0, 0);
        fWindow->ActionSearchFind->trigger();
        TFormFindBar* bar = FormFindBar;
        if (!bar)
            return run;
        TFormFindBar::fOptions.fLimitOccurrences = 0;
        bar->EditFindValue->setText(QLatin1String(kNeedle));
        R_ClearStatusMessage();
        // The window first paints the document just opened and lays out the bar: that work is the open's, not the
        // search's, and would otherwise count as the search's first stall.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 10);

        QElapsedTimer clock;
        qint64 lastTick = 0, longest = 0;
        const RunQueueWait wait;
        qint64 lastWait = wait.Nanos();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 waited = wait.Nanos();
            longest = std::max(longest, now - lastTick - (waited - lastWait));
            lastTick = now;
            lastWait = waited;
        });
        clock.start();
        ticker.start();
        bar->on_EditFindValue_returnPressed();
        while (!R_GetStatusMessage().startsWith(QLatin1String("Found ")) && clock.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        run.seconds = clock.nsecsElapsed() / 1e9;
        ticker.stop();
        run.stallMs = longest / 1e6;
        run.status = R_GetStatusMessage();
        return run;
    }

    bool fDone = false;
    Figures fFigures;
    BenchFiles fFiles;
    TFormZyqEdWindow* fFrame = nullptr;
    TFormZyqEd* fWindow = nullptr;
};

Figures& Measure()
{
    static Bench bench;
    return bench.Measure();
}

void Report(benchmark::State& state, double seconds)
{
    if (!Measure().error.isEmpty()) {
        state.SkipWithError(Measure().error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
}

void BM_GrepCount(benchmark::State& state)
{
    Report(state, Measure().grep);
}
void BM_FindBarReturn(benchmark::State& state)
{
    Report(state, Measure().big.seconds);
}

} // namespace

BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindBarReturn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS({"BM_FindBarReturn/iterations:1/manual_time", 1.5, "BM_GrepCount/iterations:1/manual_time"})

int ZyqBenchMisses()
{
    Measure();
    return gMisses;
}
