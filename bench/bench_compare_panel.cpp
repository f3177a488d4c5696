#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormOutputCompare.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSetList.h"
#include "RCompare.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RPaintBox.h"
#include "RResultRelays.h"

#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

// The Compare panel over a comparison of 1,000 and of 1,000,000 records (matches and differences of 4 bytes in
// turn): a refresh with one screen of the grid and the overview bar painted, Next Difference in the order of a
// sorted column, and the row lookup that follows the document's cursor each cost at most twice as much with the
// large comparison. The first sort by a column is paid before the timing starts, once.

namespace {

struct Context
{
    Context()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = files.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        frame->resize(1000, 700);
        frame->show();
        window->ResultRelays()->On_ShowOutput(3);
    }

    TFormEdit* OpenFile(const QString& name, qint64 size)
    {
        const QString path = files.dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(int(size), 'x')) != size)
            return nullptr;
        out.close();
        TFormEdit* document = nullptr;
        if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                 0, -1, &document) < 0)
            return nullptr;
        return document;
    }

    // The first of two documents compared into that many records, active and shown in the panel.
    TFormEdit* Document(int records)
    {
        TFormEdit*& document = records > 1000 ? large : small;
        if (document) {
            window->SelectFile(document, 1);
            FormOutputCompare->Refresh();
            return document;
        }
        const qint64 size = qint64(records) * 4;
        document = OpenFile(QStringLiteral("a%1.bin").arg(records), size);
        TFormEdit* other = OpenFile(QStringLiteral("b%1.bin").arg(records), size);
        if (!document || !other)
            return nullptr;
        auto* compare = dynamic_cast<RCompare*>(document->CreateCompareRanges());
        if (!compare)
            return nullptr;
        std::vector<RCompareRecord> list(static_cast<size_t>(records));
        for (int i = 0; i < records; ++i)
            list[size_t(i)] = {Rint64(i) * 4, 4, Rint64(i) * 4, 4,
                               i % 2 ? RCompareRecord::kDifference : RCompareRecord::kMatch};
        compare->AssignRecords(std::move(list), 0, size, 0, size);
        compare->SetDocument(0, document);
        compare->SetDocument(1, other);
        other->SetCompare(compare);
        window->SelectFile(document, 1);
        FormOutputCompare->Refresh();
        return document;
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
    TFormEdit* small = nullptr;
    TFormEdit* large = nullptr;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

void BM_RefreshAndPaint(benchmark::State& state)
{
    if (!Shared().Document(int(state.range(0)))) {
        state.SkipWithError("no document");
        return;
    }
    FormOutputCompare->GridCompare->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Rendered into pictures of their own: painted whether or not the window is exposed.
    QWidget* grid = FormOutputCompare->GridCompare->viewport();
    RPaintBox* bar = FormOutputCompare->PaintBoxCompare;
    grid->resize(600, 400);
    bar->resize(100, 400);
    QPixmap gridPicture(grid->size());
    QPixmap barPicture(bar->size());
    for (auto _ : state) {
        FormOutputCompare->Refresh();
        grid->render(&gridPicture);
        bar->render(&barPicture);
    }
}
BENCHMARK(BM_RefreshAndPaint)->Arg(1000)->Arg(1000000)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_NextDifference(benchmark::State& state)
{
    if (!Shared().Document(int(state.range(0)))) {
        state.SkipWithError("no document");
        return;
    }
    QTableView* grid = FormOutputCompare->GridCompare;
    // Sorted by Size A: every size is 4, so the order is the records' own, sorted once here.
    grid->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    FormOutputCompare->NextDifference(1);
    int i = 0;
    for (auto _ : state) {
        grid->setCurrentIndex(grid->model()->index((i * 14) % 1000, 0));
        FormOutputCompare->NextDifference(1);
        ++i;
    }
}
BENCHMARK(BM_NextDifference)->Arg(1000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_CursorRow(benchmark::State& state)
{
    if (!Shared().Document(int(state.range(0)))) {
        state.SkipWithError("no document");
        return;
    }
    QTableView* grid = FormOutputCompare->GridCompare;
    grid->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    FormOutputCompare->UpdateComparePosition(0);
    int i = 0;
    for (auto _ : state) {
        // 100 places spread over the first thousand records, the same in both comparisons.
        FormOutputCompare->UpdateComparePosition(Rint64((i * 37) % 1000) * 4 + 1);
        ++i;
    }
}
BENCHMARK(BM_CursorRow)->Arg(1000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

int ZyqBenchMisses()
{
    return 0;
}

ZYQ_BENCH_BARS({"BM_RefreshAndPaint/1000000/iterations:50", 2.0, "BM_RefreshAndPaint/1000/iterations:50"},
               {"BM_NextDifference/1000000/iterations:200", 2.0, "BM_NextDifference/1000/iterations:200"},
               {"BM_CursorRow/1000000/iterations:200", 2.0, "BM_CursorRow/1000/iterations:200"})
