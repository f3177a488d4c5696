// The hex mini map. A full paint at the end of a 16 GiB sparse file must ask for no more than the rows in view
// plus one, and cost at most twice the same paint at the end of a 1 MiB file. Moving the map by one row redraws
// the uncovered row and the handle only, and must cost at most a tenth of a full repaint.

#include "BenchBars.h"
#include "BenchFiles.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMiniMap.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr int kMapRows = 400;
constexpr int kBytesPerRow = 64;

BenchFiles& TheFiles()
{
    static BenchFiles files;
    return files;
}

// An editor at 16 bytes a line over the file and a map of kMapRows rows beside it; the map's clock stands still,
// so every paint draws all it is asked to.
struct Scene
{
    explicit Scene(RFile* file)
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        editor.resize(800, 600);
        editor.SetEditorFont(&font);
        editor.SetCharSetID(1);
        editor.SetDataWidth(16);
        editor.ResizeColumns();
        editor.ResizeControl();
        {
            REditOptions options = editor.GetOptions();
            options.fAnimatedScrolling = 0;
            editor.SetOptions(options);
        }
        QObject::connect(&editor, &REditZyq::OnGetHexData,
                         [this, file](Ruint64 pos, int width, uchar* data, RColor* fore, RColor* back) {
                             requested += width;
                             file->ReadBytes(Rint64(pos), width, data, 1);
                             std::fill(fore, fore + width, -1);
                             std::fill(back, back + width, -1);
                         });
        editor.SetDataSize(file->GetSize(), 1);
        map.SetPixelRatio(1.0);
        map.SetClock([] { return Ruint64(0); });
        map.resize(kBytesPerRow * map.GetScale(), kMapRows * map.GetScale());
        map.ResizeControl();
        map.SetDataWidth(kBytesPerRow);
        map.SetEditor(&editor);
        image = QImage(map.size(), QImage::Format_RGB32);
    }

    void ScrollEditorTo(Rint64 line)
    {
        editor.SetScrollY(line, 0, 0, 0, 1);
        map.UpdateScroll();
    }

    void Paint(const QRegion& region) { map.render(&image, QPoint(), region); }

    REditZyq editor;
    RMiniMap map;
    QImage image;
    Rint64 requested = 0;
};

void FullPaintAtEnd(benchmark::State& state, Rint64 size)
{
    RFile* file = TheFiles().Sparse(size, kMiB);
    if (!file) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    Scene scene(file);
    scene.ScrollEditorTo(scene.editor.GetNumLines());
    scene.Paint(QRegion(scene.map.rect()));
    Rint64 worst = 0;
    for (auto _ : state) {
        scene.map.Refresh();
        scene.requested = 0;
        const auto start = std::chrono::steady_clock::now();
        scene.Paint(QRegion(scene.map.rect()));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        worst = std::max(worst, scene.requested);
    }
    const Rint64 bar = (scene.map.GetNumRows() + 1) * kBytesPerRow;
    std::printf("Full mini-map paint at the end of %lld bytes: map top row %lld, %lld bytes asked for (bar %lld)\n",
                static_cast<long long>(size), static_cast<long long>(scene.map.GetTopLine()),
                static_cast<long long>(worst), static_cast<long long>(bar));
    if (worst > bar)
        state.SkipWithError("the paint asked for more than the rows in view");
    else if (worst == 0)
        state.SkipWithError("the paint asked for nothing");
}

void BM_MiniMapFullPaint1MiB(benchmark::State& state)
{
    FullPaintAtEnd(state, kMiB);
}
BENCHMARK(BM_MiniMapFullPaint1MiB)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

void BM_MiniMapFullPaint16GiB(benchmark::State& state)
{
    FullPaintAtEnd(state, 16 * 1024 * kMiB);
}
BENCHMARK(BM_MiniMapFullPaint16GiB)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

// The editor moves down by one map row (4 lines of 16 bytes) each round; the map follows and paints what its
// scroll uncovered, as the widget's own scroll leaves it: the new rows and the handle's old and new place.
void BM_MiniMapScrollOneRow(benchmark::State& state)
{
    RFile* file = TheFiles().Sparse(16 * 1024 * kMiB, kMiB);
    if (!file) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    Scene scene(file);
    Rint64 line = scene.editor.GetNumLines() / 2;
    scene.ScrollEditorTo(line);
    scene.Paint(QRegion(scene.map.rect()));
    const int scale = scene.map.GetScale();
    Rint64 rows = 0, moves = 0;
    for (auto _ : state) {
        line += kBytesPerRow / 16;
        scene.editor.SetScrollY(line, 0, 0, 0, 1);
        const Rint64 before = scene.map.GetTopLine();
        const QRect handleBefore = scene.map.GetHandleRect();
        scene.requested = 0;
        const auto start = std::chrono::steady_clock::now();
        scene.map.UpdateScroll();
        const int d = int(scene.map.GetTopLine() - before);
        QRegion region(handleBefore.translated(0, -d * scale));
        region += scene.map.GetHandleRect();
        if (d > 0)
            region += QRect(0, (kMapRows - d) * scale, scene.map.width(), d * scale);
        scene.Paint(region);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rows += scene.requested / kBytesPerRow;
        moves += d;
    }
    std::printf("One-row mini-map scrolls: %lld rows moved, %lld rows drawn\n", static_cast<long long>(moves),
                static_cast<long long>(rows));
    if (rows > moves + 1)
        state.SkipWithError("a scroll drew rows it had cached");
}
BENCHMARK(BM_MiniMapScrollOneRow)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_MiniMapFullPaint16GiB/iterations:300/manual_time", 2.0,
                "BM_MiniMapFullPaint1MiB/iterations:300/manual_time"},
               {"BM_MiniMapScrollOneRow/iterations:300/manual_time", 0.10,
                "BM_MiniMapFullPaint16GiB/iterations:300/manual_time"})
