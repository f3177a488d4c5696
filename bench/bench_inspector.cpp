// The inspector's built-in rows while the cursor moves: 10,000 moves, each updating the grid and painting its 24
// rows, must cost on a 100 GiB sparse file at most 1.5 times what they cost on a 1 MiB file, and no update may read
// more than 256 bytes.
#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "RInterface.h"
#include "RTemplateAutoView.h"
#include "RTheme.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

ZYQ_BENCH_GUI();

namespace {

constexpr int kMoves = 10000;
constexpr Rint64 kSmall = Rint64(1) << 20;
constexpr Rint64 kLarge = Rint64(100) << 30;

int gMisses = 0;

struct InspectedFile
{
    RFile* file = nullptr;
    std::unique_ptr<TFormEdit> document;
};

class InspectorBench
{
public:
    InspectorBench()
    {
        gTheme = &theme;
        view.SetIsInspector(1);
        view.AttachOptions(2, widths, formats, nullptr, &selectByCells, &wheel, nullptr);
        view.SetIsAutoInspector(1);
        view.resize(300, 700);
        view.show();
    }

    TFormEdit* Get(Rint64 size)
    {
        InspectedFile& inspected = opened[size];
        if (inspected.document)
            return inspected.document.get();
        inspected.file = files.Sparse(size, 4096);
        if (!inspected.file)
            return nullptr;
        inspected.document = std::make_unique<TFormEdit>();
        inspected.document->resize(800, 500);
        inspected.document->SetInterfacePointer(&profile);
        inspected.document->SetFile(inspected.file);
        inspected.file->AddView(inspected.document.get());
        inspected.document->Initialize();
        return inspected.document.get();
    }

    BenchFiles files;
    RTemplateAutoView view;
    QImage image{300, 700, QImage::Format_ARGB32};

private:
    RTheme theme;
    RInterface profile;
    int widths[7] = {100, 100, -1, -1, -1, -1, -1};
    int formats[7] = {-1, 1, -1, -1, -1, -1, -1};
    int selectByCells = 0;
    int wheel = 0;
    std::map<Rint64, InspectedFile> opened;
};

InspectorBench& Bench()
{
    // Never destroyed: its widgets must not outlive the application object, which main destroys before the
    // statics go.
    static InspectorBench* bench = new InspectorBench;
    return *bench;
}

void BM_MoveAndPaint(benchmark::State& state)
{
    InspectorBench& bench = Bench();
    const Rint64 size = state.range(0) ? kLarge : kSmall;
    TFormEdit* document = bench.Get(size);
    if (!document) {
        state.SkipWithError("cannot make the file");
        return;
    }
    gEdit = document;
    // Moves spread over the whole file, the last pages included, where its bytes are not zero.
    const Rint64 stride = size / kMoves;
    for (auto _ : state) {
        const int readsBefore = bench.view.GetReadCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMoves; ++i) {
            const Rint64 position = i == kMoves - 1 ? size - 100 : Rint64(i) * stride + (i & 255);
            document->SetCursor(position, 0, -1, 0, -1);
            bench.view.UpdateAutoInspector(document, i & 1);
            bench.view.render(&bench.image);
            if (bench.view.GetBytesRead() > RTemplateAutoView::kBufferSize)
                ++gMisses;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (bench.view.GetReadCount() - readsBefore != kMoves) {
            std::printf("reads per update: %d for %d moves\n", bench.view.GetReadCount() - readsBefore, kMoves);
            ++gMisses;
        }
    }
    gEdit = nullptr;
}

} // namespace

// One pass of 10,000 moves per round: a pass takes tens of seconds, nearly all of it painting, and the rounds already
// take turns between the sizes; three passes a round made the program run a quarter of an hour.
BENCHMARK(BM_MoveAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_BARS({"BM_MoveAndPaint/1/iterations:1/manual_time", 1.5, "BM_MoveAndPaint/0/iterations:1/manual_time"});

int ZyqBenchMisses()
{
    return gMisses;
}
