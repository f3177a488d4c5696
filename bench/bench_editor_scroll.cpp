// Long jumps of the editor view. The End-key move on a 16 GiB sparse file in hex mode, animation ticks included,
// must end with the last line shown, ask for no bytes outside the screens it passes and cost at most twice the same
// move on a 1 MiB file. ScrollY by a million rows in a 1 GiB word-wrapped text file must take the long-file
// estimate (a handful of line wraps, no row count) and cost at most twice the same on a 10 MiB file.

#include "BenchBars.h"
#include "BenchFiles.h"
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
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
// 64 bytes a line: at 40 columns every line wraps into two rows.
const char kLine[] = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do e\n";
static_assert(sizeof kLine == 65);

// The shared files and word-wrapped text files with their line indexes.
struct Files : BenchFiles
{

    RFile* Text(Rint64 size)
    {
        const QString path = dir.filePath(QStringLiteral("text%1.txt").arg(size));
        std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!out)
            return nullptr;
        std::vector<char> chunk(static_cast<size_t>(kMiB));
        for (Rint64 i = 0; i < kMiB; ++i)
            chunk[size_t(i)] = kLine[i % 64];
        for (Rint64 written = 0; written < size; written += kMiB)
            std::fwrite(chunk.data(), 1, size_t(std::min(kMiB, size - written)), out);
        if (std::fclose(out) != 0)
            return nullptr;
        RFile* file = Open(path);
        if (!file)
            return nullptr;
        indexes[file] = std::make_unique<RLinefeeds>(file, 1, 0, 0);
        if (indexes[file]->ScanForLinefeeds(0, file->GetSize(), -1) != 1)
            return nullptr;
        return file;
    }

    std::map<RFile*, std::unique_ptr<RLinefeeds>> indexes;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

std::map<Rint64, RFile*>& Cache()
{
    static std::map<Rint64, RFile*> cache;
    return cache;
}

void SetUpEditor(REditZyq& editor)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor.resize(800, 600);
    editor.SetEditorFont(&font);
    editor.SetCharSetID(1);
    editor.ResizeColumns();
    editor.ResizeControl();
}

