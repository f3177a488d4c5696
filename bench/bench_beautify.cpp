#include "BenchBars.h"
#include "BenchFiles.h"
#include "FormBeautify.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RBeautify.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RFormatCommands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

// Beautify of a generated 10 MB C file in a document (read, engine, compare, replace) against Debian's astyle on the
// same file with the same options: at most 1.5 times its time with its bytes, the fastest of three alternating
// rounds. Then the preview's cycle on a 1 MB file (taking the last preview back by one undo, beautifying again and
// replacing): its replace and undo, the cycle less the engine's own time on the same bytes in this process, under
// 200 ms, and the whole cycle within the same 1.5 times astyle's time on that megabyte. The engine is the library's
// and runs at the tool's pace; what the dialog adds around it is what the 200 ms bounds.

namespace {

constexpr int kRounds = 3;
constexpr int kPreviewRounds = 5;
constexpr double kBar = 1.5;
constexpr double kPreviewBar = 0.2;

int gMisses = 0;

QByteArray MakeC(Rint64 size)
{
    QByteArray text;
    text.reserve(size + 512);
    char block[512];
    for (int i = 0; text.size() < size; ++i) {
        const int n =
            std::snprintf(block, sizeof block,
                          "int f%d(int *a,int n){\nint s=0;\nfor(int i=0;i<n;i++){\nif(a[i]>%d&&a[i]<n){s+=a[i];}"
                          "\nelse{\ns-=1;\n}\n}\nswitch(n){case 1:return s;default:break;}\nreturn s*%d;\n}\n",
                          i, i % 97, i % 13);
        text.append(block, n);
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
        RBeautify::SetLibraryFolder(QStringLiteral(ZYQ_ENGINE_DIR), true);
        frame = new TFormZyqEdWindow(nullptr);
        window = frame->MainWindow();
        frame->resize(1000, 700);
        frame->show();
        window->FormatCommands()->AllocateBeautifyDialog();
        const QString options = TFormBeautify::GetBeautifyOptions(RBeautify::kModeC);
        QFile file(OptionsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(options.toUtf8());
    }

    QString Path(const char* name) const { return files.dir.filePath(QString::fromLatin1(name)); }
    QString OptionsPath() const { return Path("options.astylerc"); }

    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile out(Path(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }

    TFormEdit* Document(const char* name)
    {
        window->MainSaveClose()->CloseAll(0);
        TFormEdit* document = nullptr;
        if (window->MainDocumentOpen()->OpenFile(true, Path(name), nullptr, false, 0, false, false, nullptr, -1, -1, -1,
                                                 -1, 0, -1, &document) < 0 ||
            !document)
            return nullptr;
        window->MainDocumentNew()->ChangeFileInterface(document, QStringLiteral("&Text"), 0, 0);
        document->SetBeautifyMode(RBeautify::kModeC);
        document->SetCursor(0, 0, -1, 0, -1);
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

double RunAStyle(const QString& input, QByteArray* out)
{
    QProcess tool;
    tool.setStandardInputFile(input);
    QElapsedTimer timer;
    timer.start();
    tool.start(QStringLiteral("astyle"), {QStringLiteral("--options=") + Shared().OptionsPath()});
    if (!tool.waitForStarted(-1)) {
        std::printf("astyle: not installed MISSED\n");
        ++gMisses;
        return 1e30;
    }
    *out = QByteArray();
    while (tool.state() != QProcess::NotRunning) {
        tool.waitForReadyRead(-1);
        *out += tool.readAllStandardOutput();
    }
    *out += tool.readAllStandardOutput();
    return double(timer.nsecsElapsed()) / 1e9;
}

void TenMegabytes()
{
    Shared().Write("big.c", MakeC(Rint64(10) << 20));
    double best = 1e30;
    double bestTool = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        QByteArray expect;
        bestTool = std::min(bestTool, RunAStyle(Shared().Path("big.c"), &expect));
        TFormEdit* document = Shared().Document("big.c");
        if (!document) {
            ++gMisses;
            std::printf("10 MB: no document MISSED\n");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const int result = FormBeautify->PerformBeautify(document, 0);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        if (result != 0 || Contents(document) != expect) {
            ++gMisses;
            std::printf("10 MB: result %d, bytes %s astyle's MISSED\n", result,
                        Contents(document) == expect ? "equal to" : "differ from");
        }
    }
    const bool fast = best <= kBar * bestTool;
    std::printf("Beautify 10 MB: %.3f s, astyle %.3f s (bar %.1fx) %s\n", best, bestTool, kBar, fast ? "ok" : "MISSED");
    gMisses += fast ? 0 : 1;
}

void PreviewCycle()
{
    Shared().Write("small.c", MakeC(Rint64(1) << 20));
    TFormEdit* document = Shared().Document("small.c");
    if (!document) {
        ++gMisses;
        std::printf("preview: no document MISSED\n");
        return;
    }
    // The engine's own share: the engine on the document's bytes with the dialog's options in this process, timed
    // right after each cycle so that both halves of a difference meet the same load.
    const QByteArray text = Contents(document);
    TFormBeautify::fOptions.fShowPreview = 1;
    FormBeautify->Setup(RBeautify::kModeC, document);
    RBeautify engineOnly;
    engineOnly.SetOptions(FormBeautify->GetCurrentOptions());
    double best = 1e30;
    double inProcess = 1e30;
    std::vector<double> beyondEngine;
    for (int round = 0; round < kPreviewRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        FormBeautify->UpdatePreview();
        const double cycle = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        Rint64 size = 0;
        const std::unique_ptr<char[]> out(engineOnly.BeautifyString(
            RBeautify::kModeC, document->GetCharSetID(), document->GetEndian(), text.constData(), text.size(), &size));
        const double alone = double(timer.nsecsElapsed()) / 1e9;
        best = std::min(best, cycle);
        inProcess = std::min(inProcess, alone);
        beyondEngine.push_back(cycle - alone);
    }
    const bool active = FormBeautify->fPreviewActive && FormBeautify->fPreviewReplaced;
    FormBeautify->DeactivatePreview();
    std::sort(beyondEngine.begin(), beyondEngine.end());
    const double beyond = std::max(0.0, beyondEngine[beyondEngine.size() / 2]);
    QByteArray peer;
    double engine = 1e30;
    for (int round = 0; round < kRounds; ++round)
        engine = std::min(engine, RunAStyle(Shared().Path("small.c"), &peer));
    const bool fast = beyond <= kPreviewBar && best <= kBar * engine && active;
    std::printf("Preview cycle 1 MB: %.3f s, its replace and undo (median beyond the engine) %.3f s (bar %.3f s; the "
                "engine alone here %.3f "
                "s; astyle %.3f s, bar %.1fx)%s %s\n",
                best, beyond, kPreviewBar, inProcess, engine, kBar, active ? "" : ", no preview",
                fast ? "ok" : "MISSED");
    gMisses += fast ? 0 : 1;
    Shared().window->MainSaveClose()->CloseAll(0);
}

void BM_Beautify(benchmark::State& state)
{
    for (auto _ : state) {
        TenMegabytes();
        PreviewCycle();
    }
}
BENCHMARK(BM_Beautify)->Iterations(1)->Unit(benchmark::kMillisecond);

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
