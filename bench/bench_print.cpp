// Page rendering: the page that holds the last byte of a huge file costs what page 1 of a small one does (pages are
// placed by rows, never by reading the rows before them), and in a long word-wrapped text the next page of a run
// costs what the first does (it moves from the page before).

#include "BenchBars.h"
#include "FormEdit.h"
#include "FormPageSetup.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTheme.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;

struct PrintDocuments
{
    PrintDocuments()
    {
        R_InitDataEngine();
        if (!gProgressMain)
            RProgress::CreateProgress();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
        TFormPageSetup::InitializeOptions();
        setup = std::make_unique<TFormPageSetup>();
        setup->GetPrinterParameters();
        image = std::make_unique<QImage>(setup->fFullRect.size(), QImage::Format_RGB32);
    }

    // A document over a sparse file of size bytes, or over the given text.
    TFormEdit* Open(Rint64 size, const QByteArray& text = QByteArray(), int textMode = 0)
    {
        const QString name = dir.filePath(QStringLiteral("f%1.bin").arg(files.size()));
        if (text.isEmpty()) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::ftruncate(fd, size) != 0)
                return nullptr;
            ::close(fd);
        } else {
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                return nullptr;
        }
        files.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (files.back()->Open(name, 0) != 0)
            return nullptr;
        documents.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = documents.back().get();
        document->resize(800, 600);
        document->SetFile(files.back().get());
        files.back()->AddView(document);
        document->Initialize();
        if (textMode)
            document->GetCurrentEditor()->SetTextMode(1);
        return document;
    }

    QTemporaryDir dir;
    std::unique_ptr<RTheme> theme;
    std::unique_ptr<TFormPageSetup> setup;
    std::unique_ptr<QImage> image;
    std::vector<std::unique_ptr<RFile>> files;
    std::vector<std::unique_ptr<TFormEdit>> documents;
};

PrintDocuments& Shared()
{
    // Lives to the end: its dialog and documents must not be destroyed after the application object.
    static PrintDocuments* documents = new PrintDocuments;
    return *documents;
}

// Counting, then drawing, the page that holds the given byte, in a fresh run each time.
void PageOf(benchmark::State& state, Rint64 size, bool last)
{
    PrintDocuments& shared = Shared();
    gEdit = shared.Open(size);
    if (!gEdit) {
        state.SkipWithError("cannot make the file");
        return;
    }
    QPainter painter(shared.image.get());
    for (auto _ : state) {
        shared.setup->RenderPageBegin();
        const int pages = shared.setup->RenderPage(&painter, 0, -1, -1, 1);
        benchmark::DoNotOptimize(shared.setup->RenderPage(&painter, last ? pages - 1 : 0, -1, -1, 0));
        shared.setup->RenderPageEnd();
    }
}

void BM_FirstPageOf1MiB(benchmark::State& state)
{
    PageOf(state, kMiB, false);
}
BENCHMARK(BM_FirstPageOf1MiB)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_LastPageOf64GiB(benchmark::State& state)
{
    PageOf(state, Rint64(64) << 30, true);
}
BENCHMARK(BM_LastPageOf64GiB)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A 20 MB word-wrapped text, laid out once: page 1 of a run, or page k + 1 after page k of the same run.
void WrappedPage(benchmark::State& state, bool next)
{
    PrintDocuments& shared = Shared();
    static TFormEdit* text = nullptr;
    if (!text) {
        QByteArray bytes;
        const QByteArray line(300, 'w');
        while (bytes.size() < 20 * 1000 * 1000)
            bytes += line + "\n";
        text = shared.Open(0, bytes, 1);
        if (text)
            text->SetWordWrap(1);
    }
    gEdit = text;
    if (!gEdit) {
        state.SkipWithError("cannot make the file");
        return;
    }
    QPainter painter(shared.image.get());
    shared.setup->RenderPageBegin();
    const int pages = shared.setup->RenderPage(&painter, 0, -1, -1, 1);
    int page = pages / 2;
    shared.setup->RenderPage(&painter, page, -1, -1, 0);
    for (auto _ : state) {
        if (next) {
            page = page + 1 < pages ? page + 1 : pages / 2;
            benchmark::DoNotOptimize(shared.setup->RenderPage(&painter, page, -1, -1, 0));
        } else {
            shared.setup->fLastPage = -1;
            benchmark::DoNotOptimize(shared.setup->RenderPage(&painter, 0, -1, -1, 0));
        }
    }
    shared.setup->RenderPageEnd();
}

void BM_WrappedFirstPage(benchmark::State& state)
{
    WrappedPage(state, false);
}
BENCHMARK(BM_WrappedFirstPage)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_WrappedNextPage(benchmark::State& state)
{
    WrappedPage(state, true);
}
BENCHMARK(BM_WrappedNextPage)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS({"BM_LastPageOf64GiB/min_time:0.500", 2.0, "BM_FirstPageOf1MiB/min_time:0.500"},
               {"BM_WrappedNextPage/min_time:0.500", 2.0, "BM_WrappedFirstPage/min_time:0.500"})
