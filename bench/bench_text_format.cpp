#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchMemory.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RFormat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

// Trim, Uppercase and Untabify over a 100 MiB text of 1,000,000 lines against sed, tr and expand on the same file:
// Trim and Uppercase each at most twice the tool's time and Untabify at most three times, with the tool's bytes,
// one Undo giving the file back, and each of the three over the whole file growing the resident size by less than
// 64 MB.
// Rounds alternate; the fastest of three counts.
// Then one 200 MB line without a break: Indent, Trim, Comment and Uppercase each hold at most one copy of it at
// a time (peak resident growth under twice its size), and Undo of all four gives it back.

namespace {

constexpr int kLines = 1000000;
constexpr int kRounds = 3;
constexpr Rint64 kMemoryBar = Rint64(64) << 20;
constexpr Rint64 kLongLine = Rint64(200) << 20;

int gMisses = 0;

// 105 bytes a line; every other line ends in blanks.
QByteArray MakeText(bool tabs)
{
    QByteArray text;
    text.reserve(kLines * 106);
    char line[160];
    for (int i = 0; i < kLines; ++i) {
        const int n =
            tabs ? std::snprintf(line, sizeof line, "\t%09d some Words and text to change in the line %049d\n", i, i)
                 : std::snprintf(line, sizeof line, "%09d some Words and text to change in the line %046d%s\n", i, i,
                                 i % 2 ? " \t  " : "");
        text.append(line, n);
    }
    return text;
}

QByteArray Contents(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(qsizetype(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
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
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        frame->resize(1000, 700);
        frame->show();
        for (const bool tabs : {false, true}) {
            const QString path = Path(tabs);
            const QByteArray text = MakeText(tabs);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(text);
        }
    }

    QString Path(bool tabs) const
    {
        return files.dir.filePath(tabs ? QStringLiteral("tabs.txt") : QStringLiteral("blanks.txt"));
    }

    // The file as a text document, the only one open, with the whole text selected.
    TFormEdit* Document(bool tabs) { return Document(Path(tabs)); }

    TFormEdit* Document(const QString& path)
    {
        window->MainSaveClose()->CloseAll(0);
        TFormEdit* document = nullptr;
        if (window->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                                 0, -1, &document) < 0 ||
            !document)
            return nullptr;
        window->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Text"), 0, 0);
        const Rint64 size = document->GetFile()->GetSize();
        document->SetCursor(size, 0, -1, 0, -1);
        document->SetSelection(0, size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        return document;
    }

    BenchFiles files;
    TFormZyqEdWindow* frame = nullptr;
    TFormZyqEd* window = nullptr;
};

Context& Shared()
{
    static Context* context = new Context; // lives to the end: the window outlives the benchmark runs
    return *context;
}

// The tool's run into a file, seconds; its bytes in out.
double RunTool(const QString& program, const QStringList& arguments, const QString& input, QByteArray* out)
{
    const QString target = input + QStringLiteral(".tool");
    QProcess tool;
    tool.setStandardInputFile(input);
    tool.setStandardOutputFile(target);
    QElapsedTimer timer;
    timer.start();
    tool.start(program, arguments);
    tool.waitForFinished(-1);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile file(target);
    *out = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return seconds;
}

struct Command
{
    const char* name;
    bool tabs;
    int (*run)(TFormEdit*);
    const char* program;
    QStringList arguments;
    double bar; // times the tool's time
    bool memoryBar = false;
};

void Compare(const Command& command)
{
    double best = 1e30;
    double bestTool = 1e30;
    Rint64 grown = 0;
    for (int round = 0; round < kRounds; ++round) {
        QByteArray expect;
        bestTool = std::min(bestTool, RunTool(QString::fromLatin1(command.program), command.arguments,
                                              Shared().Path(command.tabs), &expect));
        TFormEdit* document = Shared().Document(command.tabs);
        if (!document) {
            ++gMisses;
            std::printf("%s: no document MISSED\n", command.name);
            return;
        }
        const QByteArray original = Contents(document);
        const Rint64 before = ResidentBytes();
        QElapsedTimer timer;
        timer.start();
        command.run(document);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        grown = std::max(grown, ResidentBytes() - before);
        if (Contents(document) != expect) {
            ++gMisses;
            std::printf("%s: bytes differ from %s MISSED\n", command.name, command.program);
        }
        document->EditorUndo();
        if (Contents(document) != original) {
            ++gMisses;
            std::printf("%s: Undo did not restore the file MISSED\n", command.name);
        }
    }
    const bool fast = best <= command.bar * bestTool;
    std::printf("%s: %.3f s, %s %.3f s (%.2fx, bar %.0fx) %s\n", command.name, best, command.program, bestTool,
                best / bestTool, command.bar, fast ? "ok" : "MISSED");
    gMisses += fast ? 0 : 1;
    if (command.memoryBar) {
        const bool small = grown < kMemoryBar;
        std::printf("%s: resident size grew by %.1f MB (bar 64 MB) %s\n", command.name, double(grown) / 1e6,
                    small ? "ok" : "MISSED");
        gMisses += small ? 0 : 1;
    }
}

QByteArray Digest(RFile* file)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::vector<unsigned char> chunk(Rint64(1) << 20);
    for (Rint64 at = 0; at < file->GetSize();) {
        const Rint64 n = std::min<Rint64>(Rint64(chunk.size()), file->GetSize() - at);
        file->ReadBytes(at, n, chunk.data(), 0);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(chunk.data()), n));
        at += n;
    }
    return hash.result();
}

