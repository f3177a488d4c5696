#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "FormEdit.h"
#include "NullMainWindowLink.h"
#include "RApplication.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RList.h"
#include "RSymbolTable.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxMap.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThreadHighlight.h"
#include "RThreadParse.h"
#include "RThreadSymbols.h"
// The tests' main window that answers every document call with nothing.
#include "../tests/document/QuietFrame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QReadLocker>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <shared_mutex>
#include <vector>

// Folds and match highlighting, each figure the best of the program's rounds (three by default):
// (1) the highlight thread's pass for a one-word selection and three expression rules on the screen of a 1 GiB log
//     against the same on a 1 MiB log, less the time the two threads waited for a processor other processes held:
//     only the screen is searched, so at most 2x;
// (2) the fold rescan after one typed character in a 3,000,000-byte C piece against a full scan of that piece: only
//     the changed span is scanned again, at most 0.25x;
// (3) the main thread's longest gap (one turn of its loop, less the time it waited for a processor other processes
//     held) while the highlight thread works on each Page Down through the 1 GiB log: under 16 ms.

ZYQ_BENCH_GUI()

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kGiB = Rint64(1) << 30;
constexpr int kRounds = 3;

int gMisses = 0;

// Each figure is the best of every round the program runs; the bars are checked once, at the end.
struct Figure
{
    const char* what;
    double bar;
    const char* unit;
    double best = 1e18;
};
Figure gFigures[] = {{"(1) 1 GiB against 1 MiB", 2.0, "x"},
                     {"(2) rescan against full scan", 0.25, "x"},
                     {"(3) longest main-thread gap", 16.0, " ms"}};

void Report(const char* what, double figure, double, const char*)
{
    for (Figure& f : gFigures)
        if (std::strcmp(f.what, what) == 0)
            f.best = std::min(f.best, figure);
}

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Log lines with numbers, repeated to the size.
bool WriteLog(const QString& path, Rint64 size)
{
    QByteArray chunk;
    for (int i = 0; chunk.size() < 4 * kMiB; ++i)
        chunk += "2026-12-28 10:" + QByteArray::number(10 + i % 50) + " worker " + QByteArray::number(i % 97) +
                 " ERROR request " + QByteArray::number(i) + " took " + QByteArray::number(i % 1000) + " ms\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (Rint64 at = 0; at < size; at += chunk.size()) {
        const qsizetype n = qsizetype(std::min<Rint64>(chunk.size(), size - at));
        if (file.write(chunk.constData(), n) != n)
            return false;
    }
    return true;
}

bool WriteC(const QString& path, Rint64 size)
{
    static const QByteArray unit = "static int f(int a, const char* s) {\n  if (a > 1) {\n    return a + 1;\n  }\n"
                                   "  while (a) {\n    a--;\n  }\n  return s[0] == 'x' ? 2 : 3;\n}\n";
    QByteArray text;
    while (text.size() < size)
        text += unit;
    text.truncate(int(size));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

struct Context
{
    Context()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = files.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        R_InstallThemeLookups();
        gTheme = &theme;
        config.MakeSettings();
        gConfig = &config;
        R_SetDocumentFrameLink(&frame);
        R_SetMainWindowLink(&window);
        R_InstallHighlightThread();
        R_SyntaxList().Register(config);
        RApplication::SetApplicationFilePathForTest(QStringLiteral(ZYQ_PROGRAM_DIR "/ZyqEditor"));
        config.CreateDefaults();
        const QString syntaxDir = files.dir.filePath(QStringLiteral("syntax"));
        QDir().mkpath(syntaxDir);
        config.SetSyntaxDir(syntaxDir);
        for (RSyntax* s : R_SyntaxList().Items())
            if (s->fDLLFile.endsWith(QStringLiteral("/libtree-sitter-cpp.so")))
                c = s;
        if (c && QFile::copy(QStringLiteral(ZYQ_SYNTAX_RESOURCES "/cpp.syntaxzyq"),
                             syntaxDir + QStringLiteral("/cpp.syntaxzyq"))) {
            c->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/cpp.syntaxzyq");
            if (c->CreateMaps() != 0 || !c->fFoldMap)
                c = nullptr;
        } else {
            c = nullptr;
        }
        big = files.dir.filePath(QStringLiteral("big.log"));
        small = files.dir.filePath(QStringLiteral("small.log"));
        piece = files.dir.filePath(QStringLiteral("piece.c"));
        ready = WriteLog(big, kGiB) && WriteLog(small, kMiB) && WriteC(piece, 3000000);
    }

    TFormEdit* Open(const QString& path)
    {
        RFile* file = files.Open(path);
        if (!file)
            return nullptr;
        profiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = profiles.back().get();
        profile->fID = 2;
        profile->fTextMode = 1;
        profile->fCharSetID = 1;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        font.setStyleHint(QFont::Monospace);
        profile->fFont = font;
        documents.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = documents.back().get();
        document->resize(900, 700);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        document->show();
        return document;
    }

    // The documents go before the application does.
    void CloseAll()
    {
        R_ThreadHighlight()->WaitIdle();
        for (auto& document : documents)
            document->GetFile()->RemoveView(document.get());
        documents.clear();
    }

    BenchFiles files;
    RTheme theme;
    RConfig config;
    QuietFrame frame;
    NullMainWindowLink window;
    std::vector<std::unique_ptr<RInterface>> profiles;
    std::vector<std::unique_ptr<TFormEdit>> documents;
    RSyntax* c = nullptr;
    QString big, small, piece;
    bool ready = false;
};

