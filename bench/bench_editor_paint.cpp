// Painting the editor. A full repaint of a 1920x1080 hex view at the last row of a 16 GiB or a 100 GiB sparse
// file must ask its document for no more than (visible rows + 3) x bytes per line bytes and cost at most twice the
// same repaint of a 1 MiB file, and the 100 GiB one at most twice a repaint of a 1 KiB file (a screen mostly empty
// rows); a caret blink (a caret-only repaint served from the cached rows) must cost under 5 % of a full repaint.

#include "BenchBars.h"
#include "BenchFiles.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;

BenchFiles& TheFiles()
{
    static BenchFiles files;
    return files;
}

// A 1920x1080 hex view with its cursor on the last row, bytes read from the file as the document would.
struct View
{
    explicit View(RFile* file) : file(file)
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        editor.resize(1920, 1080);
        editor.SetEditorFont(&font);
        editor.SetCharSetID(1);
        editor.SetGroupBy(4);
        editor.SetAutoWidth(true);
        editor.ResizeColumns();
        editor.ResizeControl();
        QObject::connect(&editor, &REditZyq::OnGetHexData,
                         [this](Ruint64 pos, int width, uchar* data, RColor* fore, RColor* back) {
                             requested += width;
                             const Rint64 got = std::max<Rint64>(0, this->file->ReadBytes(Rint64(pos), width, data, 1));
                             std::fill(data + got, data + width, 0);
                             std::fill(fore, fore + width, -1);
                             std::fill(back, back + width, -1);
                         });
        editor.SetDataSize(file->GetSize(), 1);
        editor.SetCursor(editor.GetDataSize(), 0, 0, 0, 4, 1);
        editor.SetFocusOverride(1);
        editor.SetCursorFlashTime(0);
        editor.SetCursorStyle(0);
        editor.SetActive(1);
    }

    REditZyq editor;
    RFile* file;
    Rint64 requested = 0;
    QImage image{1920, 1080, QImage::Format_RGB32};
};

void FullRepaint(benchmark::State& state, Rint64 size)
{
    RFile* file = TheFiles().Sparse(size);
    if (!file) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    View view(file);
    Rint64 worst = 0;
    for (auto _ : state) {
        view.requested = 0;
        view.editor.render(&view.image);
        worst = std::max(worst, view.requested);
    }
    const Rint64 bar = (view.editor.GetNumRows() + 3) * view.editor.GetDataWidth();
    std::printf("Full repaint of %lld bytes: %d rows of %d bytes, %lld bytes asked for (bar %lld)\n",
                static_cast<long long>(size), int(view.editor.GetNumRows()), view.editor.GetDataWidth(),
                static_cast<long long>(worst), static_cast<long long>(bar));
    if (worst > bar || worst == 0)
        state.SkipWithError("the repaint asked for bytes off the screen");
}

void BM_FullRepaintHex1KiB(benchmark::State& state)
{
    FullRepaint(state, 1024);
}
BENCHMARK(BM_FullRepaintHex1KiB)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintHex1MiB(benchmark::State& state)
{
    FullRepaint(state, kMiB);
}
BENCHMARK(BM_FullRepaintHex1MiB)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintHex16GiB(benchmark::State& state)
{
    FullRepaint(state, 16 * 1024 * kMiB);
}
BENCHMARK(BM_FullRepaintHex16GiB)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintHex100GiB(benchmark::State& state)
{
    FullRepaint(state, 100 * 1024 * kMiB);
}
BENCHMARK(BM_FullRepaintHex100GiB)->Unit(benchmark::kMicrosecond);

// One caret blink: the caret's rectangle repainted; the rows under it come from the cache after the first.
void BM_CaretBlink16GiB(benchmark::State& state)
{
    RFile* file = TheFiles().Sparse(16 * 1024 * kMiB);
    if (!file) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    View view(file);
    view.editor.render(&view.image);
    QRect caret;
    if (!view.editor.GetCursorRect(caret)) {
        state.SkipWithError("the caret is not on the screen");
        return;
    }
    const int rowsBefore = view.editor.GetRowPaintCount();
    const int copiesBefore = view.editor.GetCursorCacheCopyCount();
    int blinks = 0;
    for (auto _ : state) {
        view.editor.AnimateCursor();
        view.editor.render(&view.image, caret.topLeft(), QRegion(caret));
        ++blinks;
    }
    const int rows = view.editor.GetRowPaintCount() - rowsBefore;
    const int copies = view.editor.GetCursorCacheCopyCount() - copiesBefore;
    std::printf("Caret blinks: %d, rows painted %d, cache copies %d\n", blinks, rows, copies);
    if (rows > 2 || copies < blinks - 1)
        state.SkipWithError("caret blinks repainted rows instead of copying the cache");
}
BENCHMARK(BM_CaretBlink16GiB)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_FullRepaintHex16GiB", 2.0, "BM_FullRepaintHex1MiB"},
               {"BM_FullRepaintHex100GiB", 2.0, "BM_FullRepaintHex1MiB"},
               {"BM_FullRepaintHex100GiB", 2.0, "BM_FullRepaintHex1KiB"},
               {"BM_CaretBlink16GiB", 0.05, "BM_FullRepaintHex16GiB"})
