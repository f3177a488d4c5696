// Page rendering: the page that holds the last byte of a huge file costs what page 1 of a small one does (pages are
// placed by rows, never by reading the rows before them), and in a long word-wrapped text the next page of a run
// costs what the first does (it moves from the page before). Printing to a PDF file: 1 MiB in hex costs at most
// twice what a plain Qt program drawing the same rows through QPrinter does, and the first ten pages of a 1 GiB
// file end within 10 s holding less than 100 MB more than before (the job reads past the block cache).

#include "BenchBars.h"
#include "BenchMemory.h"
#include "FormEdit.h"
#include "FormPageSetup.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTheme.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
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

// A printer into a PDF file of the folder, as the print dialog leaves it when no printer is installed.
void PdfPrinter(QPrinter& printer, const QString& name)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setOutputFileName(name);
}

// 1 MiB whose every byte differs from its neighbours, made once.
TFormEdit* Hex1MiB()
{
    static TFormEdit* document = [] {
        QByteArray bytes(int(kMiB), '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 251);
        return Shared().Open(0, bytes);
    }();
    return document;
}

int gMisses = 0;

// The whole of 1 MiB in hex, through the job into a PDF file.
void BM_HexToPdf1MiB(benchmark::State& state)
{
    PrintDocuments& shared = Shared();
    TFormEdit* document = Hex1MiB();
    gEdit = document;
    if (!gEdit) {
        state.SkipWithError("cannot make the file");
        return;
    }
    TFormPageSetup::AllocatePrinter();
    PdfPrinter(*TFormPageSetup::fPrinter, shared.dir.filePath(QStringLiteral("job.pdf")));
    int pages = 0;
    for (auto _ : state)
        pages = shared.setup->PrintJob(TFormPageSetup::fPrinter, -1, -1, 0, gEdit->GetDataSize());
    state.counters["pages"] = pages;
    if (pages <= 0)
        state.SkipWithError("nothing printed");
}
BENCHMARK(BM_HexToPdf1MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

// The yardstick of the one above: a plain program drawing the same rows (address, bytes, characters) as one text
// each, with the same font on the same pages, and the same header and footer texts.
void BM_PlainRowsToPdf1MiB(benchmark::State& state)
{
    PrintDocuments& shared = Shared();
    TFormEdit* document = Hex1MiB();
    if (!document) {
        state.SkipWithError("cannot make the file");
        return;
    }
    RFile* file = document->GetFile();
    QByteArray bytes(int(kMiB), '\0');
    file->ReadBytes(0, kMiB, reinterpret_cast<unsigned char*>(bytes.data()), 1);
    const int width = TFormPageSetup::fWidth;
    // The job's body and font on the job's sheet.
    gEdit = document;
    TFormPageSetup::AllocatePrinter();
    PdfPrinter(*TFormPageSetup::fPrinter, shared.dir.filePath(QStringLiteral("job.pdf")));
    QRect body, header, footer;
    shared.setup->RenderPageBegin();
    const QFont font = shared.setup->PrintFont();
    shared.setup->CalculateRects(body, header, footer);
    shared.setup->RenderPageEnd();
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::ScreenResolution);
        PdfPrinter(printer, shared.dir.filePath(QStringLiteral("plain.pdf")));
        QPainter painter(&printer);
        painter.setFont(font);
        const QFontMetrics metrics(painter.font(), painter.device());
        const int rows = std::max(1, (body.bottom() - body.top()) / metrics.height());
        const int total = int((kMiB + width - 1) / width);
        pages = (total + rows - 1) / rows;
        static const char digits[] = "0123456789ABCDEF";
        QString row;
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                printer.newPage();
            painter.drawText(body.left(), body.top() - metrics.height(), file->GetName());
            painter.drawText(body.left(), body.bottom() + metrics.height(),
                             QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
            for (int r = 0; r < rows && page * rows + r < total; ++r) {
                const int at = (page * rows + r) * width;
                row = QStringLiteral("%1h: ").arg(at, 8, 16, QLatin1Char('0')).toUpper();
                for (int i = 0; i < width && at + i < bytes.size(); ++i) {
                    const auto b = uchar(bytes[at + i]);
                    row += QLatin1Char(digits[b >> 4]);
                    row += QLatin1Char(digits[b & 15]);
                    row += QLatin1Char(' ');
                }
                row += QLatin1Char(' ');
                for (int i = 0; i < width && at + i < bytes.size(); ++i) {
                    const auto b = uchar(bytes[at + i]);
                    row += b >= 32 && b < 127 ? QLatin1Char(char(b)) : QLatin1Char('.');
                }
                painter.drawText(body.left(), body.top() + (r + 1) * metrics.height(), row);
            }
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PlainRowsToPdf1MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first ten pages of a 1 GiB file into a PDF file: the job's peak above what the program held before it, and
// what entered the block cache.
void BM_First10PagesOf1GiB(benchmark::State& state)
{
    PrintDocuments& shared = Shared();
    static TFormEdit* document = shared.Open(Rint64(1) << 30);
    gEdit = document;
    if (!gEdit) {
        state.SkipWithError("cannot make the file");
        return;
    }
    TFormPageSetup::AllocatePrinter();
    PdfPrinter(*TFormPageSetup::fPrinter, shared.dir.filePath(QStringLiteral("first10.pdf")));
    constexpr Rint64 kPeakLimit = Rint64(100) << 20;
    Rint64 peak = 0;
    Rint64 entered = 0;
    int sent = 0;
    for (auto _ : state) {
        PeakResident resident;
        resident.Reset();
        const Rint64 cached = gCache->GetBytesInMemory();
        sent = shared.setup->PrintJob(TFormPageSetup::fPrinter, 0, 9, 0, gEdit->GetDataSize());
        peak = std::max(peak, resident.Above());
        entered = std::max(entered, gCache->GetBytesInMemory() - cached);
    }
    // The first job over a document may read one block through the cache once (the first repetition did).
    constexpr Rint64 kOneBlock = 0x4000;
    const bool ok = sent == 10 && peak >= 0 && peak < kPeakLimit && entered <= kOneBlock;
    std::printf("First 10 pages of 1 GiB: %d pages, peak %.1f MB above the start (bar %.0f MB), %lld bytes into the "
                "block cache (bar one block) %s\n",
                sent, peak / 1e6, kPeakLimit / 1e6, static_cast<long long>(entered), ok ? "ok" : "MISSED");
    gMisses += ok ? 0 : 1;
    state.counters["peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_First10PagesOf1GiB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

int ZyqBenchMisses()
{
    return gMisses;
}

ZYQ_BENCH_BARS({"BM_LastPageOf64GiB/min_time:0.500", 2.0, "BM_FirstPageOf1MiB/min_time:0.500"},
               {"BM_WrappedNextPage/min_time:0.500", 2.0, "BM_WrappedFirstPage/min_time:0.500"},
               {"BM_HexToPdf1MiB/iterations:1", 2.0, "BM_PlainRowsToPdf1MiB/iterations:1"},
               ZYQ_BAR_TIME("BM_First10PagesOf1GiB/iterations:1", 10e9))
