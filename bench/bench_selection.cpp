// Selections through the clipboard. Select All, Copy into slot 1, Ctrl+End, Paste and Undo in a hex view cost the
// same on a 16 GiB file as on 16 MiB: the copy and the paste hand over block descriptions, never bytes. A 30-column
// rectangle copied out of 1,000,000 lines of 80 ASCII characters takes at most twice `cut -c11-40` of the same
// file; the two take turns and their medians are compared, and the copy must hold exactly what cut prints.

#include "BenchBars.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "FakeClipboardPort.h"
#include "FormEdit.h"
#include "NullMainWindowLink.h"
#include "RClipboardGeneric.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RTheme.h"
// The tests' main window that answers every document call with nothing.
#include "../tests/document/QuietFrame.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr Rint64 kMiB = 1 << 20;
constexpr int kAscii = 1;
constexpr int kLines = 1000000;
constexpr int kLineLength = 80;
// cut counts from 1: characters 11 to 40 are the 30 from index 10.
constexpr int kLeft = 10;
constexpr int kRight = 40;
constexpr int kRounds = 5;

class ClipboardFrame : public QuietFrame
{
public:
    RClipboard* clipboard = nullptr;
    RClipboard* GetClipboard() override { return clipboard; }
};

struct Documents
{
    Documents()
    {
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
        gConfig = &config;
        clipboard = std::make_unique<RClipboardGeneric>(nullptr, &port);
        frame.clipboard = clipboard.get();
        R_SetDocumentFrameLink(&frame);
        R_SetMainWindowLink(&window);
        // The editor's key bindings, owned for the program's life as the main window owns them.
        REditZyq::InitializeEditorHotkeys(&hotkeys);
    }

    ~Documents()
    {
        clipboard->ClearAllClipboards();
        for (auto& document : documents) {
            clipboard->RemoveEdit(document.get());
            document->GetFile()->RemoveView(document.get());
        }
        documents.clear();
        gEdit = nullptr;
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = nullptr;
        gTheme = nullptr;
    }

    TFormEdit* Open(RFile* file, int text)
    {
        if (!file)
            return nullptr;
        profiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = profiles.back().get();
        profile->fID = text ? 2 : 1;
        profile->fTextMode = text;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = kAscii;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        font.setStyleHint(QFont::Monospace);
        profile->fFont = font;
        documents.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = documents.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        gEdit = document;
        return document;
    }

    BenchFiles files;
    std::unique_ptr<RTheme> theme;
    RConfig config;
    FakeClipboardPort port;
    std::unique_ptr<RClipboardGeneric> clipboard;
    ClipboardFrame frame;
    NullMainWindowLink window;
    QWidget hotkeys;
    std::vector<std::unique_ptr<RInterface>> profiles;
    std::vector<std::unique_ptr<TFormEdit>> documents;
    std::map<Rint64, TFormEdit*> hexViews;
};

Documents& Shared()
{
    static Documents documents;
    return documents;
}

bool PressCtrlEnd(TFormEdit* document)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(document->GetMainEditor(), &press);
    return press.isAccepted();
}

