// The results grid over 10,000 and 1,000,000 top-level variables (one uchar each): building the rows and attaching
// the grid must cost the same per variable at both sizes; jumping across the grid and painting one screen, and
// looking up the variable at a position, must hardly grow with the rows.
#include "BenchBars.h"
#include "FakeDocument.h"
#include "FormEdit.h"
#include "RCompile.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "TemplateTestDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

ZYQ_BENCH_GUI();

namespace {

constexpr int kJumps = 100;

// One finished run per size, on a file of as many bytes, shown by a grid of its own.
struct GridRun
{
    std::unique_ptr<RFile> file;
    std::unique_ptr<TFormEdit> document;
    std::unique_ptr<RCompile> compile;
    std::unique_ptr<RTemplateView> grid;
};

class GridBench
{
public:
    GridBench()
    {
        gTheme = &theme;
        gSettings->showCompileWarnings = 0;
        // Large blocks stay in the heap between iterations, so that page faults do not decide the ratio.
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    }

    ~GridBench()
    {
        for (auto& [count, run] : runs) {
            run.grid.reset();
            run.file->RemoveView(run.document.get());
            run.document.reset();
            run.compile.reset();
        }
        gTheme = nullptr;
    }

    // The run of count variables; null with error set when it cannot be made.
    GridRun* Get(int count)
    {
        auto found = runs.find(count);
        if (found != runs.end())
            return &found->second;
        GridRun& run = runs[count];
        const QString path = driver.AddFile(QStringLiteral("bytes%1.bin").arg(count), QByteArray(count, '\x41'));
        run.file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (run.file->Open(path, 0) != 0) {
            error = "cannot open the data";
            return nullptr;
        }
        run.document = std::make_unique<TFormEdit>();
        run.document->SetFile(run.file.get());
        run.file->AddView(run.document.get());
        run.compile = std::make_unique<RCompile>();
        run.compile->connect = &driver.bridge;
        const QByteArray source =
            "local int i;\nfor (i = 0; i < " + QByteArray::number(count) + "; i++)\n    uchar b;\n";
        const QString templatePath = driver.AddFile(QStringLiteral("grid.bt"), source);
        ScopedDocumentList open({run.document.get()});
        if (run.compile->Compile(templatePath, 0, templatePath, run.document.get(), nullptr, 0, 0, 0, QStringList(), 0,
                                 0, 0, 0) != 0 ||
            run.compile->Start() != 0) {
            error = "the run failed: " + driver.receiver.PlainOutput().toStdString();
            return nullptr;
        }
        run.grid = std::make_unique<RTemplateView>();
        run.grid->AttachOptions(7, widths, formats, &startType, nullptr, nullptr, &showLocals);
        run.grid->resize(800, 600);
        run.grid->show();
        // The first build after the run fills the row pool; the timed builds reuse it, as every later refresh does.
        run.compile->BuildVariableViews(1, 1, 0, 0);
        run.grid->Attach(run.document.get(), run.compile.get(), 1);
        return &run;
    }

    TemplateTestDriver driver; // first: it starts the file engine
    std::string error;

private:
    RTheme theme;
    std::map<int, GridRun> runs;
    int widths[7] = {210, 120, 80, 80, 95, 62, 210};
    int formats[7] = {10001, 0, 2, 2, 0, -1, -1};
    int startType = 0;
    int showLocals = 0;
};

std::unique_ptr<GridBench> gBench;

// Times body several times and reports the median as the iteration's time, so that one pass disturbed by a busy
// machine does not decide a figure.
template <typename Body> void TimeMedian(benchmark::State& state, Body body)
{
    constexpr int kSamples = 5;
    std::vector<double> seconds(kSamples);
    for (auto _ : state) {
        for (double& time : seconds) {
            const auto started = std::chrono::steady_clock::now();
            if (!body()) {
                state.SkipWithError("wrong result");
                return;
            }
            time = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        std::nth_element(seconds.begin(), seconds.begin() + kSamples / 2, seconds.end());
        state.SetIterationTime(seconds[kSamples / 2]);
    }
}

// Freed while the application object still exists: the engine's shutdown asks it for paths.
GridBench& Bench()
{
    if (!gBench) {
        gBench = std::make_unique<GridBench>();
        qAddPostRoutine([] { gBench.reset(); });
    }
    return *gBench;
}

void BM_BuildAndAttach(benchmark::State& state)
{
    const int count = int(state.range(0));
    GridRun* run = Bench().Get(count);
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    TimeMedian(state, [&] {
        RVariableViewList* rows = run->compile->BuildVariableViews(1, 1, 0, 0);
        run->grid->Attach(run->document.get(), run->compile.get(), 1);
        return rows->GetCount() == count && run->grid->model()->rowCount() == count;
    });
    state.counters["variables"] = count;
}

// Jumps to rows spread over the whole grid, each painting one screen of cells.
void BM_JumpAndPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    GridRun* run = Bench().Get(count);
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    run->compile->BuildVariableViews(1, 1, 0, 0);
    run->grid->Attach(run->document.get(), run->compile.get(), 1);
    QAbstractItemModel* model = run->grid->model();
    QWidget* viewport = run->grid->viewport();
    QImage screen(viewport->size(), QImage::Format_RGB32);
    TimeMedian(state, [&] {
        for (int jump = 0; jump < kJumps; ++jump) {
            const int row = int((Rint64(jump) * 7919 % kJumps) * count / kJumps);
            run->grid->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
            viewport->render(&screen);
        }
        return run->grid->rowAt(0) == int((Rint64(kJumps - 1) * 7919 % kJumps) * count / kJumps);
    });
}

// Looks up the variables at positions spread at random over the whole file.
void BM_FindAtPos(benchmark::State& state)
{
    constexpr int kLookups = 10000;
    const int count = int(state.range(0));
    GridRun* run = Bench().Get(count);
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    RVariableViewList* path = run->compile->CreateFindViews();
    std::mt19937 random(47);
    std::uniform_int_distribution<Rint64> position(0, count - 1);
    std::vector<Rint64> positions(kLookups);
    for (Rint64& p : positions)
        p = position(random);
    TimeMedian(state, [&] {
        for (Rint64 p : positions)
            run->compile->FindVariableAtPos(p, path);
        return path->GetCount() == 1 && path->GetRow(0)->start == positions.back();
    });
}

} // namespace

BENCHMARK(BM_BuildAndAttach)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JumpAndPaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FindAtPos)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Per variable at most twice the small run's cost: 100 times the variables, 200 times the time.
ZYQ_BENCH_BARS({"BM_BuildAndAttach/1000000/manual_time", 200.0, "BM_BuildAndAttach/10000/manual_time"},
               {"BM_JumpAndPaint/1000000/manual_time", 2.0, "BM_JumpAndPaint/10000/manual_time"},
               {"BM_FindAtPos/1000000/manual_time", 3.0, "BM_FindAtPos/10000/manual_time"});
