#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RInterface.h"
#include "RMainGlobals.h"

#include <QDir>
#include <QPixmap>
#include <benchmark/benchmark.h>

// Six View commands (Fixed 8 Bytes, Group By Int, Addresses Decimal, Enlarge Font, Show Mini Map, Toggle Endian),
// each followed by one paint of the active document, on three documents that share a profile: over a 16 GiB sparse
// file against the same over 1 MiB. A layout change reads only the rows it paints, so the big file may cost at
// most twice as much.
namespace {

constexpr int kRounds = 60;

// One window for both runs; the big files' documents share a profile of their own, so that a command on one set
// re-applies only that set.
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
        window->ForgetActionsWithoutHandler();
        frame->resize(1000, 700);
        small = OpenSet(qint64(1) << 20, QStringLiteral("small"));
        huge = OpenSet(qint64(16) << 30, QStringLiteral("huge"));
        if (huge.size() == 3) {
            window->SelectFile(huge[0]);
            window->ActionViewInterfacesCustom->trigger();
            for (TFormEdit* document : huge)
                document->SetInterface(huge[0]->GetInterface(), 0);
            window->ViewCommands()->ApplyProfileToDocuments(nullptr, 1);
        }
    }

    std::vector<TFormEdit*> OpenSet(qint64 size, const QString& name)
    {
        std::vector<TFormEdit*> set;
        for (int i = 0; i < 3; ++i) {
            const QString path = files.dir.filePath(QStringLiteral("%1%2.bin").arg(name).arg(i));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || !out.resize(size))
                return set;
            out.close();
            TFormEdit* document = nullptr;
            if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1,
                                                     -1, 0, -1, &document) < 0 ||
                !document)
                return set;
            window->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Hex"), 0, 0);
            set.push_back(document);
        }
        return set;
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
    std::vector<TFormEdit*> small;
    std::vector<TFormEdit*> huge;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

void Run(benchmark::State& state, const std::vector<TFormEdit*>& set)
{
    Context& c = Shared();
    if (set.size() != 3) {
        state.SkipWithError("no documents");
        return;
    }
    c.window->SelectFile(set.back());
    QAction* const commands[] = {c.window->ActionViewWidth8,           c.window->ActionViewGroupByInt,
                                 c.window->ActionViewAddressesDecimal, c.window->ActionViewFontEnlarge,
                                 c.window->ActionViewMiniMapShow,      c.window->ActionViewEndianToggle};
    QPixmap target(set.back()->size());
    for (auto _ : state) {
        for (QAction* command : commands) {
            command->trigger();
            set.back()->render(&target);
        }
        // Back to where the round began: the font would grow without end.
        c.window->ActionViewFontShrink->trigger();
        c.window->ActionViewWidth16->trigger();
    }
}

void BM_ViewCommandsSmall(benchmark::State& state)
{
    Run(state, Shared().small);
}
BENCHMARK(BM_ViewCommandsSmall)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void BM_ViewCommandsHuge(benchmark::State& state)
{
    Run(state, Shared().huge);
}
BENCHMARK(BM_ViewCommandsHuge)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_ViewCommandsHuge/iterations:60", 2.0, "BM_ViewCommandsSmall/iterations:60"})
