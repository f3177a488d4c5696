#include "BenchBars.h"
#include "BenchFiles.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RSyntax.h"
#include "RSyntaxCache.h"
#include "RSyntaxList.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThreadParse.h"
#include "RUtilPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <tree_sitter/api.h>
#include <vector>

// Syntax colouring of C files with the built grammar, best of three rounds:
// (1) the first highlighted window 1 KiB past the middle of a 1 GiB file against the same in a 1 MiB file: one piece
//     is parsed either way, so at most 2x;
// (2) the reparse after one typed character in a 3,000,000-byte piece against the runtime's own full parse of the
//     same bytes: at most 0.25x;
// (3) scrolling page by page through the 1 GiB file: the cache's total stays within its limit plus two pieces;
// (4) the longest main-thread call (painting, brace matching, Expand Selection) on a 200 MB one-line file and on a
//     1 GiB file of opening braces: at most 100 ms;
// (5) the same under every other grammar that ships, and on a 1 GiB file of random bytes: at most 100 ms each
//     (BM_SyntaxEveryGrammar, which ZYQ_SYNTAX_LANGUAGES narrows to a few grammars; of more than one, each is
//     measured in a child process of this program, several at once, on the files this one wrote).

namespace {

constexpr Rint64 kMiB = Rint64(1) << 20;
constexpr Rint64 kGiB = Rint64(1) << 30;
constexpr int kRounds = 3;

int gMisses = 0;

void Report(const char* what, double figure, double bar, const char* unit)
{
    const bool ok = figure <= bar;
    std::printf("%s: %.3f%s (bar %.3f%s) %s\n", what, figure, unit, bar, unit, ok ? "ok" : "MISSED");
    gMisses += ok ? 0 : 1;
    std::fflush(stdout);
}

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Functions of C repeated to the size, written in pieces.
bool WriteC(const QString& path, Rint64 size)
{
    static const QByteArray unit = "static int f(int a, const char* s) {\n  if (a > 1)\n    return a + 1;\n"
                                   "  /* a comment */\n  return s[0] == 'x' ? 2 : printf(\"%d\\n\", a);\n}\n";
    QByteArray chunk;
    while (chunk.size() < 4 * kMiB)
        chunk += unit;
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
        R_SyntaxList().Register(config);
        RApplication::SetApplicationFilePathForTest(QStringLiteral(ZYQ_PROGRAM_DIR "/ZyqEditor"));
        config.CreateDefaults();
        const QString syntaxDir = files.dir.filePath(QStringLiteral("syntax"));
        QDir().mkpath(syntaxDir);
        config.SetSyntaxDir(syntaxDir);
        for (RSyntax* s : R_SyntaxList().Items())
            if (s->fDLLFile.endsWith(QStringLiteral("/libtree-sitter-cpp.so")))
                c = s;
        if (!c || !QFile::copy(QStringLiteral(ZYQ_SYNTAX_RESOURCES "/cpp.syntaxzyq"),
                               syntaxDir + QStringLiteral("/cpp.syntaxzyq")))
            return;
        c->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/cpp.syntaxzyq");
        if (c->CreateMaps() != 0 || !c->GetLanguage()) {
            c = nullptr;
            return;
        }
        gSyntaxCache = new RSyntaxCache;
        gSyntaxCache->CalculateMemLimit();
    }

    // The C files of (1) to (3), written on first use: a run of (5) alone, and each of its children, needs none.
    bool WriteCFiles()
    {
        if (big.isEmpty()) {
            big = files.dir.filePath(QStringLiteral("big.c"));
            small = files.dir.filePath(QStringLiteral("small.c"));
            piece = files.dir.filePath(QStringLiteral("piece.c"));
            cWritten = WriteC(big, kGiB) && WriteC(small, kMiB) && WriteC(piece, 3000000);
        }
        return cWritten;
    }

    // A tree over the file, opened anew, in C unless another syntax is given.
    std::unique_ptr<RSyntaxTree> TreeOver(const QString& path, RFile** opened = nullptr, RSyntax* syntax = nullptr)
    {
        RFile* file = files.Open(path);
        if (opened)
            *opened = file;
        if (!file)
            return nullptr;
        auto tree = std::make_unique<RSyntaxTree>();
        tree->SetSyntax(syntax ? syntax : c);
        tree->SetFile(file);
        return tree;
    }

    BenchFiles files;
    RTheme theme;
    RConfig config;
    RSyntax* c = nullptr;
    QString big, small, piece;
    bool cWritten = false;
};