void LongLine()
{
    const QString path = Shared().files.dir.filePath(QStringLiteral("line.txt"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            ++gMisses;
            std::printf("long line: cannot write the file MISSED\n");
            return;
        }
        const QByteArray block(1 << 20, 'w');
        for (Rint64 i = 0; i < (kLongLine >> 20) - 1; ++i)
            out.write(block);
        out.write(block.left(block.size() - 4));
        out.write(" \t  ");
    }
    TFormEdit* document = Shared().Document(path);
    if (!document) {
        ++gMisses;
        std::printf("long line: no document MISSED\n");
        return;
    }
    RFile* file = document->GetFile();
    const QByteArray original = Digest(file);
    struct Step
    {
        const char* name;
        int (*run)(TFormEdit*);
        bool selectAll;
    } steps[] = {
        {"Indent", [](TFormEdit* d) { return RFormat::Indent(d, 0, 0); }, false},
        {"Trim", [](TFormEdit* d) { return RFormat::Trim(d); }, false},
        {"Comment", [](TFormEdit* d) { return RFormat::Comment(d, 1); }, false},
        {"Uppercase", [](TFormEdit* d) { return RFormat::AdjustCase(d, 0); }, true},
    };
    PeakResident peak;
    for (const Step& step : steps) {
        const Rint64 size = file->GetSize();
        document->SetCursor(step.selectAll ? size : 0, 0, -1, 0, -1);
        document->SetSelection(0, step.selectAll ? size : 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
        peak.Reset();
        QElapsedTimer timer;
        timer.start();
        step.run(document);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const Rint64 grown = peak.Above();
        const bool small = grown >= 0 && grown < 2 * kLongLine;
        std::printf("long line %s: %.3f s, peak resident size grew by %.1f MB (bar %.1f MB) %s\n", step.name, seconds,
                    double(grown) / 1e6, double(2 * kLongLine) / 1e6, small ? "ok" : "MISSED");
        gMisses += small ? 0 : 1;
    }
    // Trimmed, then upper-cased up to its last byte.
    unsigned char tail[2] = {};
    if (file->ReadBytes(file->GetSize() - 2, 2, tail, 0) != 2 || tail[0] != 'W' || tail[1] != 'W') {
        ++gMisses;
        std::printf("long line: its end is not trimmed and upper-cased MISSED\n");
    }
    for (size_t i = 0; i < std::size(steps); ++i)
        document->EditorUndo();
    const bool restored = file->GetSize() == kLongLine && Digest(file) == original;
    std::printf("long line: Undo of all four %s\n", restored ? "restores it" : "did not restore it MISSED");
    gMisses += restored ? 0 : 1;
    Shared().window->MainSaveClose()->CloseAll(0);
}

void BM_TextFormat(benchmark::State& state)
{
    const Command commands[] = {
        {"Trim",
         false,
         [](TFormEdit* d) { return RFormat::Trim(d); },
         "sed",
         {QStringLiteral("s/[ \\t]*$//")},
         2,
         true},
        {"Uppercase",
         false,
         [](TFormEdit* d) { return RFormat::AdjustCase(d, 0); },
         "tr",
         {QStringLiteral("a-z"), QStringLiteral("A-Z")},
         2,
         true},
        {"Untabify",
         true,
         [](TFormEdit* d) { return RFormat::Tabify(d, 0); },
         "expand",
         {QStringLiteral("-t"), QStringLiteral("4")},
         3,
         true},
    };
    for (auto _ : state) {
        for (const Command& command : commands)
            Compare(command);
        LongLine();
    }
}
BENCHMARK(BM_TextFormat)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZYQ_BENCH_GUI()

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
