#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RMainGlobals.h"
#include "RRangeList.h"
#include "RTheme.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

// Switches between a dark and a light theme with 20 open documents, each holding 10,000 find hits and 10,000
// modified ranges, including the repaint of the visible document: once over 1 MiB files and once over 16 GiB
// sparse files. A theme recolours ranges and never reads bytes, so the big files may cost at most 1.5 times as much.
namespace {

constexpr int kDocuments = 20;
constexpr int kRanges = 10000;
constexpr Rint64 kSmall = Rint64(1) << 20;
constexpr Rint64 kHuge = Rint64(16) << 30;

struct Context
{
    Context()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = files.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        frame->setGeometry(50, 50, 1200, 800);
        frame->show();
        gTheme->ChangeTheme(QStringLiteral("Starry Sky"), 1, 0);
        window->ThemeCommands()->ApplyTheme(0);
    }

    // Replaces the open documents by kDocuments over files of that size (sparse: only the size is written).
    bool Prepare(Rint64 size)
    {
        window->MainSaveClose()->CloseAll(0);
        for (int i = 0; i < kDocuments; ++i) {
            const QString path = files.dir.filePath(QStringLiteral("f%1_%2.bin").arg(size).arg(i));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || !out.resize(size))
                return false;
            out.close();
            TFormEdit* document = nullptr;
            if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1,
                                                     -1, 0, -1, &document) < 0 ||
                !document)
                return false;
            const Rint64 step = size / (kRanges + 1);
            RFindRanges* hits = document->CreateFindRanges();
            hits->AddFindRecord(0, path, QStringLiteral("x"), size, 0, QString(), 1, 0, 0, 0);
            hits->SetCurrentRecord(0);
            RRangeList* modified = document->GetFile()->GetModifiedRanges();
            if (!modified)
                return false;
            for (int r = 0; r < kRanges; ++r) {
                hits->AddRange(Rint64(r) * step, 2, gTheme->GetFindColor());
                modified->AddRange(Rint64(r) * step + 4, 2, gTheme->GetModifiedColor());
            }
        }
        QApplication::processEvents();
        return true;
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
};

Context& Shared()
{
    static Context* context = new Context; // the window outlives the benchmark runs
    return *context;
}

void Switch(benchmark::State& state, Rint64 size)
{
    Context& c = Shared();
    if (!c.Prepare(size)) {
        state.SkipWithError("could not open the documents");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        c.window->ThemeCommands()->ChangeTheme(i++ % 2 ? QStringLiteral("Starry Sky") : QStringLiteral("Bright Sky"));
        if (gEdit)
            gEdit->GetMainEditor()->repaint();
    }
}

void BM_ThemeSmallFiles(benchmark::State& state)
{
    Switch(state, kSmall);
}
BENCHMARK(BM_ThemeSmallFiles)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ThemeHugeFiles(benchmark::State& state)
{
    Switch(state, kHuge);
}
BENCHMARK(BM_ThemeHugeFiles)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_ThemeHugeFiles/iterations:20", 1.5, "BM_ThemeSmallFiles/iterations:20"})
