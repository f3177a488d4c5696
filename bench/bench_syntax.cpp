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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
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
//     (BM_SyntaxEveryGrammar, which ZYQ_SYNTAX_LANGUAGES narrows to a few grammars).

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
        big = files.dir.filePath(QStringLiteral("big.c"));
        small = files.dir.filePath(QStringLiteral("small.c"));
        piece = files.dir.filePath(QStringLiteral("piece.c"));
        if (!WriteC(big, kGiB) || !WriteC(small, kMiB) || !WriteC(piece, 3000000))
            c = nullptr;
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
        gThreadParse->WaitIdle();
    }
    return longest;
}

// The three odd files: a 200 MB line of C, 1 GiB of opening braces and 1 GiB of random bytes, each sparse but
// where a piece reads it. Written once.
struct OddFiles
{
    QString line, braces, noise;
    bool ok = false;
};

const OddFiles& Odd()
{
    static OddFiles* odd = [] {
        auto* files = new OddFiles;
        const QTemporaryDir& dir = Shared().files.dir;
        files->line = dir.filePath(QStringLiteral("line.c"));
        files->braces = dir.filePath(QStringLiteral("braces.c"));
        files->noise = dir.filePath(QStringLiteral("noise"));
        const QByteArray unit = "int a = 1; char* s = \"x\"; int b[2] = {1, (2)}; ";
        QByteArray chunk;
        while (chunk.size() < 4 * kMiB)
            chunk += unit;
        QFile line(files->line);
        if (!line.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return files;
        for (Rint64 at = 0; at < 200000000; at += chunk.size())
            line.write(chunk.constData(), qsizetype(std::min<Rint64>(chunk.size(), 200000000 - at)));
        QByteArray random(16 * kMiB, '\0');
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        for (const auto& [path, bytes] :
             {std::pair{files->braces, QByteArray(16 * kMiB, '{')}, {files->noise, random}}) {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !out.resize(kGiB))
                return files;
            for (Rint64 at : {Rint64(0), kGiB / 2 - 8 * kMiB, kGiB - 16 * kMiB})
                if (out.seek(at))
                    out.write(bytes);
        }
        files->ok = true;
        return files;
    }();
    return *odd;
}

void FigureOddFiles()
{
    Shared().config.fSyntaxBlockSize = 3;
    if (!Odd().ok) {
        ++gMisses;
        return;
    }
    Report("(4) longest call, 200 MB line", LongestCall(Odd().line) * 1000, 100, " ms");
    Report("(4) longest call, 1 GiB of braces", LongestCall(Odd().braces) * 1000, 100, " ms");
}

// ZYQ_SYNTAX_LANGUAGES, a comma-separated list of grammar names, narrows the languages measured; all by default.
void FigureOddFilesEveryGrammar()
{
    Shared().config.fSyntaxBlockSize = 3;
    if (!Odd().ok) {
        ++gMisses;
        return;
    }
    const QStringList only = qEnvironmentVariable("ZYQ_SYNTAX_LANGUAGES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString syntaxDir = Shared().config.GetSyntaxDir(1);
    double worst = 0;
    QString worstName;
    for (RSyntax* syntax : R_SyntaxList().Items()) {
        const QString language = R_GetBaseNameNoExt(syntax->fDLLFile).mid(int(qstrlen("libtree-sitter-")));
        const QString definition = QStringLiteral(ZYQ_SYNTAX_RESOURCES "/%1.syntaxzyq").arg(language);
        if (syntax == Shared().c || !QFile::exists(definition) || (!only.isEmpty() && !only.contains(language)))
            continue; // C's are in (4); no grammar ships for the language
        QFile::copy(definition, syntaxDir + QStringLiteral("/%1.syntaxzyq").arg(language));
        syntax->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/%1.syntaxzyq").arg(language);
        double longest = 1e9;
        QString where;
        if (syntax->CreateMaps() == 0 && syntax->GetLanguage()) {
            longest = 0;
            for (const auto& [name, path] :
                 {std::pair{"200 MB line", Odd().line}, {"braces", Odd().braces}, {"noise", Odd().noise}}) {
                const char* which = "";
                const double call = LongestCall(path, syntax, &which);
                if (call >= longest) {
                    longest = call;
                    where = QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(which));
                }
            }
        }
        if (longest > worst) {
            worst = longest;
            worstName = language;
        }
        Report(qPrintable(QStringLiteral("(5) longest call, %1 (%2)").arg(language, where)), longest * 1000, 100,
               " ms");
    }
    std::printf("(5) the longest of all: %s, %.3f ms\n", qPrintable(worstName), worst * 1000);
}

void BM_Syntax(benchmark::State& state)
{
    if (!Shared().c) {
        state.SkipWithError("the C grammar or its definition is missing");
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
