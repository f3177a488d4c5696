// Copying and CSV export of a results grid must grow linearly with its rows.
#include "BenchBars.h"
#include "RTableView.h"

#include <QAbstractTableModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {
// Cells made on request, so that the model costs no memory of its own; every seventh cell holds a comma and a
// quote so the quoting path runs too.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(int rows) : fRows(rows) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return fRows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 7; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if ((index.row() + index.column()) % 7 == 0)
            return QStringLiteral("v\"%1,%2").arg(index.row()).arg(index.column());
        return QString::number(index.row() * 7 + index.column(), 16);
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(section)) : QVariant();
    }

private:
    int fRows;
};

// Large blocks stay in the heap between iterations: otherwise every copy maps fresh pages, and on virtual machines
// whose page faults are slow that cost, not the copying, decides the ratio between the two sizes.
void KeepLargeBlocks()
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

void BM_CopyTable(benchmark::State& state)
{
    KeepLargeBlocks();
    GridModel model(int(state.range(0)));
    RTableView view;
    view.setModel(&model);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.CopyTable());
}

void BM_ExportCSV(benchmark::State& state)
{
    GridModel model(int(state.range(0)));
    RTableView view;
    view.setModel(&model);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("grid.csv"));
    for (auto _ : state)
        if (view.ExportCSV(name) != 1)
            state.SkipWithError("export failed");
}
} // namespace

BENCHMARK(BM_CopyTable)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCSV)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_CopyTable/200000", 12.0, "BM_CopyTable/20000"}, {"BM_ExportCSV/200000", 12.0, "BM_ExportCSV/20000"})
