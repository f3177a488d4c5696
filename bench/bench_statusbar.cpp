#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConverterList.h"
#include "RDocumentFrameLink.h"
#include "RInterface.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

// 100,000 cursor moves on a hex document, each refreshing the Position and Value fields, against the same moves
// with the same texts set on two plain labels of a plain status bar. The fields may cost at most three times as
// much, and while a text's width stays inside the 16-pixel band the fields' widths must not change.
namespace {

constexpr int kMoves = 100000;
// Positions whose Position texts differ in width by less than the band.
constexpr Rint64 kFirst = 0x10000;
constexpr Rint64 kSpan = 0x10000;

struct Context
{
    Context()
    {
        // Whatever the window reads or writes stays in the benchmark's own folders.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = files.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        // Byte values of three decimal digits, so that the Value texts stay inside the band too.
        QByteArray bytes(int(kFirst + kSpan), '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(0xA0 + i % 0x50);
        const QString path = files.dir.filePath(QStringLiteral("status.bin"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) {
            out.close();
            file = files.Open(path);
        }
        document = file ? window->CreateEditWindow(file, true) : nullptr;
        if (document) {
            hex.fTextMode = 0;
            document->SetInterface(&hex, 1);
            document->ApplyInterface(0);
        }
        plainBar = new QStatusBar;
        plainPosition = new QLabel(plainBar);
        plainValue = new QLabel(plainBar);
        plainBar->addWidget(plainPosition);
        plainBar->addWidget(plainValue);
        // The plain labels get exactly the texts the fields show.
        for (int i = 0; i < kMoves && document; ++i) {
            document->SetCursor(Position(i), 0, 0, 0, 0);
            positionTexts.push_back(window->Status()->GetStatusLabel(RStatusBar::kStatusPosition)->text());
            valueTexts.push_back(window->Status()->GetStatusLabel(RStatusBar::kStatusValue)->text());
        }
    }

    static Rint64 Position(int i) { return kFirst + (Rint64(i) * 7919) % kSpan; }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
    RFile* file = nullptr;
    TFormEdit* document = nullptr;
    RInterface hex;
    QStatusBar* plainBar = nullptr;
    QLabel* plainPosition = nullptr;
    QLabel* plainValue = nullptr;
    std::vector<QString> positionTexts;
    std::vector<QString> valueTexts;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

void BM_StatusFieldsCursorMoves(benchmark::State& state)
{
    Context& c = Shared();
    if (!c.document) {
        state.SkipWithError("no document");
        return;
    }
    RStatusLabel* position = c.window->Status()->GetStatusLabel(RStatusBar::kStatusPosition);
    RStatusLabel* value = c.window->Status()->GetStatusLabel(RStatusBar::kStatusValue);
    int i = 0;
    int widthChanges = 0;
    int lastPosition = position->minimumWidth();
    int lastValue = value->minimumWidth();
    for (auto _ : state) {
        // The document reports the move to the window, which refreshes both fields.
        c.document->SetCursor(Context::Position(i), 0, 0, 0, 0);
        if (position->minimumWidth() != lastPosition || value->minimumWidth() != lastValue) {
            ++widthChanges;
            lastPosition = position->minimumWidth();
            lastValue = value->minimumWidth();
        }
        i = (i + 1) % kMoves;
    }
    state.counters["widthChanges"] = widthChanges;
    if (widthChanges != 0)
        state.SkipWithError("a field's width changed inside the band");
}
BENCHMARK(BM_StatusFieldsCursorMoves)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

void BM_PlainLabelsCursorMoves(benchmark::State& state)
{
    Context& c = Shared();
    if (!c.document) {
        state.SkipWithError("no document");
        return;
    }
    // The same moves with the fields left alone: the document reports to no window.
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    R_SetDocumentFrameLink(nullptr);
    int i = 0;
    for (auto _ : state) {
        c.document->SetCursor(Context::Position(i), 0, 0, 0, 0);
        c.plainPosition->setText(c.positionTexts[size_t(i)]);
        c.plainValue->setText(c.valueTexts[size_t(i)]);
        i = (i + 1) % kMoves;
    }
    R_SetDocumentFrameLink(link);
}
BENCHMARK(BM_PlainLabelsCursorMoves)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

} // namespace

ZYQ_BENCH_GUI()

ZYQ_BENCH_BARS({"BM_StatusFieldsCursorMoves/iterations:100000", 3.0, "BM_PlainLabelsCursorMoves/iterations:100000"})
