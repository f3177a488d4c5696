#include "BenchBars.h"
#include "BenchMemory.h"
#include "FormOutput.h"
#include "ROutputText.h"
#include "RProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

// The Output panel as runs fill it: the cost of one more line must not grow with the lines already shown, and a run
// printing as fast as it can must not hold up the event loop.

namespace {

// A gap longer than this between two turns of the event loop is a frozen window.
constexpr double kMaxGapMs = 100;
constexpr int kQueuedLines = 100000;
int gGapMisses = 0;
int gMemoryMisses = 0;
// A run's Printf lines as the bridge hands them over: about 30 characters each, a batch at a time.
constexpr int kPrintedLines = 1000000;
constexpr int kBatchLines = 256;
// The panel's memory past its text: widgets, fonts, the first layouts.
constexpr Rint64 kPanelBase = Rint64(16) << 20;

std::unique_ptr<TFormOutput> NewPanel()
{
    if (!gProgressMain)
        RProgress::CreateProgress();
    auto panel = std::make_unique<TFormOutput>();
    panel->resize(700, 300);
    panel->show();
    QCoreApplication::processEvents();
    return panel;
}

QString Lines(int first, int count)
{
    QString text;
    for (int i = first; i < first + count; ++i)
        text += QStringLiteral("line %1 of what a script printed\n").arg(i, 6, 10, QLatin1Char('0'));
    return text;
}

// One more line appended through LogOutput, the panel already holding range(0) lines.
void BM_LogOutputLine(benchmark::State& state)
{
    std::unique_ptr<TFormOutput> panel = NewPanel();
    panel->LogOutput(Lines(0, int(state.range(0))), -1, 0, 1, 0);
    QCoreApplication::processEvents();
    const QString line = QStringLiteral("one more line of what a script printed\n");
    for (auto _ : state)
        panel->LogOutput(line, -1, 0, 1, 0);
    state.SetItemsProcessed(state.iterations());
}
// A fixed count, so that both sizes add the same number of lines to what they hold.
BENCHMARK(BM_LogOutputLine)->Arg(1000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A thread posting kQueuedLines lines to the panel as the interpreter's bridge does (one queued call each) while the
// event loop turns; the longest time between two turns is the figure. A gap above kMaxGapMs fails the benchmark.
void BM_QueuedLinesGap(benchmark::State& state)
{
    double worstGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TFormOutput> panel = NewPanel();
        TFormOutput* target = panel.get();
        const int before = target->OutputEdit->document()->characterCount();
        const QString line = QStringLiteral("line of what a script printed\n");
        const int expected = before + kQueuedLines * int(line.size());
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        qint64 lastTurn = 0;
        double gap = 0;
        QEventLoop loop;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, double(now - lastTurn) / 1e6);
            lastTurn = now;
            if (target->OutputEdit->document()->characterCount() >= expected)
                loop.quit();
        });
        turns.start();
        std::unique_ptr<QThread> interpreter(QThread::create([target, line] {
            for (int i = 0; i < kQueuedLines; ++i)
                QMetaObject::invokeMethod(
                    target, [target, line] { target->On_LogOutput(line, -1, 0, 1, 0); }, Qt::QueuedConnection);
        }));
        lastTurn = clock.nsecsElapsed();
        interpreter->start();
        loop.exec();
        interpreter->wait();
        worstGap = std::max(worstGap, gap);

        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["max_gap_ms"] = worstGap;
    if (worstGap > kMaxGapMs) {
        ++gGapMisses;
        std::printf("GAP %.1f ms between two turns of the event loop (at most %.0f ms) MISSED\n", worstGap, kMaxGapMs);
    }
}
BENCHMARK(BM_QueuedLinesGap)->Iterations(1)->Unit(benchmark::kMillisecond);

// The most a panel's peak may be, in multiples of the text it holds (QString bytes), above kPanelBase, shown or
// hidden: a shown panel lays out only the lines it paints.
constexpr double kPeakPerText = 2.0;

// The peak resident size above what the process held before, as kPrintedLines lines reach a hidden (0) or shown (1)
// panel and are then saved; past its bar fails.
void BM_PrintedLinesMemory(benchmark::State& state)
{
    const bool shown = state.range(0) != 0;
    Rint64 peakAbove = 0;
    Rint64 held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TFormOutput> panel = NewPanel();
        if (!shown)
            panel->hide();
        QCoreApplication::processEvents();
        // Heap that earlier rounds freed would otherwise hide this round's growth.
        ::malloc_trim(0);
        PeakResident peak;
        peak.Reset();
        state.ResumeTiming();

        QString batch;
        for (int i = 0; i < kPrintedLines; i += kBatchLines) {
            batch.clear();
            for (int j = i; j < std::min(i + kBatchLines, kPrintedLines); ++j)
                batch += QStringLiteral("name=member%1.dat size=%2\n").arg(j, 6, 10, QLatin1Char('0')).arg(j % 9999);
            panel->On_LogOutput(batch, -1, 0, 0, 0);
            QCoreApplication::processEvents();
        }
        panel->On_FlushOutput();
        const QString saved = QDir::temp().filePath(QStringLiteral("zyq-bench-output-%1.txt").arg(getpid()));
        if (panel->SaveOutput(saved) != 0)
            state.SkipWithError("the output could not be saved");
        QFile::remove(saved);
        held = Rint64(panel->OutputEdit->document()->characterCount()) * Rint64(sizeof(QChar));
        peakAbove = std::max(peakAbove, peak.Above());

        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["text_MiB"] = double(held) / (1 << 20);
    state.counters["peak_MiB"] = double(peakAbove) / (1 << 20);
    const Rint64 bar = Rint64(kPeakPerText * double(held)) + kPanelBase;
    std::printf("%s panel: %.1f MiB of text, peak %.1f MiB above the base (at most %.1f MiB)%s\n",
                shown ? "shown" : "hidden", double(held) / (1 << 20), double(peakAbove) / (1 << 20),
                double(bar) / (1 << 20), peakAbove > bar ? " MISSED" : "");
    // The panel must also still hold the whole of the run up to its limit.
    if (peakAbove > bar || held < ROutputText::kRunLimit * Rint64(sizeof(QChar)))
        ++gMemoryMisses;
}
BENCHMARK(BM_PrintedLinesMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

int ZyqBenchMisses()
{
    return gGapMisses + gMemoryMisses;
}

// Size independence: a line costs at most twice as much with 100,000 lines shown as with 1,000.
ZYQ_BENCH_BARS({"BM_LogOutputLine/100000/iterations:2000", 2.0, "BM_LogOutputLine/1000/iterations:2000"})
