// The document window's byte and colour window: a screen of row requests costs the same at the end of a huge
// file as on a small one, and colouring a window does not grow with the number of ranges in the file.

#include "BenchBars.h"
#include "FormEdit.h"
#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RRangeList.h"
#include "RSettings.h"
#include "RTheme.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr int kRows = 64;
constexpr int kRowBytes = 16;

struct Documents
{
    Documents()
    {
        R_InitDataEngine();
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
    }

    // A document over a sparse file of size bytes.
    TFormEdit* Open(Rint64 size)
    {
        const QString name = dir.filePath(QStringLiteral("f%1.bin").arg(files.size()));
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::ftruncate(fd, size) != 0)
            return nullptr;
        ::close(fd);
        files.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        if (files.back()->Open(name, 0) != 0)
            return nullptr;
        documents.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = documents.back().get();
        document->SetFile(files.back().get());
        files.back()->AddView(document);
        return document;
    }

    QTemporaryDir dir;
    std::unique_ptr<RTheme> theme;
    std::vector<std::unique_ptr<RFile>> files;
    std::vector<std::unique_ptr<TFormEdit>> documents;
};

Documents& Shared()
{
    static Documents documents;
    return documents;
}

// One screen of rows at the end of the file, from a window marked stale as after an edit.
void ScreenAtEnd(benchmark::State& state, Rint64 size)
{
    TFormEdit* document = Shared().Open(size);
    if (!document) {
        state.SkipWithError("cannot make the file");
        return;
    }
    std::vector<uchar> bytes(kRowBytes);
    std::vector<RColor> fore(kRowBytes), back(kRowBytes);
    const Rint64 first = size - kRows * kRowBytes;
    for (auto _ : state) {
        document->SetDirty(true);
        for (int row = 0; row < kRows; ++row)
            document->EditorGetHexData(Ruint64(first + row * kRowBytes), kRowBytes, bytes.data(), fore.data(),
                                       back.data());
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_ScreenAtEnd1MiB(benchmark::State& state)
{
    ScreenAtEnd(state, kMiB);
}
BENCHMARK(BM_ScreenAtEnd1MiB)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_ScreenAtEnd16GiB(benchmark::State& state)
{
    ScreenAtEnd(state, Rint64(16) << 30);
}
BENCHMARK(BM_ScreenAtEnd16GiB)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Colours of a 2048-byte window in the middle of a file whose template and modified-byte lists hold the given
// numbers of ranges, spread over the whole file.
void ColorWindow(benchmark::State& state, int templateRanges, int modifiedRanges)
{
    const Rint64 size = 64 * kMiB;
    TFormEdit* document = Shared().Open(size);
    if (!document) {
        state.SkipWithError("cannot make the file");
        return;
    }
    RRangeList* templ = document->GetTemplateRanges(1);
    const Rint64 templateStep = size / templateRanges;
    for (int i = 0; i < templateRanges; ++i)
        templ->AddRange(i * templateStep, std::max<Rint64>(templateStep / 2, 1), RTextColor(0x10, 0x20));
    RRangeList* modified = document->GetFile()->GetModifiedRanges();
    const Rint64 modifiedStep = size / modifiedRanges;
    for (int i = 0; i < modifiedRanges; ++i)
        modified->AddRange(i * modifiedStep + 1, 1, RTextColor(0x30, 0x40));
    std::vector<uchar> bytes(2048, 0);
    std::vector<RTextColor> colors(2048);
    const Rint64 pos = size / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document->ApplyColors(pos, 2048, bytes.data(), colors.data()));
        benchmark::ClobberMemory();
    }
}

void BM_ColorsFewRanges(benchmark::State& state)
{
    ColorWindow(state, 1000, 100);
}
BENCHMARK(BM_ColorsFewRanges)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_ColorsManyRanges(benchmark::State& state)
{
    ColorWindow(state, 1000000, 100000);
}
BENCHMARK(BM_ColorsManyRanges)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS({"BM_ScreenAtEnd16GiB/min_time:0.500", 1.5, "BM_ScreenAtEnd1MiB/min_time:0.500"},
               {"BM_ColorsManyRanges/min_time:0.500", 2.0, "BM_ColorsFewRanges/min_time:0.500"})
