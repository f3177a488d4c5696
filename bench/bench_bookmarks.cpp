// Importing bookmarks from a CSV file of 1,000 and of 100,000 bookmarks into a document: each bookmark must cost
// at most twice as much in the large import, which rebuilds the rows and colours once and finds covering
// bookmarks through an index instead of walking the list for each line.
#include "BenchBars.h"
#include "FakeDocument.h"
#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "TemplateTestDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

ZYQ_BENCH_GUI();

namespace {

// A document of 4 bytes per bookmark, a grid to import through, and the CSV file of count bookmarks.
struct ImportRun
{
    std::unique_ptr<RFile> file;
    std::unique_ptr<TFormEdit> document;
    std::unique_ptr<RTemplateView> grid;
    QString csv;
};

class ImportBench
{
public:
    ImportBench()
    {
        gTheme = &theme;
        gConfig = &config;
    }

    ~ImportBench()
    {
        for (auto& [count, run] : runs) {
            run.document->ClearBookmarks();
            run.grid.reset();
            run.file->RemoveView(run.document.get());
            run.document.reset();
        }
        delete FormAddBookmark;
        gEdit = nullptr;
        gConfig = nullptr;
        gTheme = nullptr;
    }

    ImportRun* Get(int count)
    {
        auto found = runs.find(count);
        if (found != runs.end())
            return &found->second;
        ImportRun& run = runs[count];
        const QString path =
            driver.AddFile(QStringLiteral("marks%1.bin").arg(count), QByteArray(qsizetype(count) * 4, '\x41'));
        run.file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (run.file->Open(path, 0) != 0) {
            error = "cannot open the data";
            return nullptr;
        }
        run.document = std::make_unique<TFormEdit>();
        run.document->SetFile(run.file.get());
        run.file->AddView(run.document.get());
        run.grid = std::make_unique<RTemplateView>();
        QByteArray text = "Name,Value,Start,Size,Type,Color\r\n";
        for (int i = 0; i < count; ++i)
            text += "\"m" + QByteArray::number(i) + "\",\"\",\"" + QByteArray::number(i * 4) +
                    "\",\"4\",\"int\",\"Fg: Bg:0xFFFFC4\"\r\n";
        run.csv = driver.AddFile(QStringLiteral("marks%1.csv").arg(count), text);
        return &run;
    }

    TemplateTestDriver driver; // first: it starts the file engine
    std::string error;

private:
    RTheme theme;
    RConfig config;
    std::map<int, ImportRun> runs;
};

std::unique_ptr<ImportBench> gBench;

ImportBench& Bench()
{
    if (!gBench) {
        gBench = std::make_unique<ImportBench>();
        qAddPostRoutine([] { gBench.reset(); });
    }
    return *gBench;
}

void BM_ImportBookmarks(benchmark::State& state)
{
    const int count = int(state.range(0));
    ImportRun* run = Bench().Get(count);
    if (!run) {
        state.SkipWithError(Bench().error.c_str());
        return;
    }
    constexpr int kSamples = 3;
    std::vector<double> seconds(kSamples);
    for (auto _ : state) {
        for (double& time : seconds) {
            run->document->ClearBookmarks();
            gEdit = run->document.get();
            const auto started = std::chrono::steady_clock::now();
            const int result = run->grid->ImportBookmarksCSV(run->csv);
            time = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            RCompile* marks = run->document->GetBookmarks();
            if (result != 0 || !marks || marks->GetNumVariables() != count) {
                state.SkipWithError("wrong result");
                return;
            }
        }
        std::nth_element(seconds.begin(), seconds.begin() + kSamples / 2, seconds.end());
        state.SetIterationTime(seconds[kSamples / 2]);
    }
    state.counters["bookmarks"] = count;
}

} // namespace

BENCHMARK(BM_ImportBookmarks)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Per bookmark at most twice: 200 times the time for 100 times the bookmarks.
ZYQ_BENCH_BARS({"BM_ImportBookmarks/100000/manual_time", 200.0, "BM_ImportBookmarks/1000/manual_time"});