Context& Shared()
{
    static Context* context = new Context;
    return *context;
}

// A selected word and three rules on an editor of the log, the view in the middle of the file.
REditZyq* Prepare(TFormEdit* document)
{
    REditZyq* editor = document->GetCurrentEditor();
    RList rules;
    std::vector<std::unique_ptr<RHighlight>> owned;
    for (const char* pattern : {"[0-9]+", "ERROR", "worker [0-9]+"}) {
        owned.push_back(std::make_unique<RHighlight>());
        owned.back()->SetMethod(RHighlight::kMethodExpression);
        owned.back()->AddRecord(QString::fromLatin1(pattern), RTextColor(gColorNone, gColorNone));
        rules.Add(owned.back().get());
    }
    editor->SetRegExHighlighters(&rules);
    editor->SetAutoHighlight(1);
    editor->SetAutoHighlightBackColor(0x80FF80);
    const Rint64 middle = document->GetFile()->GetSize() / 2;
    document->SetCursor(middle, 0, -1, REditZyq::kScrollCentredAtOnce, -1);
    Rint64 start = 0, length = 0;
    editor->ScanTextLineForWord(editor->GetCursorPos(), start, length, 1);
    editor->SetSelection(start, std::max<Rint64>(length, 1), 0, -1);
    editor->PublishVisibleRange();
    return editor;
}

// What the highlight thread had waited for a processor when it finished its last rule's search. The thread is
// started anew for each pass, so the count is the pass's.
std::atomic<int64_t> gWorkerWaited{0};
constexpr int kRules = 3; // the rules Prepare sets

// One pass of the thread over the editor's published screen. The pass hands over from this thread to the highlight
// thread and back, one after the other: the time either of them meanwhile waited for a processor that other
// processes held is the machine's, not the pass's.
double Pass(REditZyq* editor)
{
    RThreadHighlight* thread = R_ThreadHighlight();
    thread->WaitIdle();
    thread->SetAfterSearchHook([](REditZyq*, int rule) {
        if (rule == kRules - 1)
            gWorkerWaited = RunQueueWait().Nanos();
    });
    gWorkerWaited = 0;
    BusySeconds timer;
    thread->StartHighlighting(editor);
    thread->WaitIdle();
    return timer.Elapsed() - double(gWorkerWaited.load()) * 1e-9;
}

