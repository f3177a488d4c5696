// The Visualize panel. Attaching it to a hex document and painting its mini map costs the same on a 100 GiB sparse
// file as on a 1 MiB one: at most twice as much. The panel asks its editor for the rows in view only.

#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormVisualize.h"
#include "NullMainWindowLink.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RTheme.h"
// The tests' main window that answers every document call with nothing.
#include "../tests/document/QuietFrame.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr Rint64 kGiB = 1024 * kMiB;

struct Documents
{
    Documents()
    {
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
        gConfig = &config;
        R_SetDocumentFrameLink(&frame);
        R_SetMainWindowLink(&window);
        REditZyq::InitializeEditorHotkeys(&hotkeys);
        panel = std::make_unique<TFormVisualize>();
        panel->resize(200, 600);
        image = QImage(panel->size(), QImage::Format_RGB32);
    }

    ~Documents()
    {
        panel.reset();
        for (auto& document : documents)
            document->GetFile()->RemoveView(document.get());
        documents.clear();
        gEdit = nullptr;
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = nullptr;
        gTheme = nullptr;
    }

    // A hex document at the end of the file, as a large file is often looked at.
    TFormEdit* Open(Rint64 size)
    {
        TFormEdit*& cached = bySize[size];
        if (cached)
            return cached;
        RFile* file = files.Sparse(size, kMiB);
        if (!file)
            return nullptr;
        profiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = profiles.back().get();
        profile->fID = 1;
        profile->fTextMode = 0;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = 1;
        profile->fUseDefaultFont = 0;
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        font.setStyleHint(QFont::Monospace);
        profile->fFont = font;
        documents.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = documents.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        REditZyq* editor = document->GetMainEditor();
        editor->SetScrollY(editor->GetNumLines(), 0, 0, 0, 1);
        cached = document;
        return document;
    }

    BenchFiles files;
    std::unique_ptr<RTheme> theme;
    RConfig config;
    QuietFrame frame;
    NullMainWindowLink window;
    QWidget hotkeys;
    std::unique_ptr<TFormVisualize> panel;
    QImage image;
    std::vector<std::unique_ptr<RInterface>> profiles;
    std::vector<std::unique_ptr<TFormEdit>> documents;
    std::map<Rint64, TFormEdit*> bySize;
};

Documents& Shared()
{
    static Documents documents;
    return documents;
}

void AttachAndPaint(benchmark::State& state, Rint64 size)
{
    Documents& shared = Shared();
    TFormEdit* document = shared.Open(size);
    if (!document) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    TFormVisualize* panel = shared.panel.get();
    panel->MiniMap->SetClock([] { return Ruint64(0); });
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panel->Attach(document, 0, nullptr);
        panel->render(&shared.image);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        panel->Detach(document);
    }
    std::printf("Visualize attach and paint over %lld bytes: map top row %lld of %lld rows\n",
                static_cast<long long>(size), static_cast<long long>(panel->MiniMap->GetTopLine()),
                static_cast<long long>(panel->MiniMap->GetNumRows()));
}

void BM_VisualizeAttachPaint1MiB(benchmark::State& state)
{
    AttachAndPaint(state, kMiB);
}
BENCHMARK(BM_VisualizeAttachPaint1MiB)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

void BM_VisualizeAttachPaint100GiB(benchmark::State& state)
{
    AttachAndPaint(state, 100 * kGiB);
}
BENCHMARK(BM_VisualizeAttachPaint100GiB)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_VisualizeAttachPaint100GiB/iterations:100/manual_time", 2.0,
                "BM_VisualizeAttachPaint1MiB/iterations:100/manual_time"})
