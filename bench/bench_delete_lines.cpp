#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormOutputFind.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RFindRanges.h"
#include "RMessages.h"
#include "RResultRelays.h"
#include "RTableView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

// Delete Lines with Matches over a 100 MiB text of 1,221,638 lines, every third holding the value (407,213 hits),
// against grep -v -F over the same file: at most 20 times grep's time, with the bytes grep leaves. And no step
// grows with the hit count: the cost per deleted stretch with 407,213 stretches is at most twice that with 4,072
// (a hit on every 300th line of a file of the same size).

namespace {

constexpr int kLines = 1221638;
constexpr char kValue[] = "Needle";

int gMisses = 0;
// The best time of each document's deletion, seconds, and its stretch count.
std::map<int, double> gBest;

QByteArray MakeText(int every)
{
    QByteArray text;
    text.reserve(100 << 20);
    char line[128];
    for (int i = 0; i < kLines; ++i) {
        // 85 bytes a line on average: 100 MiB in all.
        const int n =
            i % every == every - 1
                ? std::snprintf(line, sizeof line, "%09d some words around the %s in the middle of it %025d\n", i,
                                kValue, i)
                : std::snprintf(line, sizeof line, "%09d some words and nothing else at all in the line %026d\n", i, i);
        text.append(line, n);
    }
    return text;
}

QByteArray Contents(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(qsizetype(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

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
        window->ResultRelays()->On_ShowOutput(1);
    }

    QString Path(int every) const { return files.dir.filePath(QStringLiteral("every%1.txt").arg(every)); }

    // A fresh document with a hit on every every-th line, the only one open, its record the grid's current row.
    // Each run opens the file again: undoing 407,213 deletions would cost more than the deletions.
    TFormEdit* Document(int every, int* hits)
    {
        const QString path = Path(every);
        if (!QFile::exists(path)) {
            const QByteArray text = MakeText(every);
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
                return nullptr;
        }
        window->MainSaveClose()->CloseAll(0);
        TFormEdit* document = nullptr;
        if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                 0, -1, &document) < 0 ||
            !document)
            return nullptr;
        window->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Text"), 0, 0);
        const QByteArray text = Contents(document);
        RFindRanges* ranges = document->CreateFindRanges();
        ranges->AddFindRecord(0, path, QString::fromLatin1(kValue), text.size(), 1, QString(), 1, 0, 0, 0);
        for (qsizetype at = text.indexOf(kValue); at >= 0; at = text.indexOf(kValue, at + 1))
            ranges->AddRange(at, qsizetype(sizeof kValue) - 1, RTextColor(-1, -1));
        ranges->BuildFindViews();
        FormOutputFind->Refresh();
        FormOutputFind->GridFind->setCurrentIndex(FormOutputFind->GridFind->model()->index(0, 0));
        *hits = ranges->GetRecord(0)->fHits.GetCount();
        return document;
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

// grep -v -F into a file, as a shell would run it; the bytes it left.
QByteArray Grep(const QString& path)
{
    const QString out = path + QStringLiteral(".grep");
    QProcess grep;
    grep.setStandardOutputFile(out);
    grep.start(QStringLiteral("grep"), {QStringLiteral("-v"), QStringLiteral("-F"), QString::fromLatin1(kValue), path});
    grep.waitForFinished(-1);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The time of the grep run alone.
void RunGrep(const QString& path)
{
    QProcess grep;
    grep.setStandardOutputFile(path + QStringLiteral(".grep"));
    grep.start(QStringLiteral("grep"), {QStringLiteral("-v"), QStringLiteral("-F"), QString::fromLatin1(kValue), path});
    grep.waitForFinished(-1);
}

void BM_Grep(benchmark::State& state)
{
    int hits = 0;
    if (!Shared().Document(3, &hits)) {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state)
        RunGrep(Shared().Path(3));
}
BENCHMARK(BM_Grep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DeleteLines(benchmark::State& state)
{
    const int every = int(state.range(0));
    int hits = 0;
    TFormEdit* document = Shared().Document(every, &hits);
    if (!document) {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        document = Shared().Document(every, &hits);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        FormOutputFind->DeleteLines(1);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        auto best = gBest.find(hits);
        if (best == gBest.end() || seconds < best->second)
            gBest[hits] = seconds;
        if (every == 3 && Contents(document) != Grep(Shared().Path(every))) {
            ++gMisses;
            std::printf("BYTES differ from grep -v -F MISSED\n");
        }
        state.ResumeTiming();
    }
    state.counters["stretches"] = hits;
}
BENCHMARK(BM_DeleteLines)->Arg(3)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

int ZyqBenchMisses()
{
    if (gBest.size() == 2) {
        const auto few = gBest.begin();
        const auto many = std::prev(gBest.end());
        const double fewEach = few->second / few->first;
        const double manyEach = many->second / many->first;
        const bool ok = manyEach <= 2.0 * fewEach;
        std::printf("per stretch: %.3g us with %d, %.3g us with %d (bar 2x) %s\n", manyEach * 1e6, many->first,
                    fewEach * 1e6, few->first, ok ? "ok" : "MISSED");
        gMisses += ok ? 0 : 1;
    }
    return gMisses;
}

ZYQ_BENCH_BARS({"BM_DeleteLines/3/iterations:1", 20.0, "BM_Grep/iterations:1"})
