#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RExternal.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RScript.h"
#include "RTemplate.h"

#include <QDir>
#include <benchmark/benchmark.h>

// 1,000 switches between a hex and a text document, each refreshing the menus a switch refreshes, with long
// configured lists (2,000 templates and scripts, 500 character sets, 300 display profiles, 100 external programs)
// against the same switches with two of each. A refresh without the rebuild flag walks no list it does not show,
// so the long lists may cost at most twice as much.
namespace {

constexpr int kSwitches = 1000;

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
        window->ForgetActionsWithoutHandler();
        hex = Open(QStringLiteral("a.bin"), QByteArray(4096, '\x11'), QStringLiteral("&Hex"));
        text = Open(QStringLiteral("b.txt"), QByteArray("line\n").repeated(500), QStringLiteral("&Text"));
    }

    TFormEdit* Open(const QString& name, const QByteArray& bytes, const QString& profile)
    {
        const QString path = files.dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return nullptr;
        out.close();
        TFormEdit* document = nullptr;
        if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                 0, -1, &document) < 0 ||
            !document)
            return nullptr;
        window->MainDocumentNew()->ChangeFileInterface(document, profile, 0, 0);
        return document;
    }

    // The configuration's lists grow to count entries each (the character sets and profiles by copies of their
    // first), then the menus are rebuilt once, as after the options dialog.
    void Fill(int templates, int sets, int profiles, int externals)
    {
        while (gConfig->fTemplates.GetCount() < templates) {
            auto* record = new RTemplate;
            record->fName = QStringLiteral("T%1").arg(gConfig->fTemplates.GetCount());
            record->fCategory = QStringLiteral("C%1").arg(gConfig->fTemplates.GetCount() % 20);
            gConfig->fTemplates.Add(record);
        }
        while (gConfig->fScripts.GetCount() < templates) {
            auto* record = new RScript;
            record->name = QStringLiteral("S%1").arg(gConfig->fScripts.GetCount());
            gConfig->fScripts.Add(record);
        }
        while (gCharSetList->GetCount() < sets && gCharSetList->GetCount() > 0)
            gCharSetList->GetList().Add(gCharSetList->Get(0)->Copy());
        while (gConfig->fInterfaces.GetCount() < profiles && gConfig->fInterfaces.GetCount() > 0)
            gConfig->fInterfaces.Add(static_cast<RInterface*>(gConfig->fInterfaces.Get(0))->Copy());
        while (gConfig->fExternals.GetCount() < externals) {
            auto* external = new RExternal;
            external->fName = QStringLiteral("E%1").arg(gConfig->fExternals.GetCount());
            gConfig->fExternals.Add(external);
        }
        window->UpdateMenus(1);
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
    TFormEdit* hex = nullptr;
    TFormEdit* text = nullptr;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

void Switch(benchmark::State& state, Context& c)
{
    if (!c.hex || !c.text) {
        state.SkipWithError("no documents");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        c.window->SelectFile(i % 2 ? c.text : c.hex, 0);
        ++i;
    }
}

// Runs first: the lists hold at most a couple of entries of their own.
void BM_SwitchShortLists(benchmark::State& state)
{
    Context& c = Shared();
    c.Fill(2, 2, 2, 2);
    Switch(state, c);
}
BENCHMARK(BM_SwitchShortLists)->Iterations(kSwitches)->Unit(benchmark::kMicrosecond);

void BM_SwitchLongLists(benchmark::State& state)
{
    Context& c = Shared();
    c.Fill(2000, 500, 300, 100);
    Switch(state, c);
}
BENCHMARK(BM_SwitchLongLists)->Iterations(kSwitches)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_SwitchLongLists/iterations:1000", 2.0, "BM_SwitchShortLists/iterations:1000"})
