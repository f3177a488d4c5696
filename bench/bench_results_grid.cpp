// The results grid over 10,000 and 1,000,000 top-level variables (one uchar each): building the rows and attaching
// the grid must cost the same per variable at both sizes; jumping across the grid and painting one screen, and
// looking up the variable at a position, must hardly grow with the rows. Expand All must cost the same per row it
// makes at every size, for nested arrays of structures and for many top-level structures, and with the XML export of
// a tar-like file of ten million rows it must stay within half a minute and about 64 bytes per row.
#include "BenchBars.h"
#include "BenchMemory.h"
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
        const QByteArray source =
            "local int i;\nfor (i = 0; i < " + QByteArray::number(count) + "; i++)\n    uchar b;\n";
        return Get("bytes" + std::to_string(count), source, QByteArray(count, '\x41'));
    }

    // The run of a template over bytes, made once per key.
    GridRun* Get(const std::string& key, const QByteArray& source, const QByteArray& bytes)
    {
        auto found = runs.find(key);
        if (found != runs.end())
            return &found->second;
        GridRun& run = runs[key];
        const QString path = driver.AddFile(QString::fromStdString(key) + QStringLiteral(".bin"), bytes);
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
        const QString templatePath = driver.AddFile(QString::fromStdString(key) + QStringLiteral(".bt"), source);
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
    std::map<std::string, GridRun> runs;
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

// Closes every row again, as a new run's results are, outside the timed part.
void CloseAll(GridRun* run)
{
    run->compile->BuildVariableViews(1, 1, 0, 0);
    run->grid->Attach(run->document.get(), run->compile.get(), 1);
}

int sMemoryMisses = 0;

// Times Expand All of a closed grid; rows is the count it must leave.
void TimeExpandAll(benchmark::State& state, GridRun* run, int rows)
{
    constexpr int kSamples = 3;
    std::vector<double> seconds(kSamples);
    for (auto _ : state) {
        for (double& time : seconds) {
            state.PauseTiming();
            CloseAll(run);
            state.ResumeTiming();
            const auto started = std::chrono::steady_clock::now();
            run->grid->ExpandAll();
            time = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (run->grid->model()->rowCount() != rows) {
                state.SkipWithError("wrong row count");
                return;
            }
        }
        std::nth_element(seconds.begin(), seconds.begin() + kSamples / 2, seconds.end());
        state.SetIterationTime(seconds[kSamples / 2]);
    }
    state.counters["rows"] = rows;
}

// An array of structures, each holding an array: every element row opens on its own, and the rows of those
// opened first must not be moved again by each later one. rows + 1 rows in all (the array's own row).
void BM_ExpandAllNested(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int elements = rows / 10;
    const QByteArray source = "struct R { uchar b[8]; } r[" + QByteArray::number(elements) + "];\n";
    GridRun* run = Bench().Get("nested" + std::to_string(rows), source, QByteArray(elements * 8, '\x41'));
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    TimeExpandAll(state, run, rows + 1);
}

// Top-level structures of seven rows each.
void BM_ExpandAllTopLevel(benchmark::State& state)
{
    const int structs = int(state.range(0));
    const QByteArray source = "local int i;\nfor (i = 0; i < " + QByteArray::number(structs) +
                              "; i++)\n    struct T { uchar a[4]; ushort s; } t;\n";
    GridRun* run = Bench().Get("top" + std::to_string(structs), source, QByteArray(structs * 6, '\x41'));
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    TimeExpandAll(state, run, structs * 7);
}

// A tar-like file of 512-byte headers of text fields, each followed by 4,096 bytes of data: about a row per byte
// once expanded. Expand All and the XML export of every row, and the peak memory per row of expanding the rows.
void BM_ExpandAllAndExportTar(benchmark::State& state)
{
    constexpr int kMember = 512 + 4096;
    const int members = int(state.range(0) * 1024 * 1024 / kMember);
    const QByteArray source = "struct HEADER {\n"
                              "    char name[100]; char mode[8]; char uid[8]; char gid[8]; char size[12];\n"
                              "    char mtime[12]; char chksum[8]; char typeflag; char linkname[100]; char magic[6];\n"
                              "    char version[2]; char uname[32]; char gname[32]; char devmajor[8];\n"
                              "    char devminor[8]; char prefix[155]; char pad[12];\n"
                              "};\n"
                              "struct MEMBER { HEADER header; uchar data[4096]; };\n"
                              "while (!FEof())\n    MEMBER member;\n";
    QByteArray bytes(members * kMember, '0');
    GridRun* run = Bench().Get("tar" + std::to_string(state.range(0)), source, bytes);
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    bytes.clear();
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("rows.xml"));
    // The member row, its header's row, the header's 17 fields and 511 characters, the data row and its bytes.
    const int rows = members * (1 + 1 + 17 + 511 + 1 + 4096);
    double perRow = 0;
    for (auto _ : state) {
        // The rows' own peak, on its own pass: the grid's vertical header keeps a few bytes per row besides, as
        // it did before, and a header already grown on an earlier pass would hide them.
        state.PauseTiming();
        CloseAll(run);
        malloc_trim(0);
        PeakResident peak;
        peak.Reset();
        run->compile->ExpandAllVariableViews(run->compile->GetVariableViews(1), 1, nullptr);
        perRow = double(peak.Above()) / rows;
        CloseAll(run);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        run->grid->ExpandAll();
        const int exported = run->grid->ExportXML(xml);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (run->grid->model()->rowCount() != rows || exported != 1) {
            state.SkipWithError("wrong rows or no export");
            return;
        }
        QFile::remove(xml);
    }
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = perRow;
    if (state.range(0) == 10 && perRow > 64) {
        std::printf("Expand All of %d rows took %.1f bytes per row\n", rows, perRow);
        ++sMemoryMisses;
    }
}

} // namespace

int ZyqBenchMisses()
{
    std::printf("BAR Expand All within 64 bytes per row: %s\n", sMemoryMisses == 0 ? "ok" : "MISSED");
    return sMemoryMisses;
}

BENCHMARK(BM_BuildAndAttach)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_JumpAndPaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FindAtPos)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExpandAllNested)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExpandAllTopLevel)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExpandAllAndExportTar)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Per variable at most twice the small run's cost: 100 times the variables, 200 times the time.
ZYQ_BENCH_BARS({"BM_BuildAndAttach/1000000/manual_time", 200.0, "BM_BuildAndAttach/10000/manual_time"},
               {"BM_JumpAndPaint/1000000/manual_time", 2.0, "BM_JumpAndPaint/10000/manual_time"},
               {"BM_FindAtPos/1000000/manual_time", 3.0, "BM_FindAtPos/10000/manual_time"},
               // Ten times the rows in at most twelve times the time, four times the structures in five times.
               {"BM_ExpandAllNested/1000000/manual_time", 12.0, "BM_ExpandAllNested/100000/manual_time"},
               {"BM_ExpandAllTopLevel/16384/manual_time", 5.0, "BM_ExpandAllTopLevel/4096/manual_time"},
               // Ten million rows expanded and exported within 30 s, at most 1.5 times the cost per row of a million.
               ZYQ_BAR_TIME("BM_ExpandAllAndExportTar/10/iterations:1/manual_time", 30e9),
               {"BM_ExpandAllAndExportTar/10/iterations:1/manual_time", 15.0,
                "BM_ExpandAllAndExportTar/1/iterations:1/manual_time"});