Context& Shared()
{
    static Context* context = new Context;
    return *context;
}

// Paints the window until the tree colours it: from the first request to the first coloured answer.
double FirstHighlight(const QString& path, Rint64 pos)
{
    RFile* file = nullptr;
    std::unique_ptr<RSyntaxTree> tree = Shared().TreeOver(path, &file);
    if (!tree)
        return 1e9;
    std::vector<unsigned char> bytes(2048);
    std::vector<RTextColor> colours(bytes.size());
    file->ReadBytes(pos, Rint64(bytes.size()), bytes.data(), 1);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        std::fill(colours.begin(), colours.end(), RTextColor(gColorNone, gColorNone));
        tree->ApplySyntaxHighlighting(pos, Rint64(bytes.size()), bytes.data(), colours.data());
        const bool coloured = std::any_of(colours.begin(), colours.end(),
                                          [](const RTextColor& colour) { return colour.fore != gColorNone; });
        if (coloured)
            break;
        gThreadParse->WaitIdle();
    }
    return Seconds(timer);
}

void FigureFirstWindow()
{
    Shared().config.fSyntaxBlockSize = 1;
    double big = 1e9, small = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        big = std::min(big, FirstHighlight(Shared().big, kGiB / 2 + 1024));
        small = std::min(small, FirstHighlight(Shared().small, kMiB / 2 + 1024));
    }
    std::printf("first highlighted window: 1 GiB %.3f s, 1 MiB %.3f s\n", big, small);
    Report("(1) 1 GiB against 1 MiB", big / small, 2.0, "x");
}

void FigureTyping()
{
    Shared().config.fSyntaxBlockSize = 3;
    QFile source(Shared().piece);
    if (!source.open(QIODevice::ReadOnly)) {
        ++gMisses;
        return;
    }
    const QByteArray text = source.readAll();
    double typed = 1e9, full = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        RFile* file = nullptr;
        std::unique_ptr<RSyntaxTree> tree = Shared().TreeOver(Shared().piece, &file);
        if (!tree) {
            ++gMisses;
            return;
        }
        tree->ParseBytes(0, 100);
        gThreadParse->WaitIdle();
        const Rint64 at = Rint64(text.size()) / 2;
        const unsigned char x = 'x';
        QElapsedTimer timer;
        timer.start();
        file->InsertBytes(at, 1, &x, 0, 1);
        tree->UpdateRanges(2, at, 1, 0);
        gThreadParse->WaitIdle();
        typed = std::min(typed, Seconds(timer));
        if (tree->GetNumRanges() != 1 || tree->GetRange(0)->fSize != 3000001)
            ++gMisses;

        TSParser* parser = ts_parser_new();
        ts_parser_set_language(parser, Shared().c->GetLanguage());
        timer.restart();
        TSTree* whole = ts_parser_parse_string(parser, nullptr, text.constData(), uint32_t(text.size()));
        full = std::min(full, Seconds(timer));
        ts_tree_delete(whole);
        ts_parser_delete(parser);
    }
    std::printf("one typed character: reparse %.4f s, full parse %.4f s\n", typed, full);
    Report("(2) reparse against full parse", typed / full, 0.25, "x");
}

void FigureScrolling()
{
    Shared().config.fSyntaxBlockSize = 1;
    gSyntaxCache->CalculateMemLimit();
    RFile* file = nullptr;
    std::unique_ptr<RSyntaxTree> tree = Shared().TreeOver(Shared().big, &file);
    if (!tree) {
        ++gMisses;
        return;
    }
    // A screen of 60 lines; each step a page, the pieces parsed as they are reached.
    constexpr Rint64 kPage = 60 * 40;
    std::vector<unsigned char> bytes(static_cast<size_t>(kPage));
    std::vector<RTextColor> colours(bytes.size());
    Rint64 most = 0;
    int pieces = 0;
    for (Rint64 pos = 0; pos + kPage <= file->GetSize(); pos += kPage) {
        file->ReadBytes(pos, kPage, bytes.data(), 1);
        tree->ApplySyntaxHighlighting(pos, kPage, bytes.data(), colours.data());
        if (tree->GetNumRanges() != pieces) {
            gThreadParse->WaitIdle();
            pieces = tree->GetNumRanges();
        }
        most = std::max(most, gSyntaxCache->GetTotalSize());
    }
    const Rint64 bar = gSyntaxCache->GetMemoryLimit() + 2 * RSyntaxTree::GetBlockBytes();
    std::printf("scrolling 1 GiB: the cache held at most %lld bytes, limit %lld\n", (long long)most,
                (long long)gSyntaxCache->GetMemoryLimit());
    Report("(3) cache total over its limit plus two pieces", double(most) / double(bar), 1.0, "x");
}

