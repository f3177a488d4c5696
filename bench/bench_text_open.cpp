#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchMemory.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RInstallEngines.h"
#include "RSyntaxCache.h"
#include "RSyntaxList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

// Opening big text files in the main window as a user does (syntax by name, word wrap as the file asks), each
// figure the best of the program's rounds:
// (1) a 5.5 MB JSON file of one line: its last full paint within 2 s of the open, the process's CPU idle within
//     3 s, the process resident under 300 MB;
// (2) a 100 MB C file and a 100 MB one-line JSON file: the first coloured paint at most 0.5 s after a 1 MB file's
//     of the same kind, no main-thread gap over 100 ms (the open call included), resident growth under 64 MB plus
//     the syntax cache's limit.

ZYQ_BENCH_GUI()

namespace {

constexpr Rint64 kMB = 1000 * 1000;
constexpr double kWaitLimit = 20.0; // seconds until a pass gives up waiting for the idle process
constexpr double kTick = 0.005;     // the loop's timer: a gap is the time between its ticks beyond this

int gMisses = 0;

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Repeats unit to size bytes, written in pieces; the last bytes close what the unit opened.
bool WriteRepeated(const QString& path, const QByteArray& head, const QByteArray& unit, const QByteArray& tail,
                   Rint64 size)
{
    QByteArray chunk;
    while (chunk.size() < 4 * kMB)
        chunk += unit;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
        return false;
    Rint64 at = head.size();
    const Rint64 body = size - tail.size();
    while (at < body) {
        const qsizetype n = qsizetype(std::min<Rint64>(chunk.size(), body - at));
        if (file.write(chunk.constData(), n) != n)
            return false;
        at += n;
    }
    return file.write(tail) == tail.size();
}

bool WriteC(const QString& path, Rint64 size)
{
    static const QByteArray unit = "static int f(int a, const char* s) {\n  if (a > 1)\n    return a + 1;\n"
                                   "  /* a comment */\n  return s[0] == 'x' ? 2 : printf(\"%d\\n\", a);\n}\n";
    return WriteRepeated(path, QByteArray(), unit, QByteArray("\n"), size);
}

// One array of records without a linefeed anywhere, as minified JSON comes.
bool WriteJson(const QString& path, Rint64 size)
{
    static const QByteArray unit = "{\"id\":12345,\"name\":\"item name\",\"tags\":[\"a\",\"b\"],\"value\":3.25,"
                                   "\"ok\":true,\"next\":null},";
    return WriteRepeated(path, QByteArray("["), unit, QByteArray("{}]"), size);
}

struct Case
{
    const char* name;
    bool json;
    Rint64 size;
};
// The one-line file first: its resident size is the program's after opening only it.
const Case kCases[] = {
    {"line.json", true, 5500 * 1000}, {"small.c", false, 1 * kMB},   {"big.c", false, 100 * kMB},
    {"small.json", true, 1 * kMB},    {"big.json", true, 100 * kMB},
};
constexpr size_t kCaseCount = sizeof kCases / sizeof kCases[0];

struct Figures
{
    double open = 0;        // the open call
    double firstPaint = -1; // end of the first full paint
    double coloured = -1;   // end of the first full paint with syntax colours on the screen
    double lastPaint = -1;  // end of the last full paint before the process went idle
    double idle = -1;       // start of the first quiet window of the process
    double longestGap = 0;  // the open call or the longest turn of the loop
    double cpu = 0;         // CPU seconds of the process until idle
    Rint64 resident = 0;    // the process's resident size when idle
    Rint64 growth = 0;      // growth of the resident size over the pass
};

// Watches the editor's paints: a full paint is one over most of its area (the caret's blink paints a sliver).
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TFormEdit* document) : fDocument(document) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRect area = static_cast<QPaintEvent*>(event)->rect();
            if (area.width() * area.height() * 2 >= widget->width() * widget->height()) {
                fPending = true;
                fPendingColoured = ScreenColoured();
            }
        }
        return false;
    }

    // After a turn of the loop: the paint seen in it ended by now.
    void Settle(double now)
    {
        if (!fPending)
            return;
        fPending = false;
        if (fFirst < 0)
            fFirst = now;
        if (fPendingColoured && fColoured < 0)
            fColoured = now;
        fLast = now;
    }

    double fFirst = -1, fColoured = -1, fLast = -1;

