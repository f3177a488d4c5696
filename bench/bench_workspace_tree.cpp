#include "BenchBars.h"
#include "RConfig.h"
#include "RFile.h"
#include "RProject.h"
#include "RTreeWorkspace.h"
#include "RWorkspaceLink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// The workspace tree.
// - Opening a live folder of 100,000 files (the scan and the rows) against one of 1,000: a hundred times the files
//   may cost at most 150 times the time, so no step of scanning, sorting or row insertion grows with the square.
// - Rebuilding "Recent Files" with 64 entries while 500 documents are open: at most 5 ms on the bar machine.

ZYQ_BENCH_GUI();

namespace {

constexpr int kOpenDocuments = 500;
constexpr int kRecentEntries = 64;

// Answers whether a name is open the way the window does: a walk over the open files' names.
class OpenFilesLink : public RWorkspaceLink
{
public:
    TFormEdit* FindEditPtr(const QString&) override { return nullptr; }
    RFile* FindFilePtr(const QString& name) override
    {
        for (const QString& open : std::as_const(fOpen)) {
            if (open == name)
                return reinterpret_cast<RFile*>(1);
        }
        return nullptr;
    }
    void SelectFile(TFormEdit*) override {}
    void ShowFileProperties(TFormEdit*) override {}
    void CloseFile(TFormEdit*) override {}
    void SaveFile(TFormEdit*) override {}
    void ShowFile(const QString&) override {}
    void OpenFile(const QString&) override {}
    int ProjectOpen(const QString&) override { return -1; }
    void RunCommand(Command) override {}
    bool CanRunCommand(Command) override { return false; }
    void ProjectAdd(AddCommand, RProject*, RProjectRecord*) override {}
    int ProjectRemove(RProject*, RProjectRecord*) override { return 0; }
    int ProjectSetModified(int, int) override { return 0; }
    void UpdateProject() override {}
    void UpdateProjectNode(RProjectRecord*) override {}

    QStringList fOpen;
};

struct Folder
{
    explicit Folder(int files)
    {
        for (int i = 0; i < files && dir.isValid(); ++i) {
            QFile file(dir.filePath(QStringLiteral("f%1.bin").arg(i, 6, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly))
                break;
        }
    }
    QTemporaryDir dir;
};

void BM_OpenLiveFolder(benchmark::State& state)
{
    static Folder small(1000);
    static Folder large(100000);
    Folder& folder = state.range(0) == 1000 ? small : large;
    RConfig config;
    gConfig = &config;
    RTreeWorkspace tree(nullptr);
    tree.Initialize(0, 0);
    for (auto _ : state) {
        RProject project;
        project.fFilename = folder.dir.filePath(QStringLiteral("p.zpj"));
        RProjectRecord* live = project.AddFile(QStringLiteral("live"), nullptr, RProjectRecord::kLiveFolder, 1, 0, -1);
        live->directory = folder.dir.path();
        QElapsedTimer timer;
        timer.start();
        tree.UpdateProject(&project);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        const QTreeWidgetItem* row = tree.GetHeaderNode(RTreeWorkspace::kNodeProject)->child(0);
        if (!row || row->childCount() != state.range(0)) {
            state.SkipWithError("the live folder did not list its files");
            break;
        }
        tree.UpdateProject(nullptr);
    }
    gConfig = nullptr;
}

void BM_RecentFiles(benchmark::State& state)
{
    RConfig config;
    gConfig = &config;
    config.fRecentListSize = kRecentEntries;
    OpenFilesLink link;
    for (int i = 0; i < kOpenDocuments; ++i)
        link.fOpen << QStringLiteral("/data/open/document%1.bin").arg(i);
    for (int i = kRecentEntries * 2 - 1; i >= 0; --i)
        config.fRecentFiles.Add(QStringLiteral("/data/recent/file%1.bin").arg(i));
    RTreeWorkspace::fLink = &link;
    RTreeWorkspace tree(nullptr);
    tree.Initialize(0, 0);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        tree.UpdateRecentFiles();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    if (tree.GetHeaderNode(RTreeWorkspace::kNodeRecent)->childCount() != kRecentEntries)
        state.SkipWithError("the section did not fill");
    RTreeWorkspace::fLink = nullptr;
    gConfig = nullptr;
}

} // namespace

BENCHMARK(BM_OpenLiveFolder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_RecentFiles)->Unit(benchmark::kMicrosecond)->UseManualTime();

ZYQ_BENCH_BARS({"BM_OpenLiveFolder/100000/iterations:3/manual_time", 150.0,
                "BM_OpenLiveFolder/1000/iterations:3/manual_time"},
               ZYQ_BAR_TIME("BM_RecentFiles/manual_time", 5e6));