// The longest of the main thread's calls at the start, middle and end of the file, before and after the parses.
// The call that took longest is named in *which.
double LongestCall(const QString& path, RSyntax* syntax = nullptr, const char** which = nullptr)
{
    RFile* file = nullptr;
    std::unique_ptr<RSyntaxTree> tree = Shared().TreeOver(path, &file, syntax);
    if (!tree)
        return 1e9;
    std::vector<unsigned char> bytes(4096);
    std::vector<RTextColor> colours(bytes.size());
    double longest = 0;
    const auto timed = [&longest, which](const char* name, auto call) {
        QElapsedTimer timer;
        timer.start();
        call();
        if (Seconds(timer) > longest && which)
            *which = name;
        longest = std::max(longest, Seconds(timer));
    };
    const Rint64 size = file->GetSize();
    for (int round = 0; round < 2; ++round) {
        for (Rint64 at : {Rint64(0), size / 2, size - 4096}) {
            file->ReadBytes(at, 4096, bytes.data(), 1);
            timed("painting", [&] { tree->ApplySyntaxHighlighting(at, 4096, bytes.data(), colours.data()); });
            Rint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0;
            int kind = 0;
            timed("brace matching", [&] { tree->CalculateMatchingBraces(at + 100, &s1, &n1, &s2, &n2, &kind); });
            Rint64 start = at + 10, length = 0;
            for (int step = 0; step < 5; ++step)
                timed("Expand Selection", [&] { tree->CalculateExpandSelection(start, length, &start, &length); });
        }
        // What the second round asks for is never measured: the tree, going, gives it up.
        if (round == 0)
            gThreadParse->WaitIdle();
    }
    return longest;
}

// The three odd files: a 200 MB line of C, 1 GiB of opening braces and 1 GiB of random bytes, each sparse but
// where a piece reads it. Written once; a child of (5) reads its parent's, in the folder this variable names.
constexpr const char* kOddFolderVariable = "ZYQ_SYNTAX_ODD_FILES";
constexpr Rint64 kLineBytes = 200000000;

struct OddFiles
{
    QString folder, line, braces, noise;
    bool ok = false;
};