private:
    // Whether the bytes on the screen carry syntax colours now, as the paint about to run will ask. The first
    // bytes of the screen tell: a piece of the file is coloured whole or not at all. The probe runs in the paint's
    // turn of the loop, so its own colouring counts in the gaps and the CPU time; a few kilobytes keep it out of
    // the figures (the visible range of a one-line file is many rows of cut line).
    bool ScreenColoured() const
    {
        REditZyq* editor = fDocument->GetCurrentEditor();
        Rint64 start = 0, size = 0;
        editor->CalculateVisibleRange(start, size);
        size = std::min<Rint64>(size, 4 * 1024);
        if (size <= 0)
            return false;
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        std::vector<RTextColor> colours(static_cast<size_t>(size));
        if (fDocument->GetFile()->ReadBytes(start, size, bytes.data(), 1) != size)
            return false;
        fDocument->ApplyColors(start, size, bytes.data(), colours.data());
        return std::any_of(colours.begin(), colours.end(),
                           [](const RTextColor& colour) { return colour.fore != gColorNone; });
    }

    TFormEdit* fDocument;
    bool fPending = false;
    bool fPendingColoured = false;
};

struct Context
{
    Context()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = files.dir.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            qputenv(variable, QFile::encodeName(path));
        }
        RApplication::SetApplicationFilePathForTest(QStringLiteral(ZYQ_PROGRAM_DIR "/ZyqEditor"));
        TFormZyqEd::CreateConfig();
        R_InstallEngines();
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        window->ReadStartupInfo();
        // A first start: the program's defaults, its syntaxes among them.
        if (R_SyntaxList().Items().empty())
            gConfig->CreateDefaults();
        const QString syntaxDir = files.dir.filePath(QStringLiteral("syntax"));
        QDir().mkpath(syntaxDir);
        for (const char* name : {"cpp.syntaxzyq", "json.syntaxzyq"})
            QFile::copy(QStringLiteral(ZYQ_SYNTAX_RESOURCES "/") + QLatin1String(name),
                        syntaxDir + QLatin1Char('/') + QLatin1String(name));
        gConfig->SetSyntaxDir(syntaxDir);
        frame->resize(1000, 700);
        frame->show();
        ready = true;
        for (const Case& c : kCases)
            ready = ready && (c.json ? WriteJson(Path(c), c.size) : WriteC(Path(c), c.size));
    }

    QString Path(const Case& c) const { return files.dir.filePath(QLatin1String(c.name)); }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
    bool ready = false;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

// Opens the file as the only document and runs the loop until the process has been quiet for a while.
Figures Pass(const Case& c)
{
    Context& context = Shared();
    context.window->MainSaveClose()->CloseAll(0);
    QCoreApplication::processEvents();
    Figures figures;
    const Rint64 before = ResidentBytes();
    QElapsedTimer clock;
    clock.start();
    TFormEdit* document = nullptr;
    if (context.window->MainDocumentOpen()->OpenFile(true, context.Path(c), nullptr, false, 0, false, false, nullptr,
                                                     -1, -1, -1, -1, 0, -1, &document) < 0 ||
        !document) {
        std::printf("%s: the open failed\n", c.name);
        ++gMisses;
        return figures;
    }
    figures.open = Seconds(clock);
    std::printf("%s: text %d, syntax %d (%d, on %d, %d known), word wrap %d\n", c.name, document->IsTextMode() ? 1 : 0,
                document->GetSyntaxTree() ? 1 : 0, document->GetSyntaxID(), gConfig->fSyntaxHighlighting,
                int(R_SyntaxList().Items().size()), document->GetWordWrap());
    figures.longestGap = figures.open;
    PaintWatch watch(document);
    REditZyq* editor = document->GetCurrentEditor();
    editor->installEventFilter(&watch);
    const double cpuStart = ProcessCpuSeconds();

    // Quiet: under a tenth of a core over a quarter of a second, after the first coloured paint.
    constexpr double kQuietWindow = 0.25;
    double windowStart = Seconds(clock);
    double windowCpu = ProcessCpuSeconds();
    double lastTick = Seconds(clock);
    QTimer ticks;
    ticks.setInterval(int(kTick * 1000));
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = Seconds(clock);
        figures.longestGap = std::max(figures.longestGap, now - lastTick - kTick);
        lastTick = now;
    });
    ticks.start();
    while (Seconds(clock) < kWaitLimit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double now = Seconds(clock);
        watch.Settle(now);
        if (now - windowStart >= kQuietWindow) {
            const double cpu = ProcessCpuSeconds();
            if (cpu - windowCpu < kQuietWindow / 10 && watch.fColoured >= 0) {
                figures.idle = windowStart;
                break;
            }
            windowStart = now;
            windowCpu = cpu;
        }
    }
    ticks.stop();
    editor->removeEventFilter(&watch);
    figures.cpu = ProcessCpuSeconds() - cpuStart;
    figures.firstPaint = watch.fFirst;
    figures.coloured = watch.fColoured;
    figures.lastPaint = watch.fLast;
    figures.resident = ResidentBytes();
    figures.growth = figures.resident - before;
    return figures;
}

struct Best
{
    Figures f;
    bool seen = false;
};
Best gBest[kCaseCount];
// Per round: how long after the small file's the big file's first coloured paint came (best of the rounds).
double gColouredAfter[2] = {1e9, 1e9};
Rint64 gFirstResident = 0; // after the program's first open, of the one-line file