void FigureScreenPass()
{
    TFormEdit* big = Shared().Open(Shared().big);
    TFormEdit* small = Shared().Open(Shared().small);
    if (!big || !small) {
        ++gMisses;
        return;
    }
    // The same screen on both: while the big log's lines are still counted, its middle shows as long rows cut from
    // the bytes not yet counted, a hundred times the bytes of a screen of its lines.
    for (TFormEdit* document : {big, small})
        if (RLinefeeds* lines = document->GetLinefeeds())
            lines->WaitForScan();
    REditZyq* bigEditor = Prepare(big);
    REditZyq* smallEditor = Prepare(small);
    double bigTime = 1e9, smallTime = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        bigTime = std::min(bigTime, Pass(bigEditor));
        smallTime = std::min(smallTime, Pass(smallEditor));
    }
    R_ThreadHighlight()->SetAfterSearchHook(nullptr);
    // A pass that marked nothing measured nothing.
    for (REditZyq* editor : {bigEditor, smallEditor}) {
        QMutexLocker lock(&editor->GetRegExLock());
        const auto& rules = editor->GetRegExHighlighters();
        if (rules.empty() || !rules[0]->fRanges || rules[0]->fRanges->IsEmpty()) {
            std::printf("the pass marked no numbers\n");
            ++gMisses;
        }
    }
    std::printf("highlight pass on the screen: 1 GiB log %.4f s, 1 MiB log %.4f s\n", bigTime, smallTime);
    Report("(1) 1 GiB against 1 MiB", bigTime / smallTime, 2.0, "x");

    // (3) Page Down through the big log while the thread highlights each new screen, best of three rounds; the
    // same without the thread for comparison (what painting alone costs on this machine).
    const auto pageDowns = [&] {
        double longest = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            double roundLongest = 0;
            // A gap is one turn of the loop: the page's scroll and paint, then the events that came meanwhile
            // (among them the thread's repaints). The time the main thread waited meanwhile for a processor that
            // other processes held is the machine's, not the program's.
            BusySeconds timer;
            for (int page = 0; page < 100; ++page) {
                timer.Restart();
                bigEditor->ScrollY(40, 0, 0, 0, 1);
                bigEditor->repaint();
                roundLongest = std::max(roundLongest, timer.Elapsed());
                timer.Restart();
                QCoreApplication::processEvents();
                roundLongest = std::max(roundLongest, timer.Elapsed());
            }
            longest = std::min(longest, roundLongest);
        }
        return longest;
    };
    const double longest = pageDowns();
    R_SetHighlightWorker(nullptr);
    const double alone = pageDowns();
    R_SetHighlightWorker(R_ThreadHighlight());
    Shared().CloseAll();
    std::printf("Page Down: longest main-thread gap %.4f s while highlighting, %.4f s without the thread\n", longest,
                alone);
    Report("(3) longest main-thread gap", longest * 1000, 16.0, " ms");
}

// A fresh table scanned over the whole piece, or over the span a typed character changed.
double Scan(RSymbolTable& table, RSyntaxTree& tree, Rint64 start, Rint64 end)
{
    std::shared_lock lock(*Shared().c->fLock);
    QElapsedTimer timer;
    timer.start();
    table.InvalidateRange(start, end);
    table.ScanForSymbols(&tree, Shared().c->fFoldMap.get());
    return Seconds(timer);
}

void FigureFoldRescan()
{
    if (!Shared().c) {
        ++gMisses;
        return;
    }
    Shared().config.fSyntaxBlockSize = 3;
    double typed = 1e9, full = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        RFile* file = Shared().files.Open(Shared().piece);
        if (!file) {
            ++gMisses;
            return;
        }
        RSyntaxTree tree;
        tree.SetSyntax(Shared().c);
        tree.SetFile(file);
        tree.ParseBytes(0, file->GetSize());
        gThreadParse->WaitIdle();
        RSymbolTable table(nullptr);
        full = std::min(full, Scan(table, tree, 0, file->GetSize()));
        // One character typed into an identifier in the middle: the parse reports that token changed.
        const Rint64 at = file->GetSize() / 2;
        const unsigned char x = 'x';
        file->InsertBytes(at, 1, &x, 0, 1);
        tree.UpdateRanges(2, at, 1, 0);
        table.UpdateRanges(2, at, 1);
        tree.ParseBytes(at, 1);
        gThreadParse->WaitIdle();
        typed = std::min(typed, Scan(table, tree, at - 8, at + 8));
    }
    std::printf("fold scan: after one typed character %.5f s, whole piece %.5f s\n", typed, full);
    Report("(2) rescan against full scan", typed / full, 0.25, "x");
}

void BM_Highlight(benchmark::State& state)
{
    if (!Shared().ready) {
        state.SkipWithError("the files could not be written");
        return;
    }
    for (auto _ : state) {
        FigureScreenPass();
        FigureFoldRescan();
    }
}
BENCHMARK(BM_Highlight)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int ZyqBenchMisses()
{
    for (const Figure& f : gFigures) {
        const bool ok = f.best < f.bar;
        std::printf("%s: %.3f%s (bar %.3f%s) %s\n", f.what, f.best, f.unit, f.bar, f.unit, ok ? "ok" : "MISSED");
        gMisses += ok ? 0 : 1;
    }
    return gMisses;
}

// Its bars are the comparisons above, counted as misses.
const BenchBar* ZyqBenchBars(int* count)
{
    *count = 0;
    return nullptr;
}