// What the Select menu's Select All does to a document.
void SelectAll(TFormEdit* document)
{
    const Rint64 size = document->GetDataSize();
    document->SetSelection(0, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    document->SetCursor(size, 0, -1, REditZyq::kScrollMinimal, 0);
    document->SetSelection(0, size, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
}

// A hex view over a sparse file of the given MiB, the whole of it copied and pasted at its end, then undone.
void BM_CopyPasteAll(benchmark::State& state)
{
    Documents& shared = Shared();
    const Rint64 size = state.range(0) * kMiB;
    TFormEdit*& document = shared.hexViews[size];
    if (!document)
        document = shared.Open(shared.files.Sparse(size, 4096), 0);
    gEdit = document;
    if (!document) {
        state.SkipWithError("cannot open the sparse file");
        return;
    }
    RFile* file = document->GetFile();
    shared.clipboard->SetCurrentSlot(1);
    for (auto _ : state) {
        SelectAll(document);
        if (document->EditorCopy(-1) != 1) {
            state.SkipWithError("the copy failed");
            break;
        }
        if (!PressCtrlEnd(document) || document->GetCursorPos() != size || document->GetSelSize() != 0) {
            state.SkipWithError("Ctrl+End did not reach the end");
            break;
        }
        if (document->EditorPaste(-1, 1, QString(), -1, 0) <= 0 || file->GetSize() != 2 * size) {
            state.SkipWithError("the paste failed");
            break;
        }
        document->EditorUndo();
        if (file->GetSize() != size) {
            state.SkipWithError("the undo failed");
            break;
        }
    }
    shared.clipboard->ClearAllClipboards();
}
BENCHMARK(BM_CopyPasteAll)->Arg(16)->Arg(16384)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

struct ColumnCopy
{
    bool done = false;
    QString error;
    double copy = 0;
    double cut = 0;
};

// 1,000,000 lines of 80 printable ASCII characters, varied so that no two neighbours are alike.
QString WriteLines(const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    QByteArray block;
    block.reserve(1000 * (kLineLength + 1));
    for (int line = 0; line < kLines; ++line) {
        for (int i = 0; i < kLineLength; ++i)
            block.append(char(0x20 + (line * 31 + i * 7 + (line >> 5)) % 95));
        block.append('\n');
        if (block.size() >= 1000 * (kLineLength + 1)) {
            if (out.write(block) != block.size())
                return QString();
            block.clear();
        }
    }
    if (out.write(block) != block.size())
        return QString();
    return path;
}

// The rounds, once for both benchmarks: cut and the column copy in turns, so that a change in the machine's load
// falls on both.
const ColumnCopy& MeasureColumnCopy()
{
    static ColumnCopy m;
    if (m.done)
        return m;
    m.done = true;
    Documents& shared = Shared();
    const QString cut = QStandardPaths::findExecutable(QStringLiteral("cut"));
    const QString path = WriteLines(shared.files.dir.filePath(QStringLiteral("lines.txt")));
    const QString cutOutput = shared.files.dir.filePath(QStringLiteral("cut.txt"));
    if (cut.isEmpty() || path.isEmpty()) {
        m.error = QStringLiteral("no cut tool or no file of lines");
        return m;
    }
    TFormEdit* document = shared.Open(shared.files.Open(path), 1);
    if (!document) {
        m.error = QStringLiteral("cannot open the file of lines");
        return m;
    }
    REditZyq* editor = document->GetMainEditor();
    // Whole pixels on the outer side of the character bounds, as a mouse drag gives them.
    const double x1 = std::floor(editor->PosToColumn(kLeft, 0, 0));
    const double x2 = std::ceil(editor->PosToColumn(kRight, 0, 0));
    const Rint64 last = Rint64(kLines - 1) * (kLineLength + 1) + kRight;
    RClipboard* clipboard = shared.clipboard.get();
    clipboard->SetCurrentSlot(1);
    RFile* slot = clipboard->GetCurrentClipboardFile();
    std::vector<double> copies, cuts;
    for (int round = 0; round < kRounds; ++round) {
        QProcess process;
        process.setStandardOutputFile(cutOutput);
        Clock::time_point start = Clock::now();
        process.start(cut, {QStringLiteral("-c%1-%2").arg(kLeft + 1).arg(kRight), path});
        const bool ran =
            process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        cuts.push_back(Seconds(start));
        if (!ran) {
            m.error = QStringLiteral("cut failed");
            return m;
        }

        document->SetSelection(kLeft, last - kLeft, 0, 2, x1, x2);
        start = Clock::now();
        const int copied = document->EditorCopy(-1);
        copies.push_back(Seconds(start));
        if (copied != 1) {
            m.error = QStringLiteral("the column copy failed");
            return m;
        }
        std::printf("round %d: cut -c%d-%d %.0f ms, column copy %.0f ms\n", round + 1, kLeft + 1, kRight,
                    cuts.back() * 1e3, copies.back() * 1e3);
        std::fflush(stdout);
    }
    // cut ends every line; the copy joins them and ends with the last.
    QFile cutFile(cutOutput);
    QByteArray expected = cutFile.open(QIODevice::ReadOnly) ? cutFile.readAll() : QByteArray();
    expected.chop(1);
    QByteArray copied(int(slot->GetSize()), '\0');
    if (!copied.isEmpty())
        slot->ReadBytes(0, slot->GetSize(), reinterpret_cast<unsigned char*>(copied.data()), 1);
    std::printf("cut printed %lld bytes, the column copy holds %lld\n", static_cast<long long>(expected.size()),
                static_cast<long long>(copied.size()));
    if (copied != expected)
        m.error = QStringLiteral("the column copy differs from cut's output");
    clipboard->ClearAllClipboards();
    m.copy = Median(copies);
    m.cut = Median(cuts);
    return m;
}

void Report(benchmark::State& state, double ColumnCopy::*figure)
{
    const ColumnCopy& m = MeasureColumnCopy();
    if (!m.error.isEmpty()) {
        state.SkipWithError(m.error.toUtf8().constData());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(m.*figure);
}

void BM_CutColumns(benchmark::State& state)
{
    Report(state, &ColumnCopy::cut);
}
BENCHMARK(BM_CutColumns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_CopyColumns(benchmark::State& state)
{
    Report(state, &ColumnCopy::copy);
}
BENCHMARK(BM_CopyColumns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

ZYQ_BENCH_GUI()
ZYQ_BENCH_BARS({"BM_CopyPasteAll/16384/min_time:0.500", 2.0, "BM_CopyPasteAll/16/min_time:0.500"},
               {"BM_CopyColumns/iterations:1/manual_time", 2.0, "BM_CutColumns/iterations:1/manual_time"})