// The End key: the cursor to the data size with a minimal animated scroll, ticked to its end on a clock that moves
// 5 ms a tick. Every byte request must lie on the screen shown at that moment.
void EndKey(benchmark::State& state, Rint64 size)
{
    RFile* file = TheFiles().Sparse(size);
    if (!file) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    REditZyq editor;
    SetUpEditor(editor);
    Ruint64 now = 0;
    editor.SetAnimationClock([&now] { return now; });
    Rint64 outside = 0, requested = 0;
    QObject::connect(&editor, &REditZyq::OnGetHexData, [&](Ruint64 pos, int width, uchar* data, RColor*, RColor*) {
        const Rint64 first = editor.GetTopLine() * editor.GetDataWidth();
        const Rint64 end = first + (editor.GetNumRows() + 2) * editor.GetDataWidth();
        if (Rint64(pos) < first || Rint64(pos) + width > end)
            outside += width;
        requested += width;
        file->ReadBytes(Rint64(pos), width, data, 1);
    });
    editor.SetDataSize(file->GetSize(), 0);
    const Rint64 lastLine = editor.GetNumLines() - 1;
    int ticks = 0;
    bool shown = true;
    for (auto _ : state) {
        editor.SetCursor(0, 0, 0, 0, 3, 1);
        const auto start = std::chrono::steady_clock::now();
        editor.SetCursor(editor.GetDataSize(), 0, 0, -1, 1, 1);
        ticks = 0;
        while (editor.IsAnimating()) {
            now += 5;
            ++ticks;
            if (editor.UpdatedAnimatedScrolling())
                break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const Rint64 top = editor.GetTopLine();
        shown = shown && top <= lastLine && lastLine < top + editor.GetNumRows();
    }
    state.counters["ticks"] = ticks;
    std::printf("End key on %lld bytes: %d ticks, last line shown %s, %lld bytes asked for, %lld outside the "
                "screen (bar 0)\n",
                static_cast<long long>(size), ticks, shown ? "yes" : "NO", static_cast<long long>(requested),
                static_cast<long long>(outside));
    if (!shown)
        state.SkipWithError("the animation did not end with the last line shown");
    else if (outside > 0)
        state.SkipWithError("bytes outside the shown screens were asked for");
}

void BM_EndKeyHex1MiB(benchmark::State& state)
{
    EndKey(state, kMiB);
}
BENCHMARK(BM_EndKeyHex1MiB)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

void BM_EndKeyHex16GiB(benchmark::State& state)
{
    EndKey(state, 16 * 1024 * kMiB);
}
BENCHMARK(BM_EndKeyHex16GiB)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

// ScrollY by a million rows from the top of a word-wrapped text file, at once.
void MillionRows(benchmark::State& state, Rint64 size)
{
    RFile*& file = Cache()[size];
    if (!file)
        file = TheFiles().Text(size);
    if (!file) {
        state.SkipWithError("could not prepare the text file");
        return;
    }
    RLinefeeds* index = TheFiles().indexes[file].get();
    REditZyq editor;
    SetUpEditor(editor);
    editor.SetDataSize(file->GetSize(), 1);
    index->SetMeasuringEditor(&editor);
    index->SetWrapWidth(int(40.5 * editor.GetCharWidth()));
    index->SetWordWrap(1);
    editor.SetLinefeeds(index);
    editor.SetTextMode(1);
    editor.ResizeControl();
    // The first move reads the landing block's line words from the disk (files over 20 MiB keep only touched
    // blocks); that one read is timed apart and the rounds measure the move itself.
    const Rint64 coldBefore = index->GetSubLineCalculations();
    const auto coldStart = std::chrono::steady_clock::now();
    editor.ScrollY(1000000, 0, 0, 0, 1);
    const double coldMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - coldStart).count();
    Rint64 worstWraps = index->GetSubLineCalculations() - coldBefore;
    Rint64 landed = 0;
    for (auto _ : state) {
        editor.SetScrollY(0, 0, 0, 0, 1);
        const Rint64 before = index->GetSubLineCalculations();
        const auto start = std::chrono::steady_clock::now();
        editor.ScrollY(1000000, 0, 0, 0, 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        worstWraps = std::max(worstWraps, index->GetSubLineCalculations() - before);
        landed = editor.GetTopLine();
    }
    index->SetMeasuringEditor(nullptr);
    editor.SetLinefeeds(nullptr);
    // The screen's lines, the rows after it and the estimate's line: nowhere near a row count of the file.
    const Rint64 bar = 4 * editor.GetNumRows() + 16;
    std::printf("ScrollY by 10^6 rows in %lld bytes: landed on line %lld, first move %.0f us, at most %lld line "
                "wraps per move (bar %lld)\n",
                static_cast<long long>(size), static_cast<long long>(landed), coldMicros,
                static_cast<long long>(worstWraps), static_cast<long long>(bar));
    if (landed <= 0)
        state.SkipWithError("the view did not move");
    else if (worstWraps > bar)
        state.SkipWithError("the move wrapped more lines than the screens it shows");
}

void BM_MillionRowsWrapped10MiB(benchmark::State& state)
{
    MillionRows(state, 10 * kMiB);
}
BENCHMARK(BM_MillionRowsWrapped10MiB)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

void BM_MillionRowsWrapped1GiB(benchmark::State& state)
{
    MillionRows(state, 1024 * kMiB);
}
BENCHMARK(BM_MillionRowsWrapped1GiB)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_EndKeyHex16GiB/iterations:200/manual_time", 2.0, "BM_EndKeyHex1MiB/iterations:200/manual_time"},
               {"BM_MillionRowsWrapped1GiB/iterations:200/manual_time", 2.0,
                "BM_MillionRowsWrapped10MiB/iterations:200/manual_time"})