void Keep(Best& best, const Figures& f)
{
    if (!best.seen) {
        best.f = f;
        best.seen = true;
        return;
    }
    const auto lower = [](double a, double b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); };
    best.f.open = std::min(best.f.open, f.open);
    best.f.firstPaint = lower(best.f.firstPaint, f.firstPaint);
    best.f.coloured = lower(best.f.coloured, f.coloured);
    best.f.lastPaint = lower(best.f.lastPaint, f.lastPaint);
    best.f.idle = lower(best.f.idle, f.idle);
    best.f.longestGap = std::min(best.f.longestGap, f.longestGap);
    best.f.cpu = std::min(best.f.cpu, f.cpu);
    // Memory is the worst round: later rounds reuse what the allocator kept, so their growth hides real growth.
    best.f.resident = std::max(best.f.resident, f.resident);
    best.f.growth = std::max(best.f.growth, f.growth);
}

void BM_TextOpen(benchmark::State& state)
{
    if (!Shared().ready) {
        state.SkipWithError("the files could not be written");
        return;
    }
    for (auto _ : state) {
        Figures round[kCaseCount];
        for (size_t i = 0; i < kCaseCount; ++i) {
            // One file alone when asked (ZYQ_TEXT_OPEN_ONLY=line.json), for a profile of its open.
            const QByteArray only = qgetenv("ZYQ_TEXT_OPEN_ONLY");
            if (!only.isEmpty() && only != kCases[i].name)
                continue;
            const Figures f = Pass(kCases[i]);
            std::printf("%-10s open %.3f s, first paint %.3f s, coloured %.3f s, last paint %.3f s, idle %.3f s, "
                        "%.2f CPU-s, longest gap %.0f ms, resident %lld MB (+%lld MB)\n",
                        kCases[i].name, f.open, f.firstPaint, f.coloured, f.lastPaint, f.idle, f.cpu,
                        f.longestGap * 1000, static_cast<long long>(f.resident / kMB),
                        static_cast<long long>(f.growth / kMB));
            if (gFirstResident == 0)
                gFirstResident = f.resident;
            Keep(gBest[i], f);
            round[i] = f;
        }
        // small.c, big.c and small.json, big.json
        for (int k = 0; k < 2; ++k) {
            const Figures& small = round[1 + 2 * k];
            const Figures& big = round[2 + 2 * k];
            if (small.coloured >= 0 && big.coloured >= 0)
                gColouredAfter[k] = std::min(gColouredAfter[k], big.coloured - small.coloured);
        }
    }
    Shared().window->MainSaveClose()->CloseAll(0);
}
BENCHMARK(BM_TextOpen)->Iterations(1)->Unit(benchmark::kSecond);

void Check(const char* what, double figure, double bar, const char* unit)
{
    const bool ok = figure >= 0 && figure <= bar;
    std::printf("%s: %.3f%s (bar %.3f%s) %s\n", what, figure, unit, bar, unit, ok ? "ok" : "MISSED");
    gMisses += ok ? 0 : 1;
}

const Figures& BestOf(const char* name)
{
    for (size_t i = 0; i < kCaseCount; ++i)
        if (std::strcmp(kCases[i].name, name) == 0)
            return gBest[i].f;
    return gBest[0].f;
}

} // namespace

int ZyqBenchMisses()
{
    const Figures& line = BestOf("line.json");
    Check("(1) one-line JSON: last full paint", line.lastPaint, 2.0, " s");
    Check("(1) one-line JSON: CPU idle", line.idle, 3.0, " s");
    Check("(1) one-line JSON: resident", double(gFirstResident) / double(kMB), 300, " MB");
    const double cacheLimit = gSyntaxCache ? double(gSyntaxCache->GetMemoryLimit()) : 0;
    const double growthBar = (double(Rint64(64) << 20) + cacheLimit) / double(kMB);
    int k = 0;
    for (const auto& [big, small] : {std::pair{"big.c", "small.c"}, std::pair{"big.json", "small.json"}}) {
        const Figures& b = BestOf(big);
        char what[96];
        std::snprintf(what, sizeof what, "(2) %s: coloured first paint after %s's", big, small);
        // A big file coloured before the small one is within the bar: -1 alone means no figure.
        Check(what, gColouredAfter[k] > 1e8 ? -1 : std::max(0.0, gColouredAfter[k]), 0.5, " s");
        ++k;
        std::snprintf(what, sizeof what, "(2) %s: longest main-thread gap", big);
        Check(what, b.longestGap * 1000, 100, " ms");
        std::snprintf(what, sizeof what, "(2) %s: resident growth", big);
        Check(what, double(b.growth) / double(kMB), growthBar, " MB");
    }
    return gMisses;
}

// Its bars are the checks above, counted as misses.
const BenchBar* ZyqBenchBars(int* count)
{
    *count = 0;
    return nullptr;
}