bool WriteOddFiles(const OddFiles& files)
{
    const QByteArray unit = "int a = 1; char* s = \"x\"; int b[2] = {1, (2)}; ";
    QByteArray chunk;
    while (chunk.size() < 4 * kMiB)
        chunk += unit;
    QFile line(files.line);
    if (!line.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (Rint64 at = 0; at < kLineBytes; at += chunk.size()) {
        const qsizetype n = qsizetype(std::min<Rint64>(chunk.size(), kLineBytes - at));
        if (line.write(chunk.constData(), n) != n)
            return false;
    }
    QByteArray random(16 * kMiB, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    for (const auto& [path, bytes] : {std::pair{files.braces, QByteArray(16 * kMiB, '{')}, {files.noise, random}}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !out.resize(kGiB))
            return false;
        for (Rint64 at : {Rint64(0), kGiB / 2 - 8 * kMiB, kGiB - 16 * kMiB})
            if (!out.seek(at) || out.write(bytes) != bytes.size())
                return false;
    }
    return true;
}

const OddFiles& Odd()
{
    static OddFiles* odd = [] {
        auto* files = new OddFiles;
        const QString given = qEnvironmentVariable(kOddFolderVariable);
        const QDir dir(given.isEmpty() ? Shared().files.dir.path() : given);
        files->folder = dir.path();
        files->line = dir.filePath(QStringLiteral("line.c"));
        files->braces = dir.filePath(QStringLiteral("braces.c"));
        files->noise = dir.filePath(QStringLiteral("noise"));
        if (given.isEmpty())
            files->ok = WriteOddFiles(*files);
        else
            files->ok = QFileInfo(files->line).size() == kLineBytes && QFileInfo(files->braces).size() == kGiB &&
                        QFileInfo(files->noise).size() == kGiB;
        return files;
    }();
    return *odd;
}

constexpr double kLongestCallBarMs = 100;

void FigureOddFiles()
{
    Shared().config.fSyntaxBlockSize = 3;
    if (!Odd().ok) {
        ++gMisses;
        return;
    }
    Report("(4) longest call, 200 MB line", LongestCall(Odd().line) * 1000, kLongestCallBarMs, " ms");
    Report("(4) longest call, 1 GiB of braces", LongestCall(Odd().braces) * 1000, kLongestCallBarMs, " ms");
}

QString Definition(const QString& language)
{
    return QStringLiteral(ZYQ_SYNTAX_RESOURCES "/%1.syntaxzyq").arg(language);
}

struct Grammar
{
    RSyntax* syntax;
    QString language;
};

// Every grammar that ships but C's, which are in (4); ZYQ_SYNTAX_LANGUAGES, a comma-separated list of names,
// narrows them.
std::vector<Grammar> GrammarsOfFive()
{
    const QStringList only = qEnvironmentVariable("ZYQ_SYNTAX_LANGUAGES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<Grammar> grammars;
    for (RSyntax* syntax : R_SyntaxList().Items()) {
        const QString language = R_GetBaseNameNoExt(syntax->fDLLFile).mid(int(qstrlen("libtree-sitter-")));
        if (syntax != Shared().c && QFile::exists(Definition(language)) && (only.isEmpty() || only.contains(language)))
            grammars.push_back({syntax, language});
    }
    return grammars;
}

void ReportFive(const QString& language, const QString& where, double ms)
{
    Report(qPrintable(QStringLiteral("(5) longest call, %1 (%2)").arg(language, where)), ms, kLongestCallBarMs, " ms");
}

// The grammar's longest call over the three odd files, in ms; where it was in *where.
double LongestCallMs(const Grammar& grammar, QString* where)
{
    const QString syntaxDir = Shared().config.GetSyntaxDir(1);
    QFile::copy(Definition(grammar.language), syntaxDir + QStringLiteral("/%1.syntaxzyq").arg(grammar.language));
    grammar.syntax->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/%1.syntaxzyq").arg(grammar.language);
    if (grammar.syntax->CreateMaps() != 0 || !grammar.syntax->GetLanguage())
        return 1e12;
    double longest = 0;
    for (const auto& [name, path] :
         {std::pair{"200 MB line", Odd().line}, {"braces", Odd().braces}, {"noise", Odd().noise}}) {
        const char* which = "";
        const double call = LongestCall(path, grammar.syntax, &which);
        if (call >= longest) {
            longest = call;
            *where = QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(which));
        }
    }
    return longest * 1000;
}

// Gathers the figures of (5) and names the longest of all.
struct Worst
{
    void Add(const QString& language, double ms)
    {
        if (ms > most) {
            most = ms;
            name = language;
        }
    }
    void Print() const { std::printf("(5) the longest of all: %s, %.3f ms\n", qPrintable(name), most); }

    double most = 0;
    QString name;
};

void MeasureHere(const std::vector<Grammar>& grammars)
{
    Worst worst;
    for (const Grammar& grammar : grammars) {
        QString where;
        const double ms = LongestCallMs(grammar, &where);
        worst.Add(grammar.language, ms);
        ReportFive(grammar.language, where, ms);
    }
    worst.Print();
}

// A child's figure, reported again here, or a miss that names the grammar and why.
void GatherChild(const QString& language, QProcess& child, Worst& worst)
{
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    static const QRegularExpression figure(QStringLiteral(R"(^\(5\) longest call, (\S+) \((.*)\): ([0-9.]+) ms)"),
                                           QRegularExpression::MultilineOption);
    bool found = false;
    double ms = 0;
    for (QRegularExpressionMatchIterator it = figure.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) != language)
            continue;
        found = true;
        ms = match.captured(3).toDouble();
        worst.Add(language, ms);
        ReportFive(language, match.captured(2), ms);
    }
    // A child's own miss is its figure's, already counted; any other failure is one more.
    QString failure;
    if (child.exitStatus() != QProcess::NormalExit)
        failure = QStringLiteral("died (%1)").arg(child.errorString());
    else if (!found)
        failure = QStringLiteral("gave no figure (exit code %1)").arg(child.exitCode());
    else if (child.exitCode() != (ms > kLongestCallBarMs ? 1 : 0))
        failure = QStringLiteral("ended with exit code %1").arg(child.exitCode());
    if (failure.isEmpty())
        return;
    ++gMisses;
    std::printf("(5) longest call, %s: its child %s MISSED\n%s%s", qPrintable(language), qPrintable(failure),
                qPrintable(out.right(2000)), qPrintable(err.right(2000)));
    std::fflush(stdout);
}

