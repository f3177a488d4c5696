// Word wrap of a large text file: the sub-line queries of one screen of lines far into the file against the same
// near its start, with the screen's wrap computed afresh in every round. The queries must cost no more than twice
// as much at line 10,000,000 as at line 1,000, and compute each line of the screen once (no block or file-wide
// layout). ZYQ_BENCH_WORDWRAP_MB sets the file size (1024 MiB).

#include "BenchBars.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr int kScreenLines = 60;
// 64 bytes a line: at 40 columns every line wraps into two rows.
const char kLine[] = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do e\n";
static_assert(sizeof kLine == 65);

struct WrappedText
{
    WrappedText()
    {
        R_InitDataEngine();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        if (!gProgressMain)
            RProgress::CreateProgress();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        Rint64 size = 1024 * kMiB;
        const QByteArray wanted = qgetenv("ZYQ_BENCH_WORDWRAP_MB");
        if (!wanted.isEmpty())
            size = wanted.toLongLong() * kMiB;
        const QString path = dir.filePath(QStringLiteral("wrap.txt"));
        std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!out)
            return;
        std::vector<char> chunk(static_cast<size_t>(kMiB));
        for (Rint64 i = 0; i < kMiB; ++i)
            chunk[size_t(i)] = kLine[i % 64];
        for (Rint64 written = 0; written < size; written += kMiB)
            std::fwrite(chunk.data(), 1, size_t(std::min(kMiB, size - written)), out);
        if (std::fclose(out) != 0)
            return;
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (file->Open(path, 0) != 0)
            return;
        index = std::make_unique<RLinefeeds>(file.get(), 1, 0, 0);
        if (index->ScanForLinefeeds(0, file->GetSize(), -1) != 1)
            return;
        index->SetWordWrap(1);
        ok = true;
    }

    QTemporaryDir dir;
    std::unique_ptr<RFile> file;
    std::unique_ptr<RLinefeeds> index;
    bool ok = false;
};

WrappedText& Text()
{
    static WrappedText text;
    return text;
}

// Each round forgets every computed wrap (outside the timing) and asks the screen's sub-lines again.
void Screen(benchmark::State& state, Rint64 firstLine)
{
    WrappedText& text = Text();
    if (!text.ok) {
        state.SkipWithError("could not prepare the wrapped file");
        return;
    }
    if (text.index->GetNumLines() < firstLine + kScreenLines) {
        state.SkipWithError("the file has too few lines (ZYQ_BENCH_WORDWRAP_MB too small)");
        return;
    }
    // The measuring editor lives only as long as the benchmark: widgets must go before the application object.
    REditZyq editor;
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor.SetEditorFont(&font);
    editor.SetCharSetID(1);
    editor.ResizeColumns();
    text.index->SetMeasuringEditor(&editor);
    text.index->SetWrapWidth(int(40.5 * editor.GetCharWidth()));
    Rint64 worstCalculations = 0;
    Rint64 rows = 0;
    for (auto _ : state) {
        text.index->InvalidateWraps();
        const Rint64 calculationsBefore = text.index->GetSubLineCalculations();
        const auto start = std::chrono::steady_clock::now();
        rows = 0;
        for (Rint64 line = firstLine; line < firstLine + kScreenLines; ++line) {
            const int count = std::max(1, text.index->GetSubLineCount(line));
            for (int sub = 0; sub < count; ++sub)
                benchmark::DoNotOptimize(text.index->GetSubLineAddress(line, sub));
            rows += count;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        worstCalculations = std::max(worstCalculations, text.index->GetSubLineCalculations() - calculationsBefore);
    }
    text.index->SetMeasuringEditor(nullptr);
    state.counters["rows"] = double(rows);
    state.counters["wraps_per_round"] = double(worstCalculations);
    std::printf("Screen at line %lld: %lld rows, at most %lld line wraps computed per round (bar %d)\n",
                static_cast<long long>(firstLine), static_cast<long long>(rows),
                static_cast<long long>(worstCalculations), kScreenLines);
    if (rows != 2 * kScreenLines)
        state.SkipWithError("the lines did not wrap into two rows each");
    else if (worstCalculations > kScreenLines)
        state.SkipWithError("more lines were wrapped than the screen shows");
}

void BM_ScreenNearLine1000(benchmark::State& state)
{
    Screen(state, 1000);
}
BENCHMARK(BM_ScreenNearLine1000)->Unit(benchmark::kMicrosecond)->Iterations(30)->UseManualTime();

void BM_ScreenNearLine10M(benchmark::State& state)
{
    Screen(state, 10000000);
}
BENCHMARK(BM_ScreenNearLine10M)->Unit(benchmark::kMicrosecond)->Iterations(30)->UseManualTime();

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_ScreenNearLine10M/iterations:30/manual_time", 2.0,
                "BM_ScreenNearLine1000/iterations:30/manual_time"})
