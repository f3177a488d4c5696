#include "BenchBars.h"
#include "FormOptions.h"
#include "RConfig.h"
#include "RHotkey.h"
#include "ROptionsHost.h"
#include "ui_FormOptionsKeyboard.h"

#include <QAction>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

// The Keyboard page's live warning over 1,000 commands and 1,000 list-entry shortcuts, where no key is taken so
// that the search runs to the end, against rebuilding the page's whole tree.
namespace {

constexpr int kCommands = 1000;
constexpr int kEntries = 1000;

class Host : public ROptionsHost
{
public:
    void ClearCustomScaleFactors() override {}
    void CheckValidInterface(TFormEdit*) override {}
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}
    void ShowManageRecoveryDialog(int) override {}
    QString GetListFileFilter(int) override { return QString(); }
    void ApplyHotkeys() override {}
    void ApplyToolbars(int) override {}
    void ApplyCustomMenus(int) override {}
    QWidget* CommandWindow() override { return &window; }
    QWidget window;
};

struct Context
{
    Context()
    {
        static const char* const kMenus[] = {"File", "Edit", "Select", "Search", "View", "Format", "Tools", "Help"};
        for (int i = 0; i < kCommands; ++i) {
            auto* action = new QAction(QStringLiteral("Command &%1").arg(i), &host.window);
            action->setObjectName(QStringLiteral("Action%1Command%2").arg(QLatin1String(kMenus[i % 8])).arg(i));
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F%1").arg(i % 35 + 1)));
        }
        gConfig = new RConfig;
        gConfig->CreateDefaults();
        for (int i = 0; i < kEntries; ++i) {
            auto* hotkey = new RHotkey;
            hotkey->name = QStringLiteral("Entry %1").arg(i);
            hotkey->type = i % 2 ? TFormOptions::kListExternal : TFormOptions::kListHighlight;
            hotkey->keys = QStringLiteral("Ctrl+Shift+F%1").arg(i % 35 + 1);
            gConfig->fHotkeys.Add(hotkey);
        }
        probe = new RHotkey;
        probe->name = QStringLiteral("ActionFileCommand0");
        probe->keys = QStringLiteral("Meta+F1");
        gConfig->fHotkeys.Add(probe);
        TFormOptions::SetHost(&host);
        dialog = new TFormOptions(nullptr, Qt::Dialog);
        dialog->Setup();
        probe = dialog->FindHotkey(-1, QStringLiteral("ActionFileCommand0"));
    }

    Host host;
    TFormOptions* dialog = nullptr;
    RHotkey* probe = nullptr;
};

Context& Shared()
{
    static Context context;
    return context;
}

void BM_ConflictSearch(benchmark::State& state)
{
    Context& c = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.dialog->CheckDuplicateShortcut(c.probe));
}
BENCHMARK(BM_ConflictSearch)->Unit(benchmark::kMillisecond);

void BM_RebuildKeyboardTree(benchmark::State& state)
{
    Context& c = Shared();
    for (auto _ : state)
        c.dialog->FillActionTree(c.dialog->fKeyboardPage->TreeHotkeyActions, c.dialog->fHotkeyTreeState, 1, 0, 1);
}
BENCHMARK(BM_RebuildKeyboardTree)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS(ZYQ_BAR_TIME("BM_ConflictSearch", 10e6), {"BM_RebuildKeyboardTree", 20, "BM_ConflictSearch"})
