#include "BenchBars.h"
#include "BenchMeasured.h"
#include "FormRepository.h"
#include "RRepository.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// One keystroke in the repository dialog's template find field: the tree refilled from a catalogue of 20,000
// templates in 500 categories, sorted by category, against the same keystroke over a tenth of the records. The
// text typed ("f") keeps every record, the largest refill a keystroke can cause. Best of three alternating rounds.

namespace {

constexpr int kLarge = 20000;
constexpr int kSmall = 2000;
constexpr int kCategories = 500;
constexpr int kRounds = 3;
constexpr double kMaxRatio = 12.0;
constexpr double kMaxLargeSeconds = 0.100;

int gMisses = 0;

struct Catalogue
{
    explicit Catalogue(int records)
    {
        repository.SetFoldersForTest(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")));
        QByteArray text;
        for (int i = 1; i <= records; ++i)
            text += "<template><id>" + QByteArray::number(i) + "</id><filename>Format" + QByteArray::number(i) +
                    ".bt</filename><description>Reads format " + QByteArray::number(i) +
                    "</description><version>1.0</version><category>Category " + QByteArray::number(i % kCategories) +
                    "</category><filemask>*.f" + QByteArray::number(i) + "</filemask><date>2026-01-" +
                    QByteArray::number(10 + i % 20) + "</date></template>\n";
        const QString path = repository.GetRepositoryChangeFile(1);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ok = dir.isValid() && out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
        out.close();
        ok = ok && repository.Read() >= 0 && repository.GetNumChangeRecords() == records;
    }

    QTemporaryDir dir;
    RRepository repository;
    bool ok = false;
};

// The refill after typing "f" into an empty find field, in seconds; the tree's row count out.
double Keystroke(Catalogue& catalogue, int* rows)
{
    gRepository = &catalogue.repository;
    TFormRepository dialog(nullptr, Qt::Dialog);
    FormRepository = &dialog;
    dialog.Setup(0, nullptr, 1);
    dialog.EditTemplateFind->setText(QStringLiteral("f"));
    QElapsedTimer timer;
    timer.start();
    emit dialog.EditTemplateFind->textEdited(QStringLiteral("f"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    *rows = 0;
    const QAbstractItemModel* model = dialog.TreeTemplates->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex row = model->index(i, 0);
        *rows += (TFormRepository::GetRepositoryIDFromItem(row) > 0 ? 1 : 0) + model->rowCount(row);
    }
    FormRepository = nullptr;
    gRepository = nullptr;
    return seconds;
}

struct Measured
{
    bool done = false;
    QString error;
    double small = 1e30;
    double large = 1e30;
};

const Measured& Measure()
{
    static Measured m;
    if (m.done)
        return m;
    m.done = true;
    auto small = std::make_unique<Catalogue>(kSmall);
    auto large = std::make_unique<Catalogue>(kLarge);
    if (!small->ok || !large->ok) {
        m.error = QStringLiteral("the catalogues could not be written and read");
        ++gMisses;
        return m;
    }
    for (int round = 0; round < kRounds; ++round) {
        int smallRows = 0;
        int largeRows = 0;
        double s = 0;
        double l = 0;
        if (round % 2 == 0) {
            s = Keystroke(*small, &smallRows);
            l = Keystroke(*large, &largeRows);
        } else {
            l = Keystroke(*large, &largeRows);
            s = Keystroke(*small, &smallRows);
        }
        std::printf("round %d: %d records %.1f ms (%d rows), %d records %.1f ms (%d rows)\n", round + 1, kSmall,
                    s * 1e3, smallRows, kLarge, l * 1e3, largeRows);
        if (smallRows != kSmall || largeRows != kLarge)
            m.error = QStringLiteral("the refilled tree lost rows");
        m.small = std::min(m.small, s);
        m.large = std::min(m.large, l);
    }
    const double ratio = m.large / m.small;
    std::printf("best: %.1f ms against %.1f ms, ratio %.1f (bar %.0f), %d records within %.0f ms: %s\n", m.large * 1e3,
                m.small * 1e3, ratio, kMaxRatio, kLarge, kMaxLargeSeconds * 1e3,
                m.large <= kMaxLargeSeconds ? "yes" : "no");
    if (!m.error.isEmpty())
        ++gMisses;
    if (ratio > kMaxRatio)
        ++gMisses;
    if (m.large > kMaxLargeSeconds)
        ++gMisses;
    return m;
}

void BM_FindKeystroke2000(benchmark::State& state)
{
    ReportMeasured<&Measured::small>(state, Measure);
}

void BM_FindKeystroke20000(benchmark::State& state)
{
    ReportMeasured<&Measured::large>(state, Measure);
}

} // namespace

BENCHMARK(BM_FindKeystroke2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FindKeystroke20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS({"BM_FindKeystroke20000/iterations:1/manual_time", kMaxRatio,
                "BM_FindKeystroke2000/iterations:1/manual_time"})

int ZyqBenchMisses()
{
    Measure();
    return gMisses;
}
