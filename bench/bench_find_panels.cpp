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
#include "RPaintBox.h"
#include "RResultRelays.h"

#include <QDir>
#include <QDockWidget>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdio>

// The Find Results panel over a document with 1,000 and with 1,000,000 hits (one per line): once the rows are
// built, a refresh with one painted screen, a jump that follows the document's cursor and the strip's paint each
// cost at most twice as much with the large list; values are read only for the rows painted.

namespace {

int gMisses = 0;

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

    // The document of that many lines, each with one hit, active and shown in the panel.
    TFormEdit* Document(int hits)
    {
        TFormEdit*& document = hits > 1000 ? large : small;
        if (document) {
            window->SelectFile(document, 1);
            return document;
        }
        const QString path = files.dir.filePath(QStringLiteral("lines%1.txt").arg(hits));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray("find me\n").repeated(hits)) != qint64(hits) * 8)
            return nullptr;
        out.close();
        if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                 0, -1, &document) < 0 ||
            !document)
            return nullptr;
        window->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Text"), 0, 0);
        RFindRanges* ranges = document->CreateFindRanges();
        ranges->AddFindRecord(0, path, QString(), Rint64(hits) * 8, 1, QString(), 1, 0, 0, 0);
        for (int i = 0; i < hits; ++i)
            ranges->AddRange(Rint64(i) * 8, 4, RTextColor(-1, -1));
        ranges->BuildFindViews();
        FormOutputFind->Refresh();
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

// How many hits of the document hold a value read from the file.
int ReadValues(TFormEdit* document)
{
    RFindRecord* record = document->GetFindRanges()->GetRecord(0);
    RRangeList::Locker lock(record->fHits);
    int count = 0;
    for (int i = 0; i < record->fHits.GetCount(); ++i)
        count += record->fHits.GetText(i) != nullptr;
    return count;
}

void BM_RefreshAndPaint(benchmark::State& state)
{
    TFormEdit* document = Shared().Document(int(state.range(0)));
    if (!document) {
        state.SkipWithError("no document");
        return;
    }
    RTableView* grid = FormOutputFind->GridFind;
    for (auto _ : state) {
        FormOutputFind->Refresh();
        grid->viewport()->repaint();
    }
    const int read = ReadValues(document);
    const int shown = grid->viewport()->height() / std::max(grid->rowHeight(0), 1) + 2;
    if (read > shown) {
        ++gMisses;
        std::printf("READ %d values for %d painted rows MISSED\n", read, shown);
    }
}
BENCHMARK(BM_RefreshAndPaint)->Arg(1000)->Arg(1000000)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_FollowCursor(benchmark::State& state)
{
    TFormEdit* document = Shared().Document(int(state.range(0)));
    if (!document) {
        state.SkipWithError("no document");
        return;
    }
    RTableView* grid = FormOutputFind->GridFind;
    int i = 0;
    for (auto _ : state) {
        // 100 hits spread over the first thousand lines, the same in both documents.
        FormOutputFind->UpdateFindPosition(Rint64((i * 7) % 1000) * 8 + 1);
        grid->viewport()->repaint();
        ++i;
    }
}
BENCHMARK(BM_FollowCursor)->Arg(1000)->Arg(1000000)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_StripPaint(benchmark::State& state)
{
    TFormEdit* document = Shared().Document(int(state.range(0)));
    if (!document) {
        state.SkipWithError("no document");
        return;
    }
    RPaintBox* strip = FormOutputFind->PaintBoxFind;
    QPixmap target(33, 400);
    for (auto _ : state) {
        QPainter painter(&target);
        TFormOutputFind::PaintFindRanges(strip, &painter, 1, 1, document->GetFindRanges());
    }
}
BENCHMARK(BM_StripPaint)->Arg(1000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

int ZyqBenchMisses()
{
    return gMisses;
}

ZYQ_BENCH_BARS({"BM_RefreshAndPaint/1000000/iterations:50", 2.0, "BM_RefreshAndPaint/1000/iterations:50"},
               {"BM_FollowCursor/1000000/iterations:100", 2.0, "BM_FollowCursor/1000/iterations:100"},
               {"BM_StripPaint/1000000/iterations:200", 2.0, "BM_StripPaint/1000/iterations:200"})