// About half the processors this process may run on, and no more than the memory at hand holds (a child takes up
// to about 3 GB on the odd files); at least one.
int ChildrenAtOnce()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int processors = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    Rint64 jobs = std::max(1, processors / 2);
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        const QByteArray text = meminfo.readAll();
        const qsizetype at = text.indexOf("MemAvailable:");
        if (at >= 0) {
            const Rint64 kib = text.mid(at + qstrlen("MemAvailable:")).trimmed().split(' ').first().toLongLong();
            jobs = std::clamp<Rint64>(kib / (3 * kMiB), 1, jobs);
        }
    }
    return int(jobs);
}

// Each grammar in a child process of this program, about half the processors' number at once: a grammar's time is
// its parse thread's error recovery on the odd inputs, up to the parse budget a piece, while its main thread waits.
// The budget is the parse thread's processor time, so a parse beside others is given up no sooner.
void MeasureInChildren(const std::vector<Grammar>& grammars)
{
    const int jobs = ChildrenAtOnce();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOddFolderVariable), Odd().folder);
    environment.insert(QStringLiteral("ZYQ_BENCH_ROUNDS"), QStringLiteral("1"));

    Worst worst;
    std::vector<std::unique_ptr<QProcess>> children;
    size_t next = 0;
    int running = 0;
    QEventLoop loop;
    std::function<void()> startMore;
    const auto ended = [&] {
        --running;
        startMore();
        if (running == 0)
            loop.quit();
    };
    startMore = [&] {
        while (running < jobs && next < grammars.size()) {
            const QString language = grammars[next++].language;
            QProcess* child = children.emplace_back(std::make_unique<QProcess>()).get();
            environment.insert(QStringLiteral("ZYQ_SYNTAX_LANGUAGES"), language);
            child->setProcessEnvironment(environment);
            QObject::connect(child, &QProcess::finished, &loop, [&, child, language] {
                GatherChild(language, *child, worst);
                ended();
            });
            // The one error after which no finished follows.
            QObject::connect(child, &QProcess::errorOccurred, &loop, [&, child, language](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                ++gMisses;
                std::printf("(5) longest call, %s: its child did not start (%s) MISSED\n", qPrintable(language),
                            qPrintable(child->errorString()));
                ended();
            });
            ++running;
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--benchmark_filter=^BM_SyntaxEveryGrammar/")});
        }
    };
    startMore();
    if (running > 0)
        loop.exec();
    worst.Print();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("(5) %d children at once, the largest %ld MB\n", jobs, usage.ru_maxrss / 1024);
}

void FigureOddFilesEveryGrammar()
{
    Shared().config.fSyntaxBlockSize = 3;
    if (!Odd().ok) {
        ++gMisses;
        return;
    }
    const std::vector<Grammar> grammars = GrammarsOfFive();
    // A child, or one grammar (as a profile by hand runs it), is measured here.
    if (qEnvironmentVariableIsSet(kOddFolderVariable) || grammars.size() <= 1)
        MeasureHere(grammars);
    else
        MeasureInChildren(grammars);
}

void BM_Syntax(benchmark::State& state)
{
    if (!Shared().c) {
        state.SkipWithError("the C grammar or its definition is missing");
        return;
    }
    if (!Shared().WriteCFiles()) {
        state.SkipWithError("the C files could not be written");
        return;
    }
    for (auto _ : state) {
        FigureFirstWindow();
        FigureTyping();
        FigureScrolling();
        // The scrolled file's trees, gigabytes of them, go back to the system: on a shared machine the figures
        // after them would otherwise run near its memory's end.
        malloc_trim(0);
        FigureOddFiles();
    }
}
BENCHMARK(BM_Syntax)->Iterations(1)->Unit(benchmark::kSecond);

// Apart from the rest, so that --benchmark_filter=BM_SyntaxEveryGrammar runs it alone.
void BM_SyntaxEveryGrammar(benchmark::State& state)
{
    if (!Shared().c) {
        state.SkipWithError("the C grammar or its definition is missing");
        return;
    }
    for (auto _ : state)
        FigureOddFilesEveryGrammar();
}
BENCHMARK(BM_SyntaxEveryGrammar)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int ZyqBenchMisses()
{
    return gMisses;
}

// Its bars are the comparisons above, counted as misses.
const BenchBar* ZyqBenchBars(int* count)
{
    *count = 0;
    return nullptr;
}
